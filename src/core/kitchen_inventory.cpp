/*
 * Keeps item counts as a flat list of id and quantity pairs, searched from the front, and finds
 * grocery templates by checked index.
 */
#include "core/kitchen_inventory.h"

#include <algorithm>
#include <string>

#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace game {

void KitchenInventory::Awake() { platform::ClaimSingleInstance(this, kitchenInventory); }

bool KitchenInventory::IsItemAvailable(int itemId, int quantityNeeded) const {
  // A pair that holds too little does not end the search, and quantities are not summed: pairs of
  // 2 and 3 for one id fail a request for 4.
  for (const ItemQuantityPair& pair : kitchenBuyableItems)
    if (pair.itemId == itemId && pair.quantity >= quantityNeeded) return true;
  platform::log::Diag("Item " + std::to_string(itemId) + " is not available in sufficient quantity.");
  return false;
}

void KitchenInventory::UseItem(int itemId, int quantityUsed) {
  auto it = std::find_if(kitchenBuyableItems.begin(), kitchenBuyableItems.end(),
                         [&](const ItemQuantityPair& p) { return p.itemId == itemId; });
  if (it == kitchenBuyableItems.end()) return;
  it->quantity -= quantityUsed;
  platform::log::Diag("Used " + std::to_string(quantityUsed) + " units of item " + std::to_string(itemId) +
                      ". Remaining: " + std::to_string(it->quantity));
}

// Tops up the first matching pair or appends a new one, so this method never makes a second pair
// for an id.
void KitchenInventory::AddItemToInventory(int itemId, int amount) {
  auto it = std::find_if(kitchenBuyableItems.begin(), kitchenBuyableItems.end(),
                         [&](const ItemQuantityPair& p) { return p.itemId == itemId; });
  if (it != kitchenBuyableItems.end())
    it->quantity += amount;
  else
    kitchenBuyableItems.push_back({itemId, amount});
}

const platform::SceneObject* GroceryShelfItem::TemplateFor(int itemId) const {
  // Negative ids are refused before the cast to size_t, which would turn them into huge indices.
  if (itemId < 0 || itemId >= static_cast<int>(groceryShelfItem.size())) return nullptr;
  const platform::TemplateRef& ref = groceryShelfItem[static_cast<std::size_t>(itemId)];
  return ref ? ref.get() : nullptr;
}

}  // namespace game
