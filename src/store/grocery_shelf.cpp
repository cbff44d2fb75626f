/*
 * Hands out one fresh ingredient from the restaurant's grocery stock. Everything that can refuse
 * the request is settled before anything is created, and the stock is reduced last, so each path
 * that returns none leaves it untouched.
 */
#include "store/grocery_shelf.h"

#include <string>

#include "core/catalogue.h"
#include "core/hud.h"
#include "core/kitchen_inventory.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "renovation/restaurant_manager.h"

namespace game {

platform::SceneObject* TakeGroceryFromShelf(int itemId, const platform::SceneObject& shelfObject) {
  RestaurantManager* restaurant = ActiveRestaurant();
  Hud* ui = Hud::instance.get();
  if (!restaurant) return nullptr;
  const auto& props = restaurant->restaurantData.restaurantProps;
  // Having an entry for the item is what counts as being in stock; the amount in the entry is not
  // looked at.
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
  const platform::SceneObject* prefab = shelf ? shelf->TemplateFor(itemId) : nullptr;
  if (!prefab) {
    // Taking nothing uses up nothing.
    platform::log::Warn("no ingredient template for grocery " + std::to_string(itemId) + " (GroceryShelfItem.groceryShelfItem)");
    return nullptr;
  }
  // Created before the unit is taken off, so a failed creation costs no grocery.
  platform::SceneObject* fresh = shelfObject.world().Instantiate(prefab, shelfObject.position(), shelfObject.rotation());
  if (!fresh) return nullptr;
  restaurant->ReduceGroceryItemValue(itemId, 1);
  return fresh;
}

}  // namespace game
