/*
 * Takes an onion from shelf to burger. A touch draws a fresh one from the shelf, picks up a whole
 * one, or carries a chopped one to the plate once the tomato is on. Cutting gives the resulting
 * piece the recipe's chopped-onion slot as its target, and the shared link between the steps is
 * the current BurgerRecipe.
 */
#include "kitchen/onion.h"

#include <vector>

#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/plate.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

}  // namespace

void Onion::Start() {
  // The list is copied first, so the span stays valid even if the call changes the onion's own
  // indicator vector.
  if (onionChoopedIntoPieces) SetIndicator(std::vector<platform::ObjectRef<platform::SceneObject>>(indicator));
}

void Onion::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, false);
}

void Onion::ResetIndicatorCuttingBoard() {
  // The flag lets the board slot be released once per stay, so a repeated call cannot free it
  // under a later onion.
  if (!onCuttingBoard) return;
  if (BurgerRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->onionIndicator));
  onCuttingBoard = false;
}

void Onion::OnIntract() {
  if (kitchen::HandsBusy()) return;
  BurgerRecipe* recipe = Recipe();
  if (isShelfItem) {
    platform::SceneObject* fresh = kitchen::PickFromShelf(*this, "Place all the kitchen Equipments", false);
    if (fresh && recipe) recipe->onion = fresh;
    return;
  }
  if (!isPickableItem || !recipe) return;
  if (!onionChoopedIntoPieces) {
    kitchen::StandardPick(*this, false);
    return;
  }
  kitchen::TakeIntoHands(*this);
  Indicator* boardSlot = kitchen::SlotOf(recipe->onionIndicator);
  if (boardSlot && !boardSlot->placedItem) ResetIndicatorCuttingBoard();
  // The onion is already in the hands here; without the tomato only the hint appears and no target
  // slot is shown.
  if (!kitchen::BurgerPlateHolds(BurgerPlateState::ChopedTomato)) {
    kitchen::ShowInstruction("ChoppedTomato Must be Placed on Burger");
    return;
  }
  // Read again from the recipe, because laying down another burger plate replaces its layer slots.
  kitchen::SetFirstSlot(*this, recipe->chopedOnionIndicator.get());
  kitchen::ReleaseAndShowTarget(*this, false);
}

void Onion::OnCuttingObject() {
  platform::SceneObject* cut =
      kitchen::CutInto(*this, {8.361f, -0.0498f, -18.906f}, {-90.0f, 0.0f, 0.0f}, 1.5f, false);
  if (cut && Recipe())
    if (auto* chopped = cut->GetComponent<InteractableObjects>())
      kitchen::SetFirstSlot(*chopped, Recipe()->chopedOnionIndicator.get());
}

}  // namespace game
