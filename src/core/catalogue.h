#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/ordered_map.h"
#include "platform/scene/fields.h"

namespace game {

// The store's categories. The numbers are stored in the purchase record; the names are the
// resource sub-folders of the catalogue ("DataLoad/<name>").
enum class CategoryName : std::int32_t { Furniture = 0, KitchenEquipment = 1, RestaurantPaint = 2, Grocery = 3 };
enum class ItemCategory : std::int32_t { fries = 0, burger = 1 };
enum class DayState : std::int32_t { DayStart = 0, DayEnd = 1 };

inline constexpr CategoryName kAllCategories[] = {CategoryName::Furniture, CategoryName::KitchenEquipment,
                                                  CategoryName::RestaurantPaint, CategoryName::Grocery};
// "Furniture", "KitchenEquipment", ...; "" for a number outside the enumeration.
std::string_view CategoryNameText(CategoryName category);

// Sub-categories of RestaurantPaint: the kind of surface a finish goes on. The tool for
// sub-category s is the hand state s + 3.
inline constexpr std::int32_t kWallPaintSubCategory = 0;
inline constexpr std::int32_t kFloorPaintSubCategory = 1;
inline constexpr std::int32_t kCeilingPaintSubCategory = 2;

// One purchasable item, authored as a record in the resource folder. Only uiItemObject changes
// at run time (the store sets it).
struct ItemData {
  CategoryName mainCatID = CategoryName::Furniture;
  std::int32_t subCatID = 0;
  std::int32_t itemID = 0;
  std::string itemName;
  std::string subCatName;
  std::int32_t unlockLevel = 0;
  std::int32_t itemPrice = 0;
  bool oneTimePurchaseItem = false;
  bool isSpawnOnSelection = false;
  std::string itemSprite;
  // What the item becomes in the world; for a finish, its renderer's material is the finish.
  platform::TemplateRef itemPrefab;
  platform::ObjectRef<platform::SceneObject> uiItemObject;

  static void Describe(platform::FieldTable<ItemData>& t);
};

// The items of one sub-category in load order. The name given at creation is not kept.
struct ItemSubCategories {
  std::vector<ItemData> items;

  ItemSubCategories() = default;
  explicit ItemSubCategories(std::string_view /*subCategoryName*/) {}
};

// One store category: its sub-categories by id, enumerated in the order first added.
struct ItemCategories {
  InsertionOrderedMap<std::int32_t, ItemSubCategories> subCategories;

  // The first item of the sub-category with that id, or none.
  ItemData* GetItem(std::int32_t _subCatId, std::int32_t _itemId);
  const ItemData* GetItem(std::int32_t _subCatId, std::int32_t _itemId) const;
  bool IsSubCategoryAvailable(std::int32_t _catId) const { return subCategories.ContainsKey(_catId); }
};

// One dish on sale. Customers choose among the unlocked ones.
struct MenuItems {
  ItemCategory itemCategory = ItemCategory::fries;
  std::string itemName;
  std::int32_t itemId = 0;
  float makingTime = 0.0f;
  std::int32_t itemPrice = 0;
  std::string itemDisplayImg;
  bool isUnlocked = false;

  static void Describe(platform::FieldTable<MenuItems>& t);
};

// Store display data: categoriesUIData is indexed by category number and each
// subCategoriesUIData by sub-category id.
struct SubCategoryUIData {
  std::string subName;
  std::string subSprite;

  static void Describe(platform::FieldTable<SubCategoryUIData>& t);
};

struct CategoryUIData {
  std::string catName;
  std::string catSprite;
  std::vector<SubCategoryUIData> subCategoriesUIData;

  static void Describe(platform::FieldTable<CategoryUIData>& t);
};

// Enumeration names for the scene and resource files.
void RegisterCatalogueEnums();

}  // namespace game
