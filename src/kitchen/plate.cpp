/*
 * Moves a serving plate through its cycle: a worktop slot while it is being filled, a tray slot
 * once the dish is done, and its start place after serving. The first entry in the plate's slot
 * list says where it goes next, so enabling, picking up and resetting all rewrite that entry.
 * readForServing decides which path a touch takes; SetReadyForServing sets it and
 * ResetPlateAfterServing clears it.
 */
#include "kitchen/plate.h"

#include <algorithm>

#include "core/kitchen_inventory.h"
#include "core/sound_controller.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/tray.h"

namespace game {
void Plate::OnEnable() {
  InteractableObjects::OnEnable();
  // Only the first enabling sets the slot and the state, so hiding and showing the plate again
  // does not reset burgerPlateState in the middle of a dish.
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (isBurgerPlate) {
    if (BurgerRecipe::burgerRecipe) kitchen::SetFirstSlot(*this, BurgerRecipe::burgerRecipe->servingPlateIndicator.get());
    burgerPlateState = BurgerPlateState::Empty;
  } else if (FriesRecipe::friesRecipe) {
    kitchen::SetFirstSlot(*this, FriesRecipe::friesRecipe->plate.get());
  }
}

void Plate::SetReadyForServing() {
  if (readForServing) return;
  readForServing = true;
  if (readySound && SoundController::instance) SoundController::instance->OnInteractWithObjects(readySound);
}

void Plate::OnIntract() {
  if (!kitchen::KitchenComplete()) {
    kitchen::ShowInstruction("Place all the Kitchen Equipments");
    return;
  }
  if (kitchen::HandsBusy() || !isPickableItem) return;
  if (!readForServing) {
    kitchen::StandardPick(*this, true);
    return;
  }
  Tray* tray = KitchenTray();
  if (!tray) {
    kitchen::ShowInstruction("Place Tray for Serving");
    return;
  }
  kitchen::TakeIntoHands(*this);
  if (refPlatePlacingTray) {
    if (auto* previous = refPlatePlacingTray->GetComponent<Tray>()) {
      auto& plates = previous->servingPlates;
      plates.erase(std::remove_if(plates.begin(), plates.end(), [&](const auto& p) { return p.get() == object(); }),
                   plates.end());
      auto& ids = previous->deliverdOrderID;
      // One matching id goes, not all of them, since another plate with the same dish may still
      // lie there: with ids 2, 5, 2, lifting a plate of dish 2 leaves 5, 2.
      if (auto it = std::find(ids.begin(), ids.end(), deliverdOrderID); it != ids.end()) ids.erase(it);
    }
    refPlatePlacingTray.reset();
  }
  if (!indicator.empty()) {
    // The slot being left is freed while the plate still points to it; after SetFirstSlot below,
    // entry 0 is the new tray's slot.
    if (Indicator* left = kitchen::ItemSlot(*this, 0)) {
      kitchen::SetColliderEnabled(left->object(), true);
      kitchen::SetRendererEnabled(left->object(), true);
      left->ResetIndicator(nullptr);
      left->placedItem.reset();
      left->object()->SetActive(false);
    }
    kitchen::SetFirstSlot(*this, isBurgerPlate ? tray->burgerPlateIndicator.get() : tray->friesPlateIndicator.get());
    kitchen::ReleaseAndShowTarget(*this, true);
  }
  kitchen::SetColliderEnabled(object(), false);
}

void Plate::ResetPlateAfterServing() {
  // This must come before entry 0 is pointed back at the worktop, or the tray slot would stay
  // occupied.
  if (Indicator* traySlot = kitchen::ItemSlot(*this, 0)) {
    kitchen::SetColliderEnabled(traySlot->object(), true);
    kitchen::SetRendererEnabled(traySlot->object(), true);
    traySlot->ResetIndicator(nullptr);
    traySlot->placedItem.reset();
  }
  if (isBurgerPlate) {
    if (BurgerRecipe::burgerRecipe) kitchen::SetFirstSlot(*this, BurgerRecipe::burgerRecipe->servingPlateIndicator.get());
    burgerPlateState = BurgerPlateState::Empty;
  } else {
    if (FriesRecipe::friesRecipe) kitchen::SetFirstSlot(*this, FriesRecipe::friesRecipe->plate.get());
    kitchen::SetChildActive(object(), 0, false);
  }
  if (readyDish) readyDish->SetActive(false);
  if (platePosition) object()->SetPositionAndRotation(platePosition->position(), platePosition->rotation());
  Invoke("WaitForScaleSet", 1.0f);
  object()->SetParent(nullptr, true);
  kitchen::SetColliderEnabled(object(), true);
  burgerPlateState = BurgerPlateState::Empty;
  readForServing = false;
  refPlatePlacingTray.reset();
}

void Plate::WaitForScaleSet() { object()->SetLocalScale(glm::vec3(1.0f)); }

}  // namespace game
