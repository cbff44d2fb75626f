/*
 * Handles picking up a tomato and cutting it. A shelf tomato hands out a fresh one and records it
 * in BurgerRecipe, a whole one is picked up in the ordinary way, and a chopped one is aimed at the
 * burger's tomato slot, which needs the patty on the plate first.
 */
#include "kitchen/tomato.h"

#include <vector>

#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/plate.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

}  // namespace

void Tomato::Start() {
  // The copy keeps the span from viewing the item's own indicator list while that list is being
  // set.
  if (tomatoChooped) SetIndicator(std::vector<platform::ObjectRef<platform::SceneObject>>(indicator));
}

void Tomato::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, true);
}

void Tomato::ResetIndicatorCuttingBoard() {
  // The flag lets the board slot be released once; later calls do nothing until it is set again.
  if (!onCuttingBoard) return;
  if (BurgerRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->tomatoIndicator));
  onCuttingBoard = false;
}

void Tomato::OnIntract() {
  if (kitchen::HandsBusy()) return;
  BurgerRecipe* recipe = Recipe();
  if (isShelfItem) {
    platform::SceneObject* fresh = kitchen::PickFromShelf(*this, "Place all the kitchen equipment first", false);
    if (fresh && recipe) recipe->tomato = fresh;
    return;
  }
  if (!recipe) return;
  if (!tomatoChooped) {
    kitchen::StandardPick(*this, false);
    return;
  }
  kitchen::TakeIntoHands(*this);
  Indicator* boardSlot = kitchen::SlotOf(recipe->tomatoIndicator);
  if (boardSlot && !boardSlot->placedItem) ResetIndicatorCuttingBoard();
  if (!kitchen::BurgerPlateHolds(BurgerPlateState::CookedBeefCutlet)) {
    kitchen::ShowInstruction("BeefCutlet Must be Placed on Burger");
    return;
  }
  kitchen::SetFirstSlot(*this, recipe->chopedTomatoIndicator.get());
  kitchen::ReleaseAndShowTarget(*this, false);
}

void Tomato::OnCuttingObject() {
  platform::SceneObject* cut = kitchen::CutInto(*this, {8.2f, -0.05f, -18.9f}, {80.0f, -60.0f, -60.0f}, 1.5f, false);
  // The cut piece gets its target only if one was really made.
  if (cut && Recipe())
    if (auto* chopped = cut->GetComponent<InteractableObjects>())
      kitchen::SetFirstSlot(*chopped, Recipe()->chopedTomatoIndicator.get());
}

}  // namespace game
