/*
 * Builds the store's panels from the GameManager catalogue and runs buying, selling and the
 * handing over of items. SetGameStorePanel is a routine that creates buttons, panels and entries
 * over several frames; FinishStore then sets storeBuilt_, without which the refresh methods do
 * nothing. A click on an entry leads through ItemSelectedFromStoreScroll and a confirmation panel
 * to OnConfirmPurchase, which tests the item again before cash moves; selling takes the same two
 * steps. currentCategory and currentSubCatId hold what is on show, and the click handlers work on
 * copies of the catalogue records.
 */
#include "store/ui_controller_store.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_controller.h"
#include "core/career.h"
#include "core/game_manager.h"
#include "persistence/player_data.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widgets.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"

namespace game {
namespace {

using platform::Show;

// Some of these texts double as result codes: WhyItemCannotBeHandedOver returns one of them and
// its callers compare the string with kCannotDeliver or kAlreadyHaveItem. The texts it returns
// must therefore stay different from one another.
constexpr const char* kAlreadyHaveItem = "You Already Have An Item!";
constexpr const char* kNoSpace = "Do Not Have Space Available For this Item!";
constexpr const char* kLowCash = "Do Not Have Enough Cash!";
constexpr const char* kGroceryAdded = "Grocey Item Added!";
constexpr const char* kCannotDeliver = "This Item Cannot Be Delivered Right Now!";
constexpr const char* kCannotSellOpen = "Items Cannot Be Sold While The Diner Is Open!";
constexpr const char* kNothingToSell = "You Have None Of This Item To Sell!";
constexpr const char* kCareerOnly = "This Item Is Sold In Career Mode Only!";

std::string LockedText(std::int32_t level) { return "LEVEL " + std::to_string(level); }

std::string LockedMessage(const ItemData& item) {
  return "Reach Level " + std::to_string(item.unlockLevel) + " To Unlock " + item.itemName + "!";
}

// Career: whether the store still keeps the item back (its level is not reached and the player
// does not own one already). (Classic has no entry for it: OnlyInCareer.)
bool IsLocked(const ItemData& item) {
  // An unlockLevel of zero or less asks for no level. An item with level 5 is held back at player
  // level 4 and free at level 5.
  if (item.unlockLevel <= 0 || !career::IsCareer()) return false;
  PlayerData* player = PlayerData::instance.get();
  if (!player) return true;
  return item.unlockLevel > player->GetPlayerLevel() && !player->IsItemPurchased(item);
}

// Classic keeps the store it always had: what a Career level unlocks is Career's own. One the
// player already owns (bought in Career) still shows, so that it can be sold back.
bool OnlyInCareer(const ItemData& item) {
  if (item.unlockLevel <= 0 || career::IsCareer()) return false;
  PlayerData* player = PlayerData::instance.get();
  // Without player data ownership cannot be shown, so the item counts as Career's own and is left
  // out.
  return !(player && player->IsItemPurchased(item));
}

std::string SoldText(std::int32_t price) { return "Item Sold For " + std::to_string(price) + "!"; }

// The price line of an entry whose item waits, paid for, in the store (OwnedUnplacedCount).
std::string OwnedText(std::int32_t count) { return "OWNED x" + std::to_string(count); }

// A null object or an index out of range gives null, so calls can be nested, and a template with
// fewer children simply goes without that part.
platform::SceneObject* ChildAt(platform::SceneObject* object, int index) {
  return object && index >= 0 && index < object->childCount() ? object->GetChild(index) : nullptr;
}

template <class T>
T* ChildComponent(platform::SceneObject* object, int index) {
  platform::SceneObject* child = ChildAt(object, index);
  return child ? child->GetComponent<T>() : nullptr;
}

void SetChildText(platform::SceneObject* object, int index, const std::string& value) {
  if (auto* text = ChildComponent<platform::Text>(object, index)) text->text = value;
}

void SetButtonInteractable(platform::SceneObject* object, bool interactable) {
  if (!object) return;
  if (auto* button = object->GetComponent<platform::Button>()) button->interactable = interactable;
}

platform::SceneObject* Create(platform::World& world, const platform::TemplateRef& prefab, platform::SceneObject* parent,
                              const char* field) {
  // Failure is a warning and a null result, which callers have to test. If both the template and
  // the parent are missing, the warning names the template.
  if (!prefab || !parent) {
    platform::log::Warn(std::string("the store cannot be built: ") + (!prefab ? "no template in " : "no parent for ") + field);
    return nullptr;
  }
  platform::SceneObject* created = world.Instantiate(prefab.get(), parent);
  if (created) created->SetLocalScale(glm::vec3(1.0f));
  return created;
}

std::string CategoryText(CategoryName category) { return std::string(CategoryNameText(category)); }

// Sub-category buttons stand in a row and item entries in rows that wrap at the list's width;
// both templates are anchored at their parent's top left.
void PlaceInGrid(platform::SceneObject* widget, int index, float gap) {
  auto* rect = widget->GetComponent<platform::RectTransform>();
  const platform::SceneObject* parent = widget->parent();
  const auto* area = parent ? parent->GetComponent<platform::RectTransform>() : nullptr;
  if (!rect) return;
  const glm::vec2 size = rect->rectSize();
  const float width = area ? area->rectSize().x : 0.0f;
  // With a width of 500, a widget 100 wide and a gap of 10, (500 - 10) / 110 gives 4 columns. A
  // parent without a rect counts as width 0, which would give no column; the minimum of 1 below
  // also keeps the modulo and division by columns valid.
  int columns = size.x + gap > 0.0f ? static_cast<int>((width - gap) / (size.x + gap)) : 1;
  if (columns < 1) columns = 1;
  // Continuing that example with a height of 40, index 5 lands in column 1 of row 1, at x = 10 +
  // 110 = 120 and y = -(10 + 50) = -60. Negative y runs downward from the top edge.
  rect->anchoredPosition = glm::vec2(gap + static_cast<float>(index % columns) * (size.x + gap),
                                     -(gap + static_cast<float>(index / columns) * (size.y + gap)));
}

bool IsHeldItemOrGlide() { return GameController::instance && GameController::instance->IsAlreadyPickedItem(); }

// The display name of a sub-category: from the category's display data, else its number.
std::string SubCategoryName(const CategoryUIData* namesData, std::int32_t subId) {
  if (namesData && subId >= 0 && static_cast<std::size_t>(subId) < namesData->subCategoriesUIData.size())
    return namesData->subCategoriesUIData[static_cast<std::size_t>(subId)].subName;
  return "SubCategory " + std::to_string(subId);
}

}  // namespace

void UIControllerStore::PlayStoreButtonSound() { PlayButtonSound(); }

// Collects the names of all absent parts in one pass, as in "storeItemPrefab,
// restStoreCatContent", so that a single warning tells everything that has to be assigned. An
// empty string means the store can be built.
std::string UIControllerStore::MissingStoreParts() const {
  std::string missing;
  for (const auto& [ref, field] : {std::pair{&storeCategoryBtnPrefab, "storeCategoryBtnPrefab"},
                                   {&storeCategoryPanelPrefab, "storeCategoryPanelPrefab"},
                                   {&storeSubCategoryBtnPrefab, "storeSubCategoryBtnPrefab"},
                                   {&storeSubCategoryPanelPrefab, "storeSubCategoryPanelPrefab"},
                                   {&storeItemPrefab, "storeItemPrefab"}})
    if (!*ref) missing += std::string(missing.empty() ? "" : ", ") + field;
  if (!restStoreCatContent) missing += std::string(missing.empty() ? "" : ", ") + "restStoreCatContent";
  if (!restStoreSubItemsParent) missing += std::string(missing.empty() ? "" : ", ") + "restStoreSubItemsParent";
  return missing;
}

void UIControllerStore::AddCategoryButton(CategoryName category, const CategoryUIData* uiData, float& y, CategoryPanel& panel) {
  platform::SceneObject* button = Create(world(), storeCategoryBtnPrefab, restStoreCatContent.get(), "storeCategoryBtnPrefab");
  if (!button) return;
  panel.panelRefs.storeBtn = button;
  if (auto* rect = button->GetComponent<platform::RectTransform>()) {
    // y is the caller's running position and moves down with each button. With a gap of 10 and
    // buttons 60 high they stand at -10, -80 and -150.
    rect->anchoredPosition = glm::vec2(0.0f, y);
    y -= rect->rectSize().y + kCategoryButtonGap;
  } else {
    y -= kCategoryButtonGap;
  }
  // The click handler holds an ObjectRef and tests it rather than capturing this, so a click that
  // arrives after the store object is gone does nothing. The other handlers in this class do the
  // same.
  const platform::ObjectRef<UIControllerStore> self(this);
  const CategoryName selected = category;
  if (auto* widget = button->GetComponent<platform::Button>())
    widget->onClick.AddListener([self, selected] {
      if (self) self->StoreCategorySelected(selected);
    });
  if (uiData) {
    SetChildText(button, 0, uiData->catName);
    if (auto* icon = ChildComponent<platform::Image>(button, 1)) icon->sprite = uiData->catSprite;
  }
  button->SetName(CategoryText(category));
}

platform::SceneObject* UIControllerStore::AddCategoryPanel(CategoryName category, CategoryPanel& panel) {
  platform::SceneObject* categoryPanel =
      Create(world(), storeCategoryPanelPrefab, restStoreSubItemsParent.get(), "storeCategoryPanelPrefab");
  if (categoryPanel) {
    panel.panelRefs.storePanel = categoryPanel;
    categoryPanel->SetName(CategoryText(category) + "_Panel");
    // Panels are created hidden; StoreCategorySelected shows the chosen one and hides the one
    // before it.
    categoryPanel->SetActive(false);
  }
  return categoryPanel;
}

// Child 0 of the category panel takes the sub-category buttons and child 1 takes their panels, so
// the template has to keep that order. Button and panel are created independently, and the
// returned reference is left empty for the half that failed.
StorePanelReference UIControllerStore::AddSubCategory(platform::SceneObject* categoryPanel, std::int32_t subId,
                                                      const std::string& subName, int subIndex, ItemSubCategories& subCategory) {
  StorePanelReference ref;
  if (platform::SceneObject* subButton =
          Create(world(), storeSubCategoryBtnPrefab, ChildAt(categoryPanel, 0), "storeSubCategoryBtnPrefab")) {
    ref.storeBtn = subButton;
    const platform::ObjectRef<UIControllerStore> self(this);
    const std::int32_t id = subId;
    if (auto* widget = subButton->GetComponent<platform::Button>())
      widget->onClick.AddListener([self, id] {
        if (self) self->StoreSubCategorySelected(id);
      });
    SetChildText(subButton, 0, subName);
    subButton->SetName(subName);
    PlaceInGrid(subButton, subIndex, kCategoryButtonGap);
  }
  platform::SceneObject* subPanel =
      Create(world(), storeSubCategoryPanelPrefab, ChildAt(categoryPanel, 1), "storeSubCategoryPanelPrefab");
  if (subPanel) {
    ref.storePanel = subPanel;
    subPanel->SetName(subName + "_Panel");
    subPanel->SetActive(false);
  }
  // The entries go into the first child of the panel's first child. If the panel or that child is
  // absent the list is null, and AddItemEntries stops at its first entry.
  AddItemEntries(ChildAt(ChildAt(subPanel, 0), 0), subCategory.items);
  return ref;
}

void UIControllerStore::AddItemEntries(platform::SceneObject* list, std::vector<ItemData>& items) {
  const platform::ObjectRef<UIControllerStore> self(this);
  int itemIndex = 0;
  for (ItemData& item : items) {
    if (OnlyInCareer(item)) continue;
    platform::SceneObject* entry = Create(world(), storeItemPrefab, list, "storeItemPrefab");
    // The template and the list are the same for the whole loop, so the next entry would fail as
    // well; stopping here gives one warning instead of one for each item.
    if (!entry) break;
    // The index moves on only for entries that were created, so an item left out above leaves no
    // hole in the grid.
    PlaceInGrid(entry, itemIndex++, kCategoryButtonGap);
    // The refresh methods reach the entry through this reference and pass over records that have
    // none. They also rely on the template's child order: 0 name, 1 price, 2 picture, 3 sell
    // button.
    item.uiItemObject = entry;
    // Named after the item, so that every entry can be found by its path.
    entry->SetName(item.itemName);
    SetChildText(entry, 0, item.itemName);
    SetChildText(entry, 1, std::to_string(item.itemPrice));
    if (auto* picture = ChildComponent<platform::Image>(entry, 2)) {
      picture->sprite = item.itemSprite;
      picture->missingText = item.itemName;
    }
    // A copy: the catalogue record may move when the catalogue is loaded again.
    const ItemData chosen = item;
    if (auto* widget = entry->GetComponent<platform::Button>())
      widget->onClick.AddListener([self, chosen] {
        if (self) self->ItemSelectedFromStoreScroll(chosen);
      });
    if (auto* sell = ChildComponent<platform::Button>(entry, 3)) {
      sell->onClick.AddListener([self, chosen] {
        if (self) self->ItemSellSelectedFromStoreScroll(chosen);
      });
      // Stays hidden until RefreshOwnedStock finds a piece that can be sold. That method handles
      // furniture and kitchen equipment, so entries of other categories keep it hidden.
      sell->object()->SetActive(false);
    }
  }
}

void UIControllerStore::FinishStore(float y) {
  // After the last button y has passed all heights and gaps, so its absolute value is the height
  // the scroll content needs: three buttons of 60 with gaps of 10 end at -220 and give 220.
  if (restStoreCatContent)
    if (auto* rect = restStoreCatContent->GetComponent<platform::RectTransform>()) rect->sizeDelta.y = std::fabs(y);
  // Must be set before the refresh below, which returns at once while the store is not built.
  storeBuilt_ = true;
  RefreshOwnedStock();
  // Opens the store on furniture. If the catalogue has no such category, no panel is found and
  // nothing is selected.
  StoreCategorySelected(CategoryName::Furniture);
}

platform::Routine UIControllerStore::SetGameStorePanel() {
  const platform::ObjectRef<UIControllerStore> self(this);
  GameManager* manager = GameManager::instance.get();
  if (!manager) {
    platform::log::Warn("the store cannot be built: there is no game manager with the catalogue");
    co_return;
  }
  if (const std::string missing = MissingStoreParts(); !missing.empty()) {
    platform::log::Warn(object()->name() + ": the store is not built, it lacks " + missing);
    co_return;
  }
  std::size_t categoryCounter = 0;
  float y = -kCategoryButtonGap;
  // The loops keep references into itemCategories while the routine waits between frames, so the
  // catalogue has to stay in place until the store is built.
  for (auto& [category, itemCategory] : manager->itemCategories) {
    CategoryPanel panel;
    const CategoryUIData* uiData =
        categoryCounter < manager->categoriesUIData.size() ? &manager->categoriesUIData[categoryCounter] : nullptr;
    AddCategoryButton(category, uiData, y, panel);
    platform::SceneObject* categoryPanel = AddCategoryPanel(category, panel);

    // The names of sub-categories are looked up by the category's numeric value, while the button
    // above takes its display data by position in the catalogue. The order of categoriesUIData has
    // to suit both.
    const auto categoryIndex = static_cast<std::size_t>(category);
    const CategoryUIData* namesData =
        categoryIndex < manager->categoriesUIData.size() ? &manager->categoriesUIData[categoryIndex] : nullptr;
    int subIndex = 0;
    for (auto& [subId, subCategory] : itemCategory.subCategories) {
      // Classic leaves out a sub-category that holds only Career's items (the decorations).
      if (!subCategory.items.empty() && std::all_of(subCategory.items.begin(), subCategory.items.end(), OnlyInCareer))
        continue;
      const std::string subName = SubCategoryName(namesData, subId);
      panel.subPanelRefs.Add(subId, AddSubCategory(categoryPanel, subId, subName, subIndex, subCategory));
      ++subIndex;
      // One sub-category a frame.
      co_await platform::NextFrame{};
      // The store object may have gone during the wait, so this test has to come before any member
      // is touched again.
      if (!self) co_return;
    }
    // The category becomes selectable here, once its sub-categories are all built. Its button
    // exists earlier, but a click on it until then finds no panel and does nothing.
    categoryPanels.Add(category, std::move(panel));
    ++categoryCounter;
  }
  FinishStore(y);
}

void UIControllerStore::RefreshOwnedStock() {
  GameManager* manager = GameManager::instance.get();
  RestaurantManager* restaurant = ActiveRestaurant();
  if (!manager || !storeBuilt_) return;
  for (auto& [category, itemCategory] : manager->itemCategories) {
    if (category != CategoryName::Furniture && category != CategoryName::KitchenEquipment) continue;
    for (auto& [subId, subCategory] : itemCategory.subCategories) {
      for (const ItemData& item : subCategory.items) {
        if (!item.uiItemObject) continue;
        // Without an active restaurant nothing counts as owned, so the entry shows its price and
        // hides the sell button.
        const std::int32_t owned = restaurant ? restaurant->OwnedUnplacedCount(item) : 0;
        // Two pieces waiting unplaced show "OWNED x2"; with none waiting the line goes back to the
        // price.
        SetChildText(item.uiItemObject.get(), 1, owned > 0 ? OwnedText(owned) : std::to_string(item.itemPrice));
        if (auto* sell = ChildComponent<platform::Button>(item.uiItemObject.get(), 3))
          sell->object()->SetActive(restaurant && restaurant->SellableCount(item) > 0);
      }
    }
  }
  // Has to come last: it writes the level over the price line that was just set for an item that
  // is still locked.
  RefreshLockedItems();
}

void UIControllerStore::RefreshLockedItems() {
  GameManager* manager = GameManager::instance.get();
  if (!manager || !storeBuilt_) return;
  for (auto& [category, itemCategory] : manager->itemCategories) {
    // For these two categories the price line belongs to RefreshOwnedStock, so an unlocked entry
    // keeps the text it has. After a level is reached, the full refresh is what replaces "LEVEL 5"
    // with the price or the owned count.
    const bool pricedByStock = category == CategoryName::Furniture || category == CategoryName::KitchenEquipment;
    for (auto& [subId, subCategory] : itemCategory.subCategories)
      for (const ItemData& item : subCategory.items) {
        if (!item.uiItemObject || item.unlockLevel <= 0) continue;
        const bool locked = IsLocked(item);
        if (locked)
          SetChildText(item.uiItemObject.get(), 1, LockedText(item.unlockLevel));
        else if (!pricedByStock)
          SetChildText(item.uiItemObject.get(), 1, std::to_string(item.itemPrice));
        // A locked item's picture is shown faded.
        if (auto* picture = ChildComponent<platform::Image>(item.uiItemObject.get(), 2))
          picture->color.a = locked ? 0.35f : 1.0f;
      }
  }
}

// Gives out an item bought earlier, so it neither touches the cash nor calls OnPurchaseItem.
// Otherwise it follows the end of OnConfirmPurchase: hand state first, then the current item, then
// the store closes.
void UIControllerStore::HandOverOwnedItem(const ItemData& item) {
  if (!item.itemPrefab) {
    EnableResponsePanel(kCannotDeliver);
    return;
  }
  selectedItemData = item;
  PlayerInventoryObjectSelected(PlayerState::EmptyHand);
  GameManager::CallAnalyticsEvent(CategoryText(item.mainCatID) + "_Owned_" + std::to_string(item.subCatID) + "_" +
                                  std::to_string(item.itemID));
  if (PlayerController::instance) PlayerController::instance->SetCurrentItem(item);
  DisableRestaurantStorePanel();
  RefreshOwnedStock();
}

void UIControllerStore::StoreCategorySelected(CategoryName category) {
  if (category == currentCategory) return;
  CategoryPanel* next = categoryPanels.Find(category);
  // Not built yet: nothing to show.
  if (!next) return;
  PlayStoreButtonSound();
  // The old category and its open sub-category are closed while currentCategory and
  // currentSubCatId still name them. Once currentCategory changes, StoreSubCategorySelected looks
  // in the new category and could no longer reach the old panel.
  if (CategoryPanel* current = categoryPanels.Find(currentCategory)) {
    SetButtonInteractable(current->panelRefs.storeBtn.get(), true);
    Show(current->panelRefs.storePanel, false);
    if (StorePanelReference* sub = current->subPanelRefs.Find(currentSubCatId)) {
      Show(sub->storePanel, false);
      SetButtonInteractable(sub->storeBtn.get(), true);
    }
  }
  // The button of the category on show is switched off and comes back on when another category is
  // chosen.
  SetButtonInteractable(next->panelRefs.storeBtn.get(), false);
  Show(next->panelRefs.storePanel, true);
  currentCategory = category;
  GameManager::CallAnalyticsEvent("CategorySelecte_Name_" + CategoryText(category));
  StoreSubCategorySelected(0);
}

void UIControllerStore::StoreSubCategorySelected(std::int32_t id) {
  CategoryPanel* panel = categoryPanels.Find(currentCategory);
  if (panel) {
    // The previous one is closed before the new one is opened, so choosing the same id again still
    // ends with its panel shown and its button off.
    if (StorePanelReference* previous = panel->subPanelRefs.Find(currentSubCatId)) {
      SetButtonInteractable(previous->storeBtn.get(), true);
      Show(previous->storePanel, false);
    }
    if (StorePanelReference* next = panel->subPanelRefs.Find(id)) {
      SetButtonInteractable(next->storeBtn.get(), false);
      Show(next->storePanel, true);
      GameManager::CallAnalyticsEvent(CategoryText(currentCategory) + "SubCategory_" + std::to_string(id));
    }
  }
  // Stored even when the category has no such sub-category; the next selection then finds no
  // previous panel to close.
  currentSubCatId = id;
}

// Returns an empty string when the item can be handed over, else the message for the player. It
// changes nothing, so it can be asked both before the confirmation panel opens and again on
// confirming.
std::string UIControllerStore::WhyItemCannotBeHandedOver(const ItemData& item) {
  RestaurantManager* restaurant = ActiveRestaurant();
  switch (item.mainCatID) {
    case CategoryName::Grocery:
      if (!restaurant || !restaurant->restaurantData.restaurantProps) return kCannotDeliver;
      return {};
    // Paint goes into the hands and takes up no slot, so free hands are all it needs here.
    case CategoryName::RestaurantPaint:
      if (IsHeldItemOrGlide()) return kAlreadyHaveItem;
      return {};
    case CategoryName::Furniture:
    case CategoryName::KitchenEquipment:
      if (IsHeldItemOrGlide()) return kAlreadyHaveItem;
      if (!restaurant || !restaurant->IsPlaceAvailable(item)) return kNoSpace;
      // Without a template nothing could be put into the hands.
      if (!item.itemPrefab) return kCannotDeliver;
      return {};
  }
  // Reached by a category value that has no case above; such an item is refused.
  return kCannotDeliver;
}

// Shared by the buying and selling panels, which differ in the price text and in the method run on
// confirming. Widgets that are null are passed over.
void UIControllerStore::FillConfirmPanel(const ItemData& item, const std::string& price, platform::Text* priceText,
                                         platform::Text* nameText, platform::Image* picture, platform::Button* button,
                                         void (UIControllerStore::*confirm)(const ItemData&)) {
  if (priceText) priceText->text = price;
  if (nameText) nameText->text = item.itemName;
  if (picture) {
    picture->sprite = item.itemSprite;
    picture->missingText = item.itemName;
  }
  if (!button) return;
  // The panel is used again for each item, so the old handler has to go first. Without this,
  // opening it for three items in turn would make one click confirm all three.
  button->onClick.RemoveAllListeners();
  const platform::ObjectRef<UIControllerStore> self(this);
  const ItemData chosen = item;
  button->onClick.AddListener([self, chosen, confirm] {
    if (self) (self.get()->*confirm)(chosen);
  });
}

void UIControllerStore::ItemSelectedFromStoreScroll(const ItemData& item) {
  PlayStoreButtonSound();
  if (OnlyInCareer(item)) {
    EnableResponsePanel(kCareerOnly);
    return;
  }
  if (IsLocked(item)) {
    EnableResponsePanel(LockedMessage(item));
    GameManager::CallAnalyticsEvent(item.itemName + "_Locked_" + std::to_string(item.unlockLevel));
    return;
  }
  const std::string category = CategoryText(currentCategory);
  const std::string subAndItem = std::to_string(currentSubCatId) + "_" + std::to_string(item.itemID);
  // Groceries go straight into the restaurant's stock, so full hands do not stop them; everything
  // else is carried and needs empty hands.
  if (currentCategory != CategoryName::Grocery) {
    if (IsHeldItemOrGlide()) {
      DisplayInstructions(kAlreadyHaveItem);
      return;
    }
    const bool isPaint = item.mainCatID == CategoryName::RestaurantPaint;
    if (!isPaint) {
      RestaurantManager* restaurant = ActiveRestaurant();
      // Space is asked for before ownership, so a piece that is already paid for is also held back
      // while no slot is free for it.
      if (!restaurant || !restaurant->IsPlaceAvailable(item)) {
        EnableResponsePanel(kNoSpace);
        return;
      }
      // Paid for in an earlier run that ended before it was placed: no second payment.
      if (restaurant->OwnedUnplacedCount(item) > 0) {
        HandOverOwnedItem(item);
        return;
      }
    }
    if (isPaint && PlayerData::instance && PlayerData::instance->IsItemPurchased(item)) {
      RestaurantManager* restaurant = ActiveRestaurant();
      if (item.isSpawnOnSelection && restaurant && restaurant->IsPlaceAvailable(item)) {
        DisableRestaurantStorePanel();
        return;
      }
      // An owned finish is chosen again without paying, also when it is marked to spawn on
      // selection but has nowhere to spawn: otherwise it could neither be used nor bought again.
      PlayerInventoryObjectSelected(static_cast<PlayerState>(currentSubCatId + 3));
      if (PlayerController::instance) PlayerController::instance->SetCurrentItem(item);
      DisableRestaurantStorePanel();
      GameManager::CallAnalyticsEvent(category + "_subCata_" + subAndItem);
      return;
    }
  }
  // Just this one refusal keeps the panel from opening here. Full hands and lack of space were
  // turned away above and are tested again on confirming.
  if (const std::string why = WhyItemCannotBeHandedOver(item); why == kCannotDeliver) {
    EnableResponsePanel(why);
    return;
  }
  // Cash is not looked at yet: an item that is too dear still opens the panel and is turned down
  // in OnConfirmPurchase.
  FillConfirmPanel(item, std::to_string(item.itemPrice), confirmPanelPriceTxt.get(), confirmPanelItemName.get(),
                   confirmPanelItemImg.get(), confirmPanelBtn.get(), &UIControllerStore::OnConfirmPurchase);
  GameManager::CallAnalyticsEvent(category + "_selPurchase_" + subAndItem);
  Show(storeBuyConfirmPanel, true);
  PlayerInventoryObjectBtnClick(PlayerState::EmptyHand);
}

void UIControllerStore::OnConfirmPurchase(const ItemData& item) {
  PlayStoreButtonSound();
  // Closes the store along with the confirmation, so a refusal below leaves just its message on
  // show. The grocery case opens the store again at its end.
  DisableStoreBuyConfirmPanel();
  PlayerData* player = PlayerData::instance.get();

  // The hands or the slots may have changed since the confirmation panel opened; nothing is
  // paid for an item that cannot be handed over.
  if (const std::string why = WhyItemCannotBeHandedOver(item); !why.empty()) {
    if (why == kAlreadyHaveItem) {
      DisplayInstructions(why);
    } else {
      EnableResponsePanel(why);
    }
    return;
  }
  // An item at 250 can be bought with exactly 250, leaving nothing. Missing player data is
  // answered like too little cash.
  if (!player || player->GetPlayerCash() < item.itemPrice) {
    EnableResponsePanel(kLowCash);
    GameManager::CallAnalyticsEvent(item.itemName + "_PurchaseFail_lowCash_" + std::to_string(item.itemPrice));
    return;
  }

  // Set before the hand-over, which reads the record back through selectedItemData.
  selectedItemData = item;
  player->OnPurchaseItem(item);
  // SetPlayerCash is given a signed change, not a new total: a purchase at 250 passes -250, and a
  // sale in OnConfirmSell passes 250.
  player->SetPlayerCash(-item.itemPrice);
  OnUpdateCash();

  const std::string purchaseEvent = CategoryText(currentCategory) + "_Purchase_" + std::to_string(currentSubCatId) + "_" +
                                    std::to_string(item.itemID);
  PlayerState handState = PlayerState::EmptyHand;
  switch (item.mainCatID) {
    case CategoryName::Grocery:
      if (RestaurantManager* restaurant = ActiveRestaurant()) restaurant->OnAddGrocery(item.itemID, 1);
      // Keeps the career tally in step with the stock: one purchase adds one unit and the price
      // paid for it.
      career::Groceries().units += 1;
      career::Groceries().cost += item.itemPrice;
      EnableResponsePanel(kGroceryAdded);
      GameManager::CallAnalyticsEvent(purchaseEvent);
      ShowRestaurantStorePanel();
      // Groceries leave the method here because they never go into the hands; the steps after the
      // switch are for carried items.
      return;
    case CategoryName::RestaurantPaint:
      GameManager::CallAnalyticsEvent(purchaseEvent);
      // Paint sub-categories map in order onto the PlayerState values from 3 up: sub-category 0
      // gives value 3 and sub-category 1 gives 4. Choosing an owned finish again uses the same
      // offset, so both places depend on the order of PlayerState.
      handState = static_cast<PlayerState>(item.subCatID + 3);
      break;
    case CategoryName::Furniture:
    case CategoryName::KitchenEquipment:
      handState = PlayerState::EmptyHand;
      break;
  }
  PlayerInventoryObjectSelected(handState);
  GameManager::CallAnalyticsEvent(purchaseEvent);
  if (PlayerController::instance) PlayerController::instance->SetCurrentItem(*selectedItemData);
  DisableRestaurantStorePanel();
  DisableStoreBuyConfirmPanel();
}

void UIControllerStore::ItemSellSelectedFromStoreScroll(const ItemData& item) {
  PlayStoreButtonSound();
  RestaurantManager* restaurant = ActiveRestaurant();
  if (restaurant && restaurant->IsOpenForTheDay()) {
    EnableResponsePanel(kCannotSellOpen);
    return;
  }
  if (!restaurant || restaurant->SellableCount(item) <= 0) {
    // The sell button was out of date if this is reached with nothing to sell, so the entries are
    // refreshed before the message appears.
    RefreshOwnedStock();
    EnableResponsePanel(kNothingToSell);
    return;
  }
  // The full itemPrice is paid back; an item at 250 shows "+250".
  FillConfirmPanel(item, "+" + std::to_string(item.itemPrice), sellPanelPriceTxt.get(), sellPanelItemName.get(),
                   sellPanelItemImg.get(), sellPanelBtn.get(), &UIControllerStore::OnConfirmSell);
  GameManager::CallAnalyticsEvent(CategoryText(item.mainCatID) + "_selSell_" + std::to_string(item.subCatID) + "_" +
                                  std::to_string(item.itemID));
  Show(storeSellConfirmPanel, true);
}

void UIControllerStore::OnConfirmSell(const ItemData& item) {
  PlayStoreButtonSound();
  Show(storeSellConfirmPanel, false);
  RestaurantManager* restaurant = ActiveRestaurant();
  PlayerData* player = PlayerData::instance.get();
  // The diner may have opened, or the piece been laid or sold, since the panel opened.
  if (restaurant && restaurant->IsOpenForTheDay()) {
    EnableResponsePanel(kCannotSellOpen);
    return;
  }
  // SellBack stands last in the chain because it carries out the sale. It runs only when there is
  // also a player to pay, and the cash below moves only when it succeeds.
  if (!restaurant || !player || !restaurant->SellBack(item)) {
    RefreshOwnedStock();
    EnableResponsePanel(kNothingToSell);
    return;
  }
  player->OnSellItem(item);
  player->SetPlayerCash(item.itemPrice);
  OnUpdateCash();
  // Brings the owned count and the sell button in line with the piece that has just gone.
  RefreshOwnedStock();
  GameManager::CallAnalyticsEvent(CategoryText(item.mainCatID) + "_Sell_" + std::to_string(item.subCatID) + "_" +
                                  std::to_string(item.itemID));
  EnableResponsePanel(SoldText(item.itemPrice));
}

void UIControllerStore::DisableStoreSellConfirmPanel() {
  PlayStoreButtonSound();
  Show(storeSellConfirmPanel, false);
}

void UIControllerStore::RestaurantStorePanelBtnClick() {
  PlayStoreButtonSound();
  GameManager::CallAnalyticsEvent("StoreBtn_clicked");
  ShowRestaurantStorePanel();
}

void UIControllerStore::ShowRestaurantStorePanel() {
  // Stock and level may have changed while the panel was closed, so the entries are brought up to
  // date before it is shown.
  RefreshOwnedStock();
  Show(restStorePanel, true);
}

void UIControllerStore::DisableRestaurantStorePanel() { Show(restStorePanel, false); }

void UIControllerStore::HideRestaurantStorePanel() {
  PlayStoreButtonSound();
  GameManager::CallAnalyticsEvent("Store_closeBtn_clicked");
  DisableRestaurantStorePanel();
  // Closing by the button also brings the store button back; DisableRestaurantStorePanel, used by
  // the purchase steps, leaves that button alone.
  if (restStoreBtn) restStoreBtn->object()->SetActive(true);
}

void UIControllerStore::MakeInteractableRestStorePanel(bool interactable) {
  if (restStoreBtn) restStoreBtn->interactable = interactable;
}

void UIControllerStore::DisableStoreBuyConfirmPanel() {
  GameManager::CallAnalyticsEvent("Cencelbtn_clicked_ConfrmPanel");
  DisableRestaurantStorePanel();
  Show(storeBuyConfirmPanel, false);
}

void UIControllerStore::EnableResponsePanel(const std::string& text) {
  if (buyResponseText) buyResponseText->text = text;
  Show(storeBuyResponsePanel, true);
  PlayerInventoryObjectBtnClick(PlayerState::EmptyHand);
}

void UIControllerStore::DisableResponsePanel() {
  PlayStoreButtonSound();
  Show(storeBuyResponsePanel, false);
}

// Both cash changes in this class, buying and selling, are followed by this call so that the
// amount at the top shows the new total.
void UIControllerStore::OnUpdateCash() {
  SetValueAtTopCashTxt();
}

}  // namespace game
