/*
 * Connects the catalogue's structs with the text of the resource and scene files. The Describe
 * functions bind file keys to members, RegisterCatalogueEnums supplies the names of enumeration
 * values, and CategoryNameText turns a category back into its name. A changed key or name here no
 * longer matches the existing files.
 */
#include "core/catalogue.h"

#include <string>
#include <utility>
#include <vector>

#include "core/dishes.h"

namespace game {

// GameManager appends this text to "DataLoad/" to find a category's records, so it must equal the
// folder name. The switch has no default, which lets compilers warn about an unhandled enumerator;
// other numbers drop through to the empty text.
std::string_view CategoryNameText(CategoryName category) {
  switch (category) {
    case CategoryName::Furniture: return "Furniture";
    case CategoryName::KitchenEquipment: return "KitchenEquipment";
    case CategoryName::RestaurantPaint: return "RestaurantPaint";
    case CategoryName::Grocery: return "Grocery";
  }
  return {};
}

void ItemData::Describe(platform::FieldTable<ItemData>& t) {
  // uiItemObject is not bound, since it is set at run time and has no place in a record.
  t.Field("mainCatID", &ItemData::mainCatID)
      .Field("subCatID", &ItemData::subCatID)
      .Field("itemID", &ItemData::itemID)
      .Field("itemName", &ItemData::itemName)
      .Field("subCatName", &ItemData::subCatName)
      .Field("unlockLevel", &ItemData::unlockLevel)
      .Field("itemPrice", &ItemData::itemPrice)
      .Field("oneTimePurchaseItem", &ItemData::oneTimePurchaseItem)
      .Field("isSpawnOnSelection", &ItemData::isSpawnOnSelection)
      .Field("itemSprite", &ItemData::itemSprite)
      .Field("itemPrefab", &ItemData::itemPrefab);
}

// Searches in load order, so of two items with the same id the first loaded wins. The pointer
// leads into the items vector and is invalid once that vector reallocates.
ItemData* ItemCategories::GetItem(std::int32_t _subCatId, std::int32_t _itemId) {
  ItemSubCategories* sub = subCategories.Find(_subCatId);
  if (!sub) return nullptr;
  for (ItemData& item : sub->items)
    if (item.itemID == _itemId) return &item;
  return nullptr;
}

const ItemData* ItemCategories::GetItem(std::int32_t _subCatId, std::int32_t _itemId) const {
  // The other overload writes nothing itself, and its result goes back to being const here.
  return const_cast<ItemCategories*>(this)->GetItem(_subCatId, _itemId);
}

void MenuItems::Describe(platform::FieldTable<MenuItems>& t) {
  t.Field("itemCategory", &MenuItems::itemCategory)
      .Field("itemName", &MenuItems::itemName)
      .Field("itemId", &MenuItems::itemId)
      .Field("makingTime", &MenuItems::makingTime)
      .Field("itemPrice", &MenuItems::itemPrice)
      .Field("itemDisplayImg", &MenuItems::itemDisplayImg)
      .Field("isUnlocked", &MenuItems::isUnlocked);
}

void SubCategoryUIData::Describe(platform::FieldTable<SubCategoryUIData>& t) {
  t.Field("subName", &SubCategoryUIData::subName).Field("subSprite", &SubCategoryUIData::subSprite);
}

void CategoryUIData::Describe(platform::FieldTable<CategoryUIData>& t) {
  t.Field("catName", &CategoryUIData::catName)
      .Field("catSprite", &CategoryUIData::catSprite)
      .Field("subCategoriesUIData", &CategoryUIData::subCategoriesUIData);
}

void RegisterCatalogueEnums() {
  // These names repeat those of CategoryNameText and have to stay in step with them.
  platform::RegisterEnumNames<CategoryName>({{"Furniture", CategoryName::Furniture},
                                             {"KitchenEquipment", CategoryName::KitchenEquipment},
                                             {"RestaurantPaint", CategoryName::RestaurantPaint},
                                             {"Grocery", CategoryName::Grocery}});
  std::vector<std::pair<std::string, ItemCategory>> dishes;
  // Taken from the dish table, so a new row there is named here without further change; the two
  // present rows give "fries" and "burger".
  for (const DishInfo& dish : kDishes) dishes.emplace_back(std::string(dish.enumName), dish.category);
  platform::RegisterEnumNames<ItemCategory>(dishes);
  platform::RegisterEnumNames<DayState>({{"DayStart", DayState::DayStart}, {"DayEnd", DayState::DayEnd}});
}

}  // namespace game
