#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/catalogue.h"
#include "core/hud.h"
#include "core/ordered_map.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

// A store button and the panel it opens.
struct StorePanelReference {
  platform::ObjectRef<platform::SceneObject> storeBtn;
  platform::ObjectRef<platform::SceneObject> storePanel;
};

// One category of the store: its button and panel, and its sub-categories' buttons and panels.
struct CategoryPanel {
  StorePanelReference panelRefs;
  InsertionOrderedMap<std::int32_t, StorePanelReference> subPanelRefs;
};

// The store half of the gameplay HUD: the panels built from the catalogue, category and
// sub-category selection, the purchase flow and its confirmation and message panels. The HUD
// (UIController) is this class, so every part of the game reaches the store through
// Hud::instance; on its own (a store without the rest of the HUD) it shows the store and nothing
// else.
//
// Templates are addressed by child index: a category button has its text at child 0 and its
// icon at child 1; a category panel holds the sub-category buttons at child 0 and the
// sub-category panels at child 1; a sub-category button has its text at child 0; a sub-category
// panel holds its item list at child 0 of child 0; an item entry has its name at child 0, its
// price at child 1 and its picture at child 2; a button at child 3, when there is one, sells the
// item back and is shown while the player has one to sell.
class UIControllerStore : public Hud {
 public:
  // Vertical gap between two category buttons, and above the first one.
  static constexpr float kCategoryButtonGap = 20.0f;

  // The store's button on the HUD.
  platform::ObjectRef<platform::Button> restStoreBtn;
  platform::ObjectRef<platform::SceneObject> restStorePanel;
  platform::ObjectRef<platform::SceneObject> restStoreCatContent;
  platform::ObjectRef<platform::SceneObject> restStoreSubItemsParent;
  platform::TemplateRef storeCategoryBtnPrefab;
  platform::TemplateRef storeCategoryPanelPrefab;
  platform::TemplateRef storeSubCategoryBtnPrefab;
  platform::TemplateRef storeSubCategoryPanelPrefab;
  platform::TemplateRef storeItemPrefab;

  InsertionOrderedMap<CategoryName, CategoryPanel> categoryPanels;
  CategoryName currentCategory = CategoryName::Grocery;
  std::int32_t currentSubCatId = -1;

  platform::ObjectRef<platform::SceneObject> storeBuyConfirmPanel;
  platform::ObjectRef<platform::Text> confirmPanelPriceTxt;
  platform::ObjectRef<platform::Text> confirmPanelItemName;
  platform::ObjectRef<platform::Image> confirmPanelItemImg;
  platform::ObjectRef<platform::Button> confirmPanelBtn;
  platform::ObjectRef<platform::SceneObject> storeBuyResponsePanel;
  platform::ObjectRef<platform::Text> buyResponseText;
  // The panel that asks before a piece of furniture or equipment is sold back.
  platform::ObjectRef<platform::SceneObject> storeSellConfirmPanel;
  platform::ObjectRef<platform::Text> sellPanelPriceTxt;
  platform::ObjectRef<platform::Text> sellPanelItemName;
  platform::ObjectRef<platform::Image> sellPanelItemImg;
  platform::ObjectRef<platform::Button> sellPanelBtn;

  // The item being bought, kept until the next purchase.
  std::optional<ItemData> selectedItemData;
  const ItemData* SelectedStoreItem() const override { return selectedItemData ? &*selectedItemData : nullptr; }

  // Builds the store, one sub-category per frame, and ends on the furniture category.
  platform::Routine SetGameStorePanel();
  bool isStoreBuilt() const { return storeBuilt_; }

  void StoreCategorySelected(CategoryName category) override;
  void StoreSubCategorySelected(std::int32_t id);
  void ItemSelectedFromStoreScroll(const ItemData& item);
  void OnConfirmPurchase(const ItemData& item);
  // Selling back a table or a kitchen piece the player has (in the hands, waiting in the store or
  // standing in a slot) for its price, so that no choice in the store is final: the entry's sell
  // button asks on the sell panel, and the confirmation frees the piece's slot (RestaurantManager::
  // SellBack), takes one purchase out of the record and pays the price. Refused while the diner
  // is open for the day, when its tables and kitchen are in use.
  void ItemSellSelectedFromStoreScroll(const ItemData& item);
  void OnConfirmSell(const ItemData& item);
  void DisableStoreSellConfirmPanel();

  void RestaurantStorePanelBtnClick();
  void ShowRestaurantStorePanel() override;
  void DisableRestaurantStorePanel();
  void HideRestaurantStorePanel();
  void MakeInteractableRestStorePanel(bool interactable);
  void DisableStoreBuyConfirmPanel();
  void EnableResponsePanel(const std::string& text);
  void DisableResponsePanel();
  void OnUpdateCash();
  // Shows "OWNED xN" instead of the price on the entries of furniture and equipment that were
  // paid for and never placed (RestaurantManager::OwnedUnplacedCount), and their sell buttons
  // where the player has one to sell; called when the store is built, opened, and after such an
  // item is handed over or sold.
  void RefreshOwnedStock();
  // Career: an item whose level the player has not reached shows "LEVEL N" instead of its price,
  // its picture faded, and is refused with the level it needs; called with RefreshOwnedStock.
  void RefreshLockedItems();

 private:
  // A confirmation panel (buying or selling) filled with the item and the price line, its
  // button's one listener `confirm` for this item.
  void FillConfirmPanel(const ItemData& item, const std::string& price, platform::Text* priceText,
                        platform::Text* nameText, platform::Image* picture, platform::Button* button,
                        void (UIControllerStore::*confirm)(const ItemData&));
  // Puts a paid-for, unplaced item into the hands without payment.
  void HandOverOwnedItem(const ItemData& item);
  void PlayStoreButtonSound();
  // Why the item cannot be handed over right now, checked again when the purchase is confirmed
  // so that no cash is taken for an item the player cannot receive; empty when it can.
  std::string WhyItemCannotBeHandedOver(const ItemData& item);

  // The steps of SetGameStorePanel; none of them waits for a frame.
  // The templates and parents the store needs that are not set, comma-separated; empty when all are.
  std::string MissingStoreParts() const;
  // A category's button in the column of category buttons: placed at `y`, which moves below it.
  void AddCategoryButton(CategoryName category, const CategoryUIData* uiData, float& y, CategoryPanel& panel);
  // A category's panel, hidden; null when it cannot be made.
  platform::SceneObject* AddCategoryPanel(CategoryName category, CategoryPanel& panel);
  // A sub-category's button in the category panel's row, its hidden panel and its item entries.
  StorePanelReference AddSubCategory(platform::SceneObject* categoryPanel, std::int32_t subId, const std::string& subName,
                                     int subIndex, ItemSubCategories& subCategory);
  // One entry per item in the sub-category panel's list, until an entry cannot be made.
  void AddItemEntries(platform::SceneObject* list, std::vector<ItemData>& items);
  // The column's height from the last `y`, the owned stock on the entries, and the furniture shown.
  void FinishStore(float y);

  bool storeBuilt_ = false;
};

// The fields and operations of the store, for the HUD's registration.
template <class Builder>
void DescribeStoreFields(Builder& b) {
  b.Field("restStorePanel", &UIControllerStore::restStorePanel)
      .Field("restStoreCatContent", &UIControllerStore::restStoreCatContent)
      .Field("restStoreSubItemsParent", &UIControllerStore::restStoreSubItemsParent)
      .Field("storeCategoryBtnPrefab", &UIControllerStore::storeCategoryBtnPrefab)
      .Field("storeCategoryPanelPrefab", &UIControllerStore::storeCategoryPanelPrefab)
      .Field("storeSubCategoryBtnPrefab", &UIControllerStore::storeSubCategoryBtnPrefab)
      .Field("storeSubCategoryPanelPrefab", &UIControllerStore::storeSubCategoryPanelPrefab)
      .Field("storeItemPrefab", &UIControllerStore::storeItemPrefab)
      .Field("storeBuyConfirmPanel", &UIControllerStore::storeBuyConfirmPanel)
      .Field("confirmPanelPriceTxt", &UIControllerStore::confirmPanelPriceTxt)
      .Field("confirmPanelItemName", &UIControllerStore::confirmPanelItemName)
      .Field("confirmPanelItemImg", &UIControllerStore::confirmPanelItemImg)
      .Field("confirmPanelBtn", &UIControllerStore::confirmPanelBtn)
      .Field("storeBuyResponsePanel", &UIControllerStore::storeBuyResponsePanel)
      .Field("buyResponseText", &UIControllerStore::buyResponseText)
      .Field("storeSellConfirmPanel", &UIControllerStore::storeSellConfirmPanel)
      .Field("sellPanelPriceTxt", &UIControllerStore::sellPanelPriceTxt)
      .Field("sellPanelItemName", &UIControllerStore::sellPanelItemName)
      .Field("sellPanelItemImg", &UIControllerStore::sellPanelItemImg)
      .Field("sellPanelBtn", &UIControllerStore::sellPanelBtn)
      .Method("RestaurantStorePanelBtnClick", &UIControllerStore::RestaurantStorePanelBtnClick)
      .Method("ShowRestaurantStorePanel", &UIControllerStore::ShowRestaurantStorePanel)
      .Method("DisableRestaurantStorePanel", &UIControllerStore::DisableRestaurantStorePanel)
      .Method("HideRestaurantStorePanel", &UIControllerStore::HideRestaurantStorePanel)
      .Method("DisableStoreBuyConfirmPanel", &UIControllerStore::DisableStoreBuyConfirmPanel)
      .Method("DisableResponsePanel", &UIControllerStore::DisableResponsePanel)
      .Method("DisableStoreSellConfirmPanel", &UIControllerStore::DisableStoreSellConfirmPanel)
      .Method("OnUpdateCash", &UIControllerStore::OnUpdateCash);
}

}  // namespace game
