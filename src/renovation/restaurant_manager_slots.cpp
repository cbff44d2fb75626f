// The restaurant's slots and stock, as the store fills them: where bought furniture and equipment may go, what stands
// in each slot, and the grocery stock.
#include <algorithm>
#include <string>

#include "core/catalogue.h"
#include "core/game_controller.h"
#include "core/hud.h"
#include "persistence/player_data.h"
#include "persistence/saturating.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"
#include "renovation/purchased_item_data.h"
#include "renovation/restaurant_manager.h"

namespace game {
namespace {

// A list that isn't there and an index past its end both read as -1, the value RemovePlacedItem
// writes, so callers treat any negative entry as an empty slot.
std::int32_t EntryAt(const std::optional<RestaurantPlacedItems>& list, std::size_t index) {
  return list && index < list->itemIds.size() ? list->itemIds[index] : -1;
}

// Gives 0 for an absent list, so the range checks in OnPlaceItem and RemovePlacedItem reject every
// slot before the optional is dereferenced.
int EntryCount(const std::optional<RestaurantPlacedItems>& list) {
  return list ? static_cast<int>(list->itemIds.size()) : 0;
}

void ShowFittingSlots(std::vector<ResturantPlacableItems>& slots, const std::optional<RestaurantPlacedItems>& placed,
                      const ItemData& item) {
  // Slots and saved entries are paired by position: entry i holds the item id standing in slot i,
  // so reordering the slots would move saved pieces.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    ResturantPlacableItems& slot = slots[i];
    if (slot.categoryName != static_cast<std::int32_t>(item.mainCatID) || slot.subCatId != item.subCatID) continue;
    // Sets the indicator both ways, so a matching slot that is already filled has its indicator
    // hidden. Slots of another category or subcategory keep their present state.
    if (slot.indicatorPos) slot.indicatorPos->SetActive(EntryAt(placed, i) < 0);
  }
}

void HideSlots(std::vector<ResturantPlacableItems>& slots) {
  for (ResturantPlacableItems& slot : slots)
    if (slot.indicatorPos) slot.indicatorPos->SetActive(false);
}

}  // namespace

// The sources are tried from most to least specific: the record on the object itself, then the
// player's current item, then the store selection. The result points into whichever source
// answered and is not a copy, so use it before that source changes or goes away.
const ItemData* ItemDataForPlacement(const platform::SceneObject* placed) {
  if (placed)
    if (const auto* own = placed->GetComponent<PurchasedItemData>()) return &own->item;
  if (PlayerController::instance && PlayerController::instance->currentItemData)
    return &*PlayerController::instance->currentItemData;
  if (Hud::instance && Hud::instance->SelectedStoreItem()) return Hud::instance->SelectedStoreItem();
  return nullptr;
}

// Marks where the chosen piece may go and stamps its record on the held object. Categories without
// slots return early, so the held object keeps whatever record it had.
void RestaurantManager::OnSelectItem(const ItemData& item) {
  Restaurant& r = restaurantData;
  if (item.mainCatID == CategoryName::Furniture) {
    ShowFittingSlots(r.placableItems, r.placedItemIndexes, item);
  } else if (item.mainCatID == CategoryName::KitchenEquipment) {
    ShowFittingSlots(r.placableKitchenEquipments, r.placedKitchenEquipments, item);
  } else {
    return;
  }
  // The item just put into the hands carries its own record to the slot.
  platform::SceneObject* held = GameController::instance ? GameController::instance->GetCurrentPickedItem() : nullptr;
  if (held) {
    auto* own = held->GetComponent<PurchasedItemData>();
    // An existing record component is reused and overwritten, so selecting again leaves one record
    // on the object, which is the one ItemDataForPlacement finds first.
    if (!own) own = held->AddComponent<PurchasedItemData>();
    own->item = item;
  }
}

// Every category other than furniture is looked up among the equipment slots, where the category
// comparison below must still match. An item with no fitting slot therefore gives false.
bool RestaurantManager::IsPlaceAvailable(const ItemData& item) const {
  const Restaurant& r = restaurantData;
  const bool furniture = item.mainCatID == CategoryName::Furniture;
  const std::vector<ResturantPlacableItems>& slots = furniture ? r.placableItems : r.placableKitchenEquipments;
  const std::optional<RestaurantPlacedItems>& placed = furniture ? r.placedItemIndexes : r.placedKitchenEquipments;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const ResturantPlacableItems& slot = slots[i];
    if (slot.categoryName == static_cast<std::int32_t>(item.mainCatID) && slot.subCatId == item.subCatID &&
        EntryAt(placed, i) < 0)
      return true;
  }
  return false;
}

// Raises the category's counter before the task is told. It leaves the slot lists alone;
// OnPlaceItem writes those.
void RestaurantManager::AddPlacedItemCount(const ItemData& item) {
  if (item.mainCatID == CategoryName::Furniture) {
    ++itemsPlcedCounter;
    if (taskManager) taskManager->OnUpdateTask(itemPlaceTaskId);
  } else if (item.mainCatID == CategoryName::KitchenEquipment) {
    ++kitchenEquipmentCounter;
    if (taskManager) taskManager->OnUpdateTask(kitchenEquipmentTaskId);
  }
}

// Works out how many bought copies of an item are still waiting for a slot: purchases, less those
// standing in slots, less the one in the player's hands. With 3 bought, 1 placed and 1 carried,
// the result is 1.
std::int32_t RestaurantManager::OwnedUnplacedCount(const ItemData& item) const {
  const bool furniture = item.mainCatID == CategoryName::Furniture;
  if (!furniture && item.mainCatID != CategoryName::KitchenEquipment) return 0;
  if (!PlayerData::instance) return 0;
  const Restaurant& r = restaurantData;
  // Before the record is loaded, every slot would look empty.
  const std::optional<RestaurantPlacedItems>& placed = furniture ? r.placedItemIndexes : r.placedKitchenEquipments;
  if (!placed) return 0;
  std::int32_t count =
      PlayerData::instance->PurchasedCount(static_cast<std::int32_t>(item.mainCatID), item.subCatID, item.itemID);
  const std::vector<ResturantPlacableItems>& slots = furniture ? r.placableItems : r.placableKitchenEquipments;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // The slot's category and subcategory must match as well as the item id in its entry, the same
    // three values the purchase count is looked up by.
    if (slots[i].categoryName == static_cast<std::int32_t>(item.mainCatID) && slots[i].subCatId == item.subCatID &&
        EntryAt(placed, i) == item.itemID)
      --count;
  }
  // The piece being carried to its slot.
  if (const platform::SceneObject* held = GameController::instance ? GameController::instance->GetCurrentPickedItem() : nullptr)
    if (const auto* own = held->GetComponent<PurchasedItemData>())
      if (own->item.mainCatID == item.mainCatID && own->item.subCatID == item.subCatID && own->item.itemID == item.itemID)
        --count;
  // The subtractions can outrun the purchases: 1 bought, 1 placed and 1 carried gives -1, which is
  // returned as 0.
  return std::max(count, 0);
}

// Records an item id in its category's list, replacing whatever entry the slot had. Nothing is
// written for other categories, and a rejected slot leaves the data unmarked and the indicators as
// they were.
void RestaurantManager::OnPlaceItem(int slot, const ItemData& item) {
  Restaurant& r = restaurantData;
  // Each category's index is checked against its own list, so that an equipment slot beyond the
  // number of furniture slots is still recorded.
  if (item.mainCatID == CategoryName::Furniture) {
    if (slot < 0 || slot >= EntryCount(r.placedItemIndexes)) {
      platform::log::Diag("Invalid Objecct ID");
      return;
    }
    r.placedItemIndexes->itemIds.Set(static_cast<std::size_t>(slot), item.itemID);
    r.MarkChanged();
    // Only the furniture indicators go out here; the equipment branch does the same for its own,
    // matching the one group that OnSelectItem lights.
    DisablePlacedItemIndicators();
  } else if (item.mainCatID == CategoryName::KitchenEquipment) {
    if (slot < 0 || slot >= EntryCount(r.placedKitchenEquipments)) {
      platform::log::Diag("Invalid Kitchen ID");
      return;
    }
    r.placedKitchenEquipments->itemIds.Set(static_cast<std::size_t>(slot), item.itemID);
    r.MarkChanged();
    DisableKitchenEquipmentIndicators();
  }
}

void RestaurantManager::DisablePlacedItemIndicators() { HideSlots(restaurantData.placableItems); }

void RestaurantManager::DisableKitchenEquipmentIndicators() { HideSlots(restaurantData.placableKitchenEquipments); }

// Clears a furniture slot by writing -1, which EntryAt callers read as empty. The list keeps its
// length, so the other pieces stay paired with their slots. A slot outside the list is ignored.
void RestaurantManager::RemovePlacedItem(int slot) {
  std::optional<RestaurantPlacedItems>& list = restaurantData.placedItemIndexes;
  if (slot >= 0 && slot < EntryCount(list)) {
    list->itemIds.Set(static_cast<std::size_t>(slot), -1);
    restaurantData.MarkChanged();
  }
}

void RestaurantManager::OnAddGrocery(std::int32_t itemId, std::int32_t amount) {
  if (!restaurantData.restaurantProps) {
    platform::log::Warn("grocery " + std::to_string(itemId) + " not stocked: the restaurant's stock is not loaded yet");
    return;
  }
  auto& stock = restaurantData.restaurantProps->groceryItems;
  // An item already in stock is changed in place through the returned pointer; the first delivery
  // of an item creates its entry.
  if (std::int32_t* count = stock.Find(itemId))
    *count = SaturatingAdd(*count, amount);
  else
    stock.Add(itemId, amount);
  restaurantData.MarkChanged();
}

// Returns 0 both when the stock is not loaded and when the item has no entry, so callers cannot
// tell the two apart from the result.
std::int32_t RestaurantManager::GetGroceryItemValue(std::int32_t itemId) const {
  if (!restaurantData.restaurantProps) return 0;
  const std::int32_t* count = restaurantData.restaurantProps->groceryItems.Find(itemId);
  return count ? *count : 0;
}

void RestaurantManager::ReduceGroceryItemValue(std::int32_t itemId, std::int32_t amount) {
  if (!restaurantData.restaurantProps) return;
  auto& stock = restaurantData.restaurantProps->groceryItems;
  std::int32_t* count = stock.Find(itemId);
  if (!count) return;
  platform::log::Diag("Total Amount in Grocery of itemID " + std::to_string(itemId) + " is " + std::to_string(amount));
  *count = SaturatingAdd(*count, -amount);
  // An entry that falls to zero or below is dropped instead of being kept: taking 8 from a stock
  // of 5 gives -3, the entry goes, and GetGroceryItemValue then reports 0. The pointer must not be
  // used after this line.
  if (*count <= 0) stock.Remove(itemId);
  restaurantData.MarkChanged();
}

}  // namespace game
