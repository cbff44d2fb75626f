/*
 * Receives the bowl on the table or the fryer, told apart by this slot's currentIndicator. The
 * table only parks the bowl; the fryer plays the pouring animation and schedules BowlProcess. That
 * step moves the portion to the basket, sends the bowl home and starts frying.
 */
#include "kitchen/bowl_indicator.h"

#include "kitchen/basket.h"
#include "kitchen/bowl.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "platform/animation/animator.h"

namespace game {

void Bowl_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  platform::SceneObject* bowl = held->object();
  if (currentIndicator == 0) {
    if (FriesRecipe* recipe = FriesRecipe::friesRecipe.get()) recipe->isBowlPlaced = true;
    kitchen::SetColliderEnabled(object(), true);
    kitchen::SetRendererEnabled(object(), true);
    OnOccupyIndicator(bowl);
    kitchen::LayDown(*held);
    // Off after LayDown, so the parked bowl cannot be picked up yet.
    kitchen::SetColliderEnabled(bowl, false);
    return;
  }
  kitchen::SetColliderEnabled(object(), true);
  kitchen::SetRendererEnabled(object(), true);
  // Set as soon as the bowl lands, so the fryer slot is not offered again during the pour or the
  // frying.
  if (Basket::basket) Basket::basket->filledWithFries = true;
  OnOccupyIndicator(bowl);
  kitchen::LayDown(*held);
  kitchen::SetAnimatorEnabled(bowl, true);
  held->currentIndicator = 0;
  kitchen::SetColliderEnabled(bowl, false);
  // The method is found by this string, so renaming BowlProcess means changing it here too.
  Invoke("BowlProcess", 2.0f);
}

void Bowl_Indicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  // The slot is freed in the same call that occupies it.
  kitchen::FreeSlot(*this);
}

void Bowl_Indicator::BowlProcess() {
  FriesRecipe* recipe = FriesRecipe::friesRecipe.get();
  if (!recipe) return;
  platform::SceneObject* bowlObject = recipe->bowl.get();
  if (bowlObject)
    if (auto* animator = bowlObject->GetComponent<platform::Animator>()) {
      // Rebind returns the animated parts to their starting pose, and must come before
      // ResetPosition places the bowl.
      animator->Rebind();
      animator->SetEnabled(false);
    }
  // Shown only while free: a fries plate may already lie there.
  if (Indicator* plateSlot = kitchen::SlotOf(recipe->plate)) plateSlot->EnableIndicator();
  if (bowlObject) {
    if (platform::SceneObject* holder = bowlObject->GetChild(0)) kitchen::SetChildActive(holder, 0, false);
    if (auto* bowl = bowlObject->GetComponent<Bowl>()) bowl->ResetPosition();
  }
  if (Basket* fryerBasket = Basket::basket.get()) {
    // The portion hidden in the bowl above appears in the basket here, before StartCooking, whose
    // routine later swaps it for the fried one.
    if (platform::SceneObject* holder = fryerBasket->object()->GetChild(0)) kitchen::SetChildActive(holder, 0, true);
    fryerBasket->StartCooking();
  }
  recipe->isBowlPlaced = false;
  if (bowlObject) kitchen::SetColliderEnabled(bowlObject, true);
}

}  // namespace game
