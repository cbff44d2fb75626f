/*
 * Keeps the kitchen's list of items with their quantities, looks up the template of each grocery,
 * and serves fresh ingredients from the shelf. The list in KitchenInventory and the stock behind
 * TakeGroceryFromShelf are separate: the shelf reads and reduces the active restaurant's groceries
 * and leaves kitchenBuyableItems alone.
 */
#include "store/kitchen_inventory.h"

#include <algorithm>
#include <string>

#include "core/catalogue.h"
#include "core/game_controller.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "renovation/restaurant_manager.h"
#include "ui/ui_controller.h"

namespace game {

void KitchenInventory::Awake() { platform::ClaimSingleInstance(this, kitchenInventory); }

// One entry has to cover the whole amount; entries are not added together. With 3 in the list,
// asking for 3 succeeds and asking for 4 fails. An item without an entry is unavailable even for
// an amount of 0.
bool KitchenInventory::IsItemAvailable(int itemId, int quantityNeeded) const {
  for (const ItemQuantityPair& pair : kitchenBuyableItems)
    if (pair.itemId == itemId && pair.quantity >= quantityNeeded) return true;
  platform::log::Diag("Item " + std::to_string(itemId) + " is not available in sufficient quantity.");
  return false;
}

// The stock is not checked here, so ask IsItemAvailable first. Using 2 of 5 leaves 3; an item
// without an entry is ignored.
void KitchenInventory::UseItem(int itemId, int quantityUsed) {
  auto it = std::find_if(kitchenBuyableItems.begin(), kitchenBuyableItems.end(),
                         [&](const ItemQuantityPair& p) { return p.itemId == itemId; });
  if (it == kitchenBuyableItems.end()) return;
  it->quantity -= quantityUsed;
  platform::log::Diag("Used " + std::to_string(quantityUsed) + " units of item " + std::to_string(itemId) +
                      ". Remaining: " + std::to_string(it->quantity));
}

// Tops up the item's existing entry, also one that stands at 0, and adds an entry only for a new
// id, which keeps one entry per item for the lookups above.
void KitchenInventory::AddItemToInventory(int itemId, int amount) {
  auto it = std::find_if(kitchenBuyableItems.begin(), kitchenBuyableItems.end(),
                         [&](const ItemQuantityPair& p) { return p.itemId == itemId; });
  if (it != kitchenBuyableItems.end())
    it->quantity += amount;
  else
    kitchenBuyableItems.push_back({itemId, amount});
}

// The item id is itself the index, so the order of the templates must follow the grocery ids. With
// 4 templates, ids 0 to 3 are looked up; -1, 4 or an unfilled position gives none.
const platform::SceneObject* GroceryShelfItem::TemplateFor(int itemId) const {
  if (itemId < 0 || itemId >= static_cast<int>(groceryShelfItem.size())) return nullptr;
  const platform::TemplateRef& ref = groceryShelfItem[static_cast<std::size_t>(itemId)];
  return ref ? ref.get() : nullptr;
}

platform::SceneObject* TakeGroceryFromShelf(int itemId, const platform::SceneObject& shelfObject) {
  RestaurantManager* restaurant = GameController::instance ? GameController::instance->activeRestaurant.get() : nullptr;
  UIController* ui = UIController::instance.get();
  if (!restaurant) return nullptr;
  const auto& props = restaurant->restaurantData.restaurantProps;
  if (!props || !props->groceryItems.ContainsKey(itemId)) {
    if (ui) {
      ui->StoreCategorySelected(CategoryName::Grocery);
      ui->ShowRestaurantStorePanel();
    }
    return nullptr;
  }
  if (!restaurant->restaurantData.allKitchenEquipmentsPlaced) {
    if (ui) ui->DisplayInstructions(kKitchenNotReadyInstruction);
    return nullptr;
  }
  const GroceryShelfItem* shelf = GroceryShelfItem::instnace.get();
  // A missing shelf component ends the same way as a missing template: a warning and no
  // ingredient.
  const platform::SceneObject* prefab = shelf ? shelf->TemplateFor(itemId) : nullptr;
  if (!prefab) {
    // Taking nothing uses up nothing.
    platform::log::Warn("no ingredient template for grocery " + std::to_string(itemId) + " (GroceryShelfItem.groceryShelfItem)");
    return nullptr;
  }
  platform::SceneObject* fresh = shelfObject.world().Instantiate(prefab, shelfObject.position(), shelfObject.rotation());
  if (!fresh) return nullptr;
  restaurant->ReduceGroceryItemValue(itemId, 1);
  return fresh;
}

}  // namespace game
