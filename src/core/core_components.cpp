/*
 * Declares the core component types to the registry, each under a name and with the members that
 * scene data may set. Members without a Field entry, such as GameController's adTimer and
 * isGameStarted, keep their in-class defaults until code changes them.
 */
#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/kitchen_inventory.h"
#include "platform/scene/registry.h"

namespace game {

void RegisterCoreComponents(platform::ComponentRegistry& registry) {
  // The GameManager's menuItems hold an ItemCategory, whose names are registered by this call.
  RegisterCatalogueEnums();
  registry.Register<GameManager>("GameManager")
      .Field("categoriesUIData", &GameManager::categoriesUIData)
      .Field("menuItems", &GameManager::menuItems)
      .Field("levelLoadingScreen", &GameManager::levelLoadingScreen);
  // friesOrder and burgerOrder are the flags that kDishes reaches through orderFlag. adShowTime is
  // in seconds and replaces the default of 120.
  registry.Register<GameController>("GameController")
      .Field("activeRestaurant", &GameController::activeRestaurant)
      .Field("player", &GameController::player)
      .Field("playerStartingPoint", &GameController::playerStartingPoint)
      .Field("cameraChild", &GameController::cameraChild)
      .Field("placeableItem", &GameController::placeableItem)
      .Field("trashPickingPosition", &GameController::trashPickingPosition)
      .Field("friesOrder", &GameController::friesOrder)
      .Field("burgerOrder", &GameController::burgerOrder)
      .Field("adShowTime", &GameController::adShowTime);
  registry.Register<KitchenInventory>("KitchenInventory")
      .Field("kitchenBuyableItems", &KitchenInventory::kitchenBuyableItems)
      .Field("cuttingBoard", &KitchenInventory::cuttingBoard)
      .Field("peelerIndicator", &KitchenInventory::peelerIndicator)
      .Field("knifeIndicator", &KitchenInventory::knifeIndicator)
      .Field("fryerBasketIndicator", &KitchenInventory::fryerBasketIndicator)
      .Field("trayIndicator", &KitchenInventory::trayIndicator);
  registry.Register<GroceryShelfItem>("GroceryShelfItem").Field("groceryShelfItem", &GroceryShelfItem::groceryShelfItem);
  // Registered by name alone, with no member bound to a key.
  registry.Register<GroceryItems>("GroceryItems");
}

}  // namespace game
