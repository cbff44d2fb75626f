/*
 * Accepts a plate on a worktop slot or on a tray slot. On the worktop the plate becomes the
 * recipe's serving plate, and a burger plate also lends the recipe its five layer slots. On the
 * tray the plate and its dish id are entered in the tray's lists, and Wait finishes the job 0.7
 * seconds later. The two members carry the plate and the tray over to that delayed call.
 */
#include "kitchen/plate_indicator.h"

#include "core/kitchen_inventory.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/plate.h"
#include "kitchen/tray.h"
#include "platform/physics/rigid_body.h"

namespace game {
void Plate_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  _plate = held ? held->object() : nullptr;
  if (!held) return;
  platform::SceneObject* plateObject = held->object();
  auto* plate = plateObject->GetComponent<Plate>();

  if (!isPlaceOnTrayIndicator) {
    // A plate already marked ready holds a finished dish, so it must not become the one being
    // filled.
    if (plate && plate->isFriesPlate && !plate->readForServing && FriesRecipe::friesRecipe)
      FriesRecipe::friesRecipe->servingPlate = plateObject;
    if (plate && plate->isBurgerPlate && !plate->readForServing)
      if (BurgerRecipe* recipe = BurgerRecipe::burgerRecipe.get()) {
        recipe->servingPlate = plateObject;
        // Not pickable while it is being filled.
        kitchen::SetColliderEnabled(plateObject, false);
        if (platform::SceneObject* slots = plateObject->GetChild(0)) {
          // From here on the recipe's layer slots belong to this plate; items that read them, such
          // as the chopped onion, are sent to it.
          recipe->burgerPlacingIndicator = slots->GetChild(0);
          recipe->beefPlacingBunIndicator = slots->GetChild(1);
          recipe->chopedOnionIndicator = slots->GetChild(2);
          recipe->cheeseIndicatorOnBurger = slots->GetChild(3);
          recipe->chopedTomatoIndicator = slots->GetChild(4);
        }
      }
    OnOccupyIndicator(plateObject);
    kitchen::LayDown(*held);
    // Repeated after LayDown, because placing switches the colliders back on.
    kitchen::SetColliderEnabled(plateObject, false);
    return;
  }

  Tray* tray = KitchenTray();
  if (!tray) return;
  // The tray cannot be touched while the plate settles; Wait switches its collider on again.
  kitchen::SetColliderEnabled(tray->object(), false);
  plateObject->SetParent(tray->object(), true);
  OnOccupyIndicator(plateObject);
  tray->servingPlates.emplace_back(plateObject);
  kitchen::LayDown(*held);
  // The id goes in beside the servingPlates entry, and Plate::OnIntract takes both out when the
  // plate is lifted off.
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
  // Attached a second time, after the placing has had its 0.7 seconds.
  plateObject->SetParent(tray, true);
  // A kinematic body is not moved by forces or gravity, so the plate follows the tray.
  if (auto* body = plateObject->GetComponent<platform::RigidBody>()) body->isKinematic = true;
}

}  // namespace game
