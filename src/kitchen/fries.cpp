/*
 * Lets the player carry cut fries from the board to the bowl, once the bowl is on the table and
 * the fryer is on; the pick then frees the board slot and shows the bowl slot chosen on first
 * enable.
 */
#include "kitchen/fries.h"

#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/fryer.h"

namespace game {
namespace {

FriesRecipe* Recipe() { return FriesRecipe::friesRecipe.get(); }

}  // namespace

void Fries::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (Recipe()) kitchen::SetFirstSlot(*this, Recipe()->friesIndicator.get());
}

void Fries::ResetIndicatorCuttingBoard() {
  if (!onCuttingBoard) return;
  if (FriesRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->potatoIndicatorOnCuttingBoard));
  onCuttingBoard = false;
}

void Fries::OnIntract() {
  if (kitchen::HandsBusy()) return;
  FriesRecipe* recipe = Recipe();
  if (!recipe || !recipe->isBowlPlaced) {
    kitchen::ShowInstruction("Place Bowl on table");
    return;
  }
  if (!Fryer::instance || Fryer::instance->fryeState == FryerState::FryerOFF) {
    kitchen::ShowInstruction("Fryer must be on");
    return;
  }
  if (!isPickableItem) return;
  kitchen::TakeIntoHands(*this);
  Indicator* boardSlot = kitchen::SlotOf(recipe->potatoIndicatorOnCuttingBoard);
  // A filled slot already holds the next item, so it is not released under it.
  if (boardSlot && !boardSlot->placedItem) ResetIndicatorCuttingBoard();
  kitchen::ReleaseAndShowTarget(*this, false);
}

}  // namespace game
