/*
 * Chooses the response to a click on a bun by its form. Shelf buns hand out a copy, warm halves go
 * towards the burger plate, and other buns go to the slot in their own list. The onCuttingBoard
 * and placeOnStove flags record which slot a bun still has to give back, and each is cleared on
 * release so that this happens once.
 */
#include "kitchen/burger.h"

#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

}  // namespace

void Burger::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  BurgerRecipe* recipe = Recipe();
  if (!recipe) return;
  // The template's pose is saved at first enable for ResetPosition to restore.
  if (recipe->warmBurgerBunPrefab) {
    warmBrugerPosition = recipe->warmBurgerBunPrefab->position();
    warmBurgerRotation = recipe->warmBurgerBunPrefab->rotation();
  }
  if (isBurgerIntoPieces) kitchen::SetFirstSlot(*this, recipe->placeBurgerOnStoveIndicator.get());
}

void Burger::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, false);
}

void Burger::ResetIndicatorCuttingBoard() {
  if (!onCuttingBoard) return;
  if (BurgerRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->bunIndicatorOnCuttingbboard));
  onCuttingBoard = false;
}

void Burger::ResetStoveIndicator() {
  if (!placeOnStove) return;
  if (BurgerRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->placeBurgerOnStoveIndicator));
  placeOnStove = false;
}

void Burger::OnCuttingObject() {
  kitchen::CutInto(*this, {8.1f, -0.026549f, -19.195f}, {0.0f, 0.0f, 0.0f}, 0.7f, false);
}

void Burger::ResetPosition() { object()->SetPositionAndRotation(warmBrugerPosition, warmBurgerRotation); }

void Burger::OnIntract() {
  if (kitchen::HandsBusy()) return;
  BurgerRecipe* recipe = Recipe();
  if (isShelfItem) {
    kitchen::PickFromShelf(*this, "Place all the Kitchen Equipments", false, glm::vec3(180.0f, 90.0f, 0.0f));
    return;
  }
  if (!recipe) return;
  // Warm halves are still flagged as pieces, so they need the stove on as well.
  if (isBurgerIntoPieces && !kitchen::StoveOn()) {
    kitchen::ShowInstruction("Stove must be on");
    return;
  }
  if (isBurgerBunWarm) {
    // Checked before the pick, so the bun stays on the stove until a plate is there.
    if (!recipe->servingPlate) {
      kitchen::ShowInstruction("Put the Burger Plate");
      return;
    }
    kitchen::TakeIntoHands(*this);
    Indicator* stoveSlot = kitchen::SlotOf(recipe->placeBurgerOnStoveIndicator);
    // The stove slot is given back only once it no longer records a placed item.
    if (stoveSlot && !stoveSlot->placedItem) ResetStoveIndicator();
    Indicator* plateSlot = kitchen::SlotOf(recipe->burgerPlacingIndicator);
    if (plateSlot) plateSlot->EnableIndicator();
    kitchen::SetFirstSlot(*this, recipe->burgerPlacingIndicator.get());
    // With the plate slot taken, the bun stays in the hands and no target is offered.
    if (plateSlot && plateSlot->isOccupied) return;
    kitchen::ReleaseAndShowTarget(*this, true);
    return;
  }
  kitchen::TakeIntoHands(*this);
  Indicator* boardSlot = kitchen::SlotOf(recipe->bunIndicatorOnCuttingbboard);
  // Same rule as for the stove: the board slot is released only when it records no item.
  if (boardSlot && !boardSlot->placedItem) ResetIndicatorCuttingBoard();
  kitchen::ReleaseAndShowTarget(*this, false);
}

}  // namespace game
