#include "kitchen/plate.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/kitchen_inventory.h"
#include "customers/tray.h"
#include "kitchen/cutting_object.h"
#include "kitchen/recipes.h"
#include "kitchen/station_slots.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace game {
namespace {

Tray* KitchenTray() {
  const KitchenInventory* inventory = KitchenInventory::kitchenInventory.get();
  return inventory && inventory->tray ? inventory->tray->GetComponent<Tray>() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------------- Plate

void Plate::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (isBurgerPlate) {
    if (BurgerRecipe::burgerRecipe) kitchen::SetFirstSlot(*this, BurgerRecipe::burgerRecipe->servingPlateIndicator.get());
    burgerPlateState = BurgerPlateState::Empty;
  } else if (FriesRecipe::friesRecipe) {
    kitchen::SetFirstSlot(*this, FriesRecipe::friesRecipe->plate.get());
  }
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
      if (auto it = std::find(ids.begin(), ids.end(), deliverdOrderID); it != ids.end()) ids.erase(it);
    }
    refPlatePlacingTray.reset();
  }
  if (!indicator.empty()) {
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

// --------------------------------------------------------------------------- Plate_Indicator

void Plate_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  _plate = held ? held->object() : nullptr;
  if (!held) return;
  platform::SceneObject* plateObject = held->object();
  auto* plate = plateObject->GetComponent<Plate>();

  if (!isPlaceOnTrayIndicator) {
    if (plate && plate->isFriesPlate && !plate->readForServing && FriesRecipe::friesRecipe)
      FriesRecipe::friesRecipe->servingPlate = plateObject;
    if (plate && plate->isBurgerPlate && !plate->readForServing)
      if (BurgerRecipe* recipe = BurgerRecipe::burgerRecipe.get()) {
        recipe->servingPlate = plateObject;
        // Not pickable while it is being filled.
        kitchen::SetColliderEnabled(plateObject, false);
        if (platform::SceneObject* slots = plateObject->GetChild(0)) {
          recipe->burgerPlacingIndicator = slots->GetChild(0);
          recipe->beefPlacingBunIndicator = slots->GetChild(1);
          recipe->chopedOnionIndicator = slots->GetChild(2);
          recipe->cheeseIndicatorOnBurger = slots->GetChild(3);
          recipe->chopedTomatoIndicator = slots->GetChild(4);
        }
      }
    OnOccupyIndicator(plateObject);
    kitchen::LayDown(*held);
    kitchen::SetColliderEnabled(plateObject, false);
    return;
  }

  Tray* tray = KitchenTray();
  if (!tray) return;
  kitchen::SetColliderEnabled(tray->object(), false);
  plateObject->SetParent(tray->object(), true);
  OnOccupyIndicator(plateObject);
  tray->servingPlates.emplace_back(plateObject);
  kitchen::LayDown(*held);
  if (plate) tray->deliverdOrderID.push_back(plate->deliverdOrderID);
  kitchen::SetColliderEnabled(plateObject, false);
  if (plate) plate->refPlatePlacingTray = tray->object();
  tray->readyForDeliverd = true;
  waitTray_ = tray->object();
  Invoke("Wait", 0.7f);
}

void Plate_Indicator::Wait() {
  platform::SceneObject* plateObject = _plate.get();
  platform::SceneObject* tray = waitTray_.get();
  if (!plateObject || !tray) return;
  if (tray) kitchen::SetColliderEnabled(tray, true);
  // Taken off the tray again meanwhile: it stays in the player's hands.
  const auto* plate = plateObject->GetComponent<Plate>();
  if (!plate || plate->refPlatePlacingTray.get() != tray) return;
  plateObject->SetParent(tray, true);
  if (auto* body = plateObject->GetComponent<platform::RigidBody>()) body->isKinematic = true;
}

}  // namespace game
