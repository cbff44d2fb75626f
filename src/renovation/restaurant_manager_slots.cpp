// The restaurant's slots and stock, as the store fills them: where bought furniture and equipment may go, what stands
// in each slot, and the grocery stock.
#include <algorithm>
#include <string>

#include "core/catalogue.h"
#include "core/dining_tables.h"
#include "core/game_controller.h"
#include "core/hud.h"
#include "persistence/player_data.h"
#include "persistence/saturating.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "player/placable_item.h"
#include "player/player_controller.h"
#include "player/player_intraction.h"
#include "renovation/purchased_item_data.h"
#include "renovation/restaurant_manager.h"

namespace game {
namespace {

// Keeps the restaurant's slot lists, their saved placement lists and the grocery stock in step. A
// slot's index in placableItems or placableKitchenEquipments is also its index in the matching
// saved list, where -1 means empty. Selecting an item shows the fitting indicators and tags the
// held object with its record; placing it writes its id into the saved list and hides them again.
// Counting and selling back combine three sources: the purchase record, the saved lists and the
// piece in the hands. Missing lists or entries read as empty.
std::int32_t EntryAt(const std::optional<RestaurantPlacedItems>& list, std::size_t index) {
  return list && index < list->itemIds.size() ? list->itemIds[index] : -1;
}

// A list that is not loaded counts as zero entries, so a range check against this also rejects
// each slot before the list may be dereferenced.
int EntryCount(const std::optional<RestaurantPlacedItems>& list) {
  return list ? static_cast<int>(list->itemIds.size()) : 0;
}

// Sets the indicator of each slot of the item's category and subcategory from the saved list. With
// saved entries 7 and -1 for two matching slots, the first indicator is hidden and the second
// shown. Slots of other kinds are skipped and keep the indicator state they had.
void ShowFittingSlots(std::vector<ResturantPlacableItems>& slots, const std::optional<RestaurantPlacedItems>& placed,
                      const ItemData& item) {
  for (std::size_t i = 0; i < slots.size(); ++i) {
    ResturantPlacableItems& slot = slots[i];
    if (slot.categoryName != static_cast<std::int32_t>(item.mainCatID) || slot.subCatId != item.subCatID) continue;
    if (slot.indicatorPos) slot.indicatorPos->SetActive(EntryAt(placed, i) < 0);
  }
}

void HideSlots(std::vector<ResturantPlacableItems>& slots) {
  for (ResturantPlacableItems& slot : slots)
    if (slot.indicatorPos) slot.indicatorPos->SetActive(false);
}

// An item id counts as a match only together with both category ids, the same test the slot loops
// below make.
bool SameItem(const ItemData& a, const ItemData& b) {
  return a.mainCatID == b.mainCatID && a.subCatID == b.subCatID && a.itemID == b.itemID;
}

// The two categories that have slots. Several methods choose lists with a plain furniture-or-else
// test, which sends anything that is not furniture to the kitchen lists, so callers such as
// SellBack and SellableCount check this first.
bool IsPlacedKind(const ItemData& item) {
  return item.mainCatID == CategoryName::Furniture || item.mainCatID == CategoryName::KitchenEquipment;
}

// The bought piece being carried to its slot, when it is this item.
platform::SceneObject* HeldPiece(const ItemData& item) {
  platform::SceneObject* held = GameController::instance ? GameController::instance->GetCurrentPickedItem() : nullptr;
  const auto* own = held ? held->GetComponent<PurchasedItemData>() : nullptr;
  // Gives null for empty hands, for another item, and for a held object without a purchase record,
  // such as picked-up trash.
  return own && SameItem(own->item, item) ? held : nullptr;
}

// The hands let go of the carried piece, which is gone: the tool panel is back, as after laying it.
void DropHeldPiece(platform::SceneObject* held) {
  ReleaseHands();
  // ItemDataForPlacement falls back on this record, so leaving it set would still offer the sold
  // item for placement.
  if (PlayerController::instance) PlayerController::instance->currentItemData.reset();
  if (Hud* ui = Hud::instance.get()) {
    ui->ShowPlayerInventoryBtn(true);
    ui->MakeInteractablePlayerInventoryBtn(true);
  }
  platform::Destroy(held);
}

}  // namespace

// Looks for the record from the most specific source to the least: the placed object's own, then
// the player's current item, then the store's selection. The result points into its source and is
// not a copy, so it must not be kept past a change there; DropHeldPiece, for one, resets the
// player's record.
const ItemData* ItemDataForPlacement(const platform::SceneObject* placed) {
  if (placed)
    if (const auto* own = placed->GetComponent<PurchasedItemData>()) return &own->item;
  if (PlayerController::instance && PlayerController::instance->currentItemData)
    return &*PlayerController::instance->currentItemData;
  if (Hud::instance && Hud::instance->SelectedStoreItem()) return Hud::instance->SelectedStoreItem();
  return nullptr;
}

// Paint, groceries and other categories without slots return early, leaving the held object
// untouched.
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
    // HeldPiece and OwnedUnplacedCount recognise a carried piece by this component alone. It is
    // reused when present, so the object does not gather a second record.
    auto* own = held->GetComponent<PurchasedItemData>();
    if (!own) own = held->AddComponent<PurchasedItemData>();
    own->item = item;
  }
}

// True at the first empty slot of the item's kind. It looks only at the saved list, so a piece
// still in the hands takes up no slot here.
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

// Raises the counter and the task progress that EmptySlot later takes back. OnPlaceItem does not
// do this, so recording a placement and counting it are separate calls.
void RestaurantManager::AddPlacedItemCount(const ItemData& item) {
  if (item.mainCatID == CategoryName::Furniture) {
    ++itemsPlcedCounter;
    if (taskManager) taskManager->OnUpdateTask(itemPlaceTaskId);
  } else if (item.mainCatID == CategoryName::KitchenEquipment) {
    ++kitchenEquipmentCounter;
    if (taskManager) taskManager->OnUpdateTask(kitchenEquipmentTaskId);
  }
}

// Purchases minus pieces standing in slots minus the one in the hands. With 4 bought, 2 standing
// and 1 carried, the result is 1.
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
    if (slots[i].categoryName == static_cast<std::int32_t>(item.mainCatID) && slots[i].subCatId == item.subCatID &&
        EntryAt(placed, i) == item.itemID)
      --count;
  }
  // The piece being carried to its slot.
  if (const platform::SceneObject* held = GameController::instance ? GameController::instance->GetCurrentPickedItem() : nullptr)
    if (const auto* own = held->GetComponent<PurchasedItemData>())
      if (own->item.mainCatID == item.mainCatID && own->item.subCatID == item.subCatID && own->item.itemID == item.itemID)
        --count;
  // The slots can hold more than the purchase record counts; 1 bought with 2 standing gives -1,
  // which is reported as 0.
  return std::max(count, 0);
}

// Writes the item id into the saved list of its category and hides that category's indicators. It
// does not compare the slot's kind with the item or look at what the entry held before; the old id
// is overwritten.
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
    // Only marks the record as changed; unlike EmptySlot, nothing here asks for an immediate save.
    r.MarkChanged();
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

// Furniture only, and only the saved entry: the standing object, the counter and the task stay as
// they are. EmptySlot is the method that clears all of them together.
void RestaurantManager::RemovePlacedItem(int slot) {
  std::optional<RestaurantPlacedItems>& list = restaurantData.placedItemIndexes;
  if (slot >= 0 && slot < EntryCount(list)) {
    list->itemIds.Set(static_cast<std::size_t>(slot), -1);
    restaurantData.MarkChanged();
  }
}

// The day counts as open once the task at dayStartIndex is completed. Without a task manager, or
// with an index outside its list, the answer is false.
bool RestaurantManager::IsOpenForTheDay() const {
  if (!taskManager || dayStartIndex < 0 || dayStartIndex >= static_cast<int>(taskManager->restaurantTasks.size()))
    return false;
  return taskManager->restaurantTasks[static_cast<std::size_t>(dayStartIndex)].isCompleted;
}

int RestaurantManager::LastSlotHolding(const ItemData& item) const {
  const Restaurant& r = restaurantData;
  const bool furniture = item.mainCatID == CategoryName::Furniture;
  const std::vector<ResturantPlacableItems>& slots = furniture ? r.placableItems : r.placableKitchenEquipments;
  const std::optional<RestaurantPlacedItems>& placed = furniture ? r.placedItemIndexes : r.placedKitchenEquipments;
  // The index is unsigned, so it is tested before being decremented; the loop visits size - 1 down
  // to 0 and ends without wrapping. With entries 4, -1, 4 in matching slots, item 4 gives slot 2.
  for (std::size_t i = slots.size(); i-- > 0;)
    if (slots[i].categoryName == static_cast<std::int32_t>(item.mainCatID) && slots[i].subCatId == item.subCatID &&
        EntryAt(placed, i) == item.itemID)
      return static_cast<int>(i);
  return -1;
}

// Adds back what OwnedUnplacedCount took off, so that stored, carried and standing pieces all
// count. With 5 bought, 2 standing and 1 carried, that is 2 + 1 + 2 = 5.
std::int32_t RestaurantManager::SellableCount(const ItemData& item) const {
  if (!IsPlacedKind(item)) return 0;
  const Restaurant& r = restaurantData;
  const bool furniture = item.mainCatID == CategoryName::Furniture;
  const std::vector<ResturantPlacableItems>& slots = furniture ? r.placableItems : r.placableKitchenEquipments;
  const std::optional<RestaurantPlacedItems>& placed = furniture ? r.placedItemIndexes : r.placedKitchenEquipments;
  std::int32_t count = OwnedUnplacedCount(item) + (HeldPiece(item) ? 1 : 0);
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (slots[i].categoryName == static_cast<std::int32_t>(item.mainCatID) && slots[i].subCatId == item.subCatID &&
        EntryAt(placed, i) == item.itemID)
      ++count;
  return count;
}

// The index must be valid for both the slot list and the loaded saved list, since neither is
// checked here. SellBack passes the result of LastSlotHolding, whose match on a real item id
// proves that the entry exists.
void RestaurantManager::EmptySlot(const ItemData& item, int slotIndex) {
  Restaurant& r = restaurantData;
  const bool furniture = item.mainCatID == CategoryName::Furniture;
  ResturantPlacableItems& slot = (furniture ? r.placableItems : r.placableKitchenEquipments)[static_cast<std::size_t>(slotIndex)];
  if (platform::SceneObject* piece = slot.placeObjectRef.get()) {
    if (furniture && DiningTables::instance) {
      auto& tables = DiningTables::instance->availableTables;
      // The dining table list refers to the same object, so its entry goes before the piece is
      // destroyed.
      std::erase_if(tables, [piece](const auto& table) { return table.get() == piece; });
    }
    platform::Destroy(piece);
  }
  slot.placeObjectRef.reset();
  slot.itemId = -1;
  if (slot.indicatorPos) {
    if (auto* indicator = slot.indicatorPos->GetComponent<Indicator>()) indicator->ClearSlot();
    if (auto* placable = slot.indicatorPos->GetComponent<PlacableItem>()) placable->SetObjectId(slotIndex);
    // Indicators are shown only while a fitting item is selected, so the emptied slot stays
    // unmarked until the next OnSelectItem.
    slot.indicatorPos->SetActive(false);
  }
  (furniture ? r.placedItemIndexes : r.placedKitchenEquipments)->itemIds.Set(static_cast<std::size_t>(slotIndex), -1);
  if (furniture) {
    // Emptying a decoration slot leaves the furniture counter and its task alone.
    if (!slot.holdsDecoration()) {
      itemsPlcedCounter = std::max(itemsPlcedCounter - 1, 0);
      if (taskManager) taskManager->OnUndoTask(itemPlaceTaskId);
    }
  } else {
    kitchenEquipmentCounter = std::max(kitchenEquipmentCounter - 1, 0);
    if (taskManager) taskManager->OnUndoTask(kitchenEquipmentTaskId);
    AllKitchenEquipmentPlaced();
  }
  // Saved now, before the purchase record loses the piece: a game that ends in between finds
  // it paid for and waiting in the store, never standing in a slot and sold.
  r.MarkChanged();
  r.SaveRestaurantData();
}

// Takes one piece out of play, trying the hands first, then storage, then the last slot holding
// it, so a standing piece goes only when no other is left. True means a piece was found; the
// purchase record itself is not reduced here.
bool RestaurantManager::SellBack(const ItemData& item) {
  if (!IsPlacedKind(item)) return false;
  if (platform::SceneObject* held = HeldPiece(item)) {
    DropHeldPiece(held);
    if (item.mainCatID == CategoryName::Furniture) {
      DisablePlacedItemIndicators();
    } else {
      DisableKitchenEquipmentIndicators();
    }
    return true;
  }
  // A stored piece exists only as a number in the purchase record, so there is no object or slot
  // to clear.
  if (OwnedUnplacedCount(item) > 0) return true;
  const int slot = LastSlotHolding(item);
  if (slot < 0) return false;
  EmptySlot(item, slot);
  // A piece of the same kind in the hands may go where this one stood.
  if (platform::SceneObject* held = GameController::instance ? GameController::instance->GetCurrentPickedItem() : nullptr)
    if (const auto* own = held->GetComponent<PurchasedItemData>(); own && IsPlacedKind(own->item)) OnSelectItem(own->item);
  return true;
}

// While the stock is not loaded the amount is dropped with a warning, not kept for later.
void RestaurantManager::OnAddGrocery(std::int32_t itemId, std::int32_t amount) {
  if (!restaurantData.restaurantProps) {
    platform::log::Warn("grocery " + std::to_string(itemId) + " not stocked: the restaurant's stock is not loaded yet");
    return;
  }
  auto& stock = restaurantData.restaurantProps->groceryItems;
  // An item already in stock is raised with a saturating add, so a very large count stops at the
  // 32-bit limit instead of wrapping to a negative one.
  if (std::int32_t* count = stock.Find(itemId))
    *count = SaturatingAdd(*count, amount);
  else
    stock.Add(itemId, amount);
  restaurantData.MarkChanged();
}

// Zero stands both for an item not in stock and for stock not yet loaded.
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
  // Items that run out leave the list instead of staying at zero or below: 3 in stock less 5 gives
  // -2, the entry goes, and GetGroceryItemValue then reports 0. The count pointer refers into the
  // stock and must not be used after this.
  if (*count <= 0) stock.Remove(itemId);
  restaurantData.MarkChanged();
}

}  // namespace game
