/*
 * Hands out cheese from the shelf, or takes a loose piece into the hands and aims it at the burger
 * plate's cheese slot.
 */
#include "kitchen/cheese.h"

#include "core/game_controller.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/plate.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

}  // namespace

void Cheese::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (isCookedbeef && Recipe()) kitchen::SetFirstSlot(*this, Recipe()->cheeseIndicatorOnBurger.get());
}

void Cheese::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, true);
}

void Cheese::OnIntract() {
  if (kitchen::HandsBusy()) return;
  if (isShelfItem) {
    kitchen::PickFromShelf(*this, "Place all the kitchen Equipments", false);
    return;
  }
  BurgerRecipe* recipe = Recipe();
  if (GameController* controller = GameController::instance.get()) controller->UpdateCurrentPickedItem(object());
  // Read again at every such pick, because the recipe's plate slots change with the plate on the
  // worktop and the one stored at first enable may be outdated.
  if (recipe) kitchen::SetFirstSlot(*this, recipe->cheeseIndicatorOnBurger.get());
  SetObjectToCam();
  // Cheese follows the chopped onion. Before that layer is on, the piece stays held and only the
  // message appears.
  if (!kitchen::BurgerPlateHolds(BurgerPlateState::ChopedOnion)) {
    kitchen::ShowInstruction("ChopedOnion Must be Placed on Burger");
    return;
  }
  kitchen::ReleaseAndShowTarget(*this, false);
}

}  // namespace game
