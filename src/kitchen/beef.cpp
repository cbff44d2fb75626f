/*
 * Decides what a click on a patty does. A shelf item hands out a fresh patty and records it in the
 * recipe, a raw one needs the stove on, and a cooked one needs the recipe's cooked flag.
 */
#include "kitchen/beef.h"

#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/plate.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

}  // namespace

void Beef::OnEnable() {
  InteractableObjects::OnEnable();
  // Later activations leave the slot list as it then stands.
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (isCookedbeef && Recipe()) kitchen::SetFirstSlot(*this, Recipe()->beefPlacingBunIndicator.get());
}

void Beef::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, true);
}

void Beef::ResetUnCookedBeefIndicator() {
  // Despite its name, the flag guards the release of the stove slot; clearing it makes a second
  // call do nothing.
  if (!onCuttingBoard) return;
  if (BurgerRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->uncookedBeefIndicatorStove));
  onCuttingBoard = false;
}

void Beef::OnIntract() {
  if (kitchen::HandsBusy()) return;
  BurgerRecipe* recipe = Recipe();
  if (isShelfItem) {
    platform::SceneObject* fresh = kitchen::PickFromShelf(*this, "Place all the kitchen Equipments", true);
    if (fresh && recipe) recipe->unCookedBeefCutlet = fresh;
    return;
  }
  if (!isCookedbeef) {
    if (!kitchen::StoveOn()) {
      kitchen::ShowInstruction("Make Sure Stove On");
      return;
    }
    if (!isPickableItem) return;
    kitchen::StandardPick(*this, false);
    return;
  }
  if (!recipe || !recipe->isBeefCutletCooked || !isPickableItem) return;
  kitchen::TakeIntoHands(*this);
  ResetUnCookedBeefIndicator();
  // The patty is already in the hands here, so a wrong plate state leaves it held with no target
  // slot shown.
  if (!kitchen::BurgerPlateHolds(BurgerPlateState::Burger)) {
    kitchen::ShowInstruction("BurgerBun Must be Placed in plate");
    return;
  }
  kitchen::SetFirstSlot(*this, recipe->beefPlacingBunIndicator.get());
  kitchen::ReleaseAndShowTarget(*this, false);
}

}  // namespace game
