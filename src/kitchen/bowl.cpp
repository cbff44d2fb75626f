/*
 * Handles the bowl that carries a portion between its table place and the fryer. The indicator
 * list holds its slots and currentIndicator selects the next target, 0 for the table and 1 for the
 * fryer. OnIntract lifts the bowl and shows that slot, and ResetPosition starts the round again
 * after the pour.
 */
#include "kitchen/bowl.h"

#include <vector>

#include "kitchen/basket.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "platform/scene/world.h"

namespace game {

void Bowl::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, bowl);
}

void Bowl::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  FriesRecipe* recipe = FriesRecipe::friesRecipe.get();
  // A bowl other than the recorded one takes over that bowl's slot references. Only positions
  // present in both lists are copied: with 2 and 3 entries, the first 2. This must happen before
  // recipe->bowl is pointed at this object.
  if (recipe && recipe->bowl && recipe->bowl.get() != object())
    if (const auto* authored = recipe->bowl->GetComponent<Bowl>())
      for (std::size_t i = 0; i < indicator.size() && i < authored->indicator.size(); ++i)
        indicator[i] = authored->indicator[i];
  if (recipe) recipe->bowl = object();
  startPosition = object()->position();
  startRotation = object()->rotation();
  if (platform::SceneObject* child = object()->GetChild(0)) childRotation = child->localRotation();
  currentIndicator = 0;
}

void Bowl::OnIntract() {
  if (!kitchen::KitchenComplete()) {
    kitchen::ShowInstruction("Place all the Kitchen Equipments");
    return;
  }
  if (kitchen::HandsBusy()) return;
  kitchen::TakeIntoHands(*this);
  if (currentState == BowlState::FilledWithFries)
    PlaceIntoFrier();
  else
    PickUp();
  // The bowl is already held here, so both early returns leave it in the hands without a target
  // shown.
  if (indicator.empty()) return;
  // The fryer slot stays hidden while the basket still holds the previous portion.
  if (currentIndicator == 1 && Basket::basket && Basket::basket->filledWithFries) return;
  kitchen::ReleaseAndShowTarget(*this, false);
}

void Bowl::PlaceIntoFrier() {
  if (Basket* fryerBasket = Basket::basket.get()) StartRoutine(fryerBasket->FryFries());
  object()->SetActive(true);
}

void Bowl::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  indicator.assign(slots.begin(), slots.end());
  for (const auto& ref : indicator) {
    Indicator* slot = kitchen::SlotOf(ref);
    if (!slot) continue;
    kitchen::SetRendererEnabled(slot->object(), true);
    kitchen::SetColliderEnabled(slot->object(), true);
    // Clearing both fields makes the slot free even if something was recorded on it.
    slot->isOccupied = false;
    slot->placedItem.reset();
    slot->object()->SetActive(false);
  }
}

void Bowl::ResetPosition() {
  // A copy is passed because SetIndicator assigns into indicator, and a vector must not be
  // assigned from a range of its own elements.
  SetIndicator(std::vector<platform::ObjectRef<platform::SceneObject>>(indicator));
  if (bowlPosition) object()->SetPositionAndRotation(bowlPosition->position(), bowlPosition->rotation());
  if (platform::SceneObject* child = object()->GetChild(0)) child->SetLocalRotation(childRotation);
  isPlacedRight = false;
  currentIndicator = 0;
}

}  // namespace game
