#include "core/game_controller.h"
#include "core/game_manager.h"
#include "platform/scene/registry.h"
#include "renovation/restaurant_manager.h"

namespace game {

void RegisterCoreComponents(platform::ComponentRegistry& registry) {
  RegisterCatalogueEnums();
  registry.Register<GameManager>("GameManager")
      .Field("categoriesUIData", &GameManager::categoriesUIData)
      .Field("menuItems", &GameManager::menuItems)
      .Field("levelLoadingScreen", &GameManager::levelLoadingScreen);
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
}

}  // namespace game
