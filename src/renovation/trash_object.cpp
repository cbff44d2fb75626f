#include "renovation/trash_object.h"

#include "core/game_controller.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "renovation/restaurant_manager.h"

namespace game {
namespace {

RestaurantManager* ActiveRestaurant() {
  return GameController::instance ? GameController::instance->activeRestaurant.get() : nullptr;
}

}  // namespace

void TrashObject::Start() {
  RestaurantManager* restaurant = ActiveRestaurant();
  if (!restaurant) {
    platform::log::Warn(object()->name() + ": no active restaurant to register the trash with");
    return;
  }
  object()->SetActive(restaurant->OnTrashInitialized());
}

void Stains::Start() {
  RestaurantManager* restaurant = ActiveRestaurant();
  if (!restaurant) {
    platform::log::Warn(object()->name() + ": no active restaurant to register the stain with");
    return;
  }
  object()->SetActive(restaurant->OnStainInitialized());
}

}  // namespace game
