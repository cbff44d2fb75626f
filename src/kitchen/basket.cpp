/*
 * Runs a portion of fries from frying to the plate and then puts the basket back. StartCooking
 * starts the timed frying, which ends by making the basket tappable; OnIntract then lets the
 * player pick it up, and ProcessingBasket starts the pouring, which readies the serving plate and
 * finishes in ResetPosition. The recipe's servingPlate links the steps: without one the basket
 * can't be picked up, and pouring clears it at the end.
 */
#include "kitchen/basket.h"

#include "core/game_manager.h"
#include "core/kitchen_inventory.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/fryer.h"
#include "kitchen/plate.h"
#include "platform/scene/world.h"

namespace game {
namespace {

FriesRecipe* Recipe() { return FriesRecipe::friesRecipe.get(); }

platform::SceneObject* Grandchild(platform::SceneObject* object, int child, int grandchild) {
  platform::SceneObject* c = object ? object->GetChild(child) : nullptr;
  return c ? c->GetChild(grandchild) : nullptr;
}

void SetActive(platform::SceneObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void Basket::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, basket);
  // Kept so that ResetPosition can give the child its first scale back.
  if (platform::SceneObject* child = object()->GetChild(0)) childLoaclScale = child->localScale();
  // Nothing to take out until a portion has been fried.
  kitchen::SetColliderEnabled(object(), false);
}

void Basket::Start() {
  if (KitchenInventory* inventory = KitchenInventory::kitchenInventory.get())
    kitchen::SetFirstSlot(*this, inventory->fryerBasketIndicator.get());
  if (FriesRecipe* recipe = Recipe()) recipe->fryerBasket = object();
}

void Basket::StartCooking() { StartRoutine(FryFries()); }

void Basket::Update() {
  InteractableObjects::Update();
  kitchen::KeepLoopPlaying(fryerSound.get(), isFrying());
}

// Compares with a deadline: frying started at time 12 with a fryingTime of 5 holds until 17. The
// initial 0 means not frying.
bool Basket::isFrying() const { return world().clock().time < fryingUntil_; }

platform::Routine Basket::FryFries() {
  GameManager::CallAnalyticsEvent("Fry_Fries");
  // Frying is over at a time, whatever becomes of the routine that does it (a host may go first).
  fryingUntil_ = world().clock().time + fryingTime;
  if (fryerSound && kitchen::SoundOn()) fryerSound->Play();
  co_await platform::Seconds{fryingTime};
  fryingUntil_ = 0.0;
  // Swaps which of the two grandchildren is visible; ResetPosition hides the second one again.
  SetActive(Grandchild(object(), 0, 0), false);
  SetActive(Grandchild(object(), 0, 1), true);
  kitchen::SetColliderEnabled(object(), true);
  if (fryerSound) fryerSound->Stop();
}

void Basket::OnIntract() {
  if (kitchen::HandsBusy() || !isPickableItem) return;
  const FriesRecipe* recipe = Recipe();
  // The plate is checked before the contents, so even an empty basket asks for a plate first.
  if (!recipe || !recipe->servingPlate) {
    kitchen::ShowInstruction("place the Plate for Serving");
    return;
  }
  if (!filledWithFries) return;
  kitchen::StandardPick(*this, false);
}

void Basket::ProcessingBasket() {
  kitchen::SetColliderEnabled(object(), false);
  StartRoutine(cuttingAnimation());
}

// Takes 4.5 seconds in all: 0.5 before the animation, 3 for it, and 1 more before the basket goes
// home.
platform::Routine Basket::cuttingAnimation() {
  kitchen::SetColliderEnabled(object(), false);
  co_await platform::Seconds{0.5f};
  kitchen::SetAnimatorEnabled(object(), true);
  co_await platform::Seconds{3.0f};
  kitchen::SetAnimatorEnabled(object(), false);
  if (Indicator* slot = kitchen::ItemSlot(*this, currentIndicator)) {
    // The slot gets its collider and renderer back before it is hidden, so it has both when it is
    // next activated.
    slot->ResetIndicator(object());
    kitchen::SetColliderEnabled(slot->object(), true);
    kitchen::SetRendererEnabled(slot->object(), true);
    slot->object()->SetActive(false);
  }
  FriesRecipe* recipe = Recipe();
  if (recipe && recipe->servingPlate) {
    platform::SceneObject* plate = recipe->servingPlate.get();
    SetActive(plate->GetChild(0), true);
    kitchen::SetColliderEnabled(plate, true);
    if (auto* served = plate->GetComponent<Plate>()) served->SetReadyForServing();
  }
  co_await platform::Seconds{1.0f};
  // From here on OnIntract asks for a new plate.
  if (recipe) recipe->servingPlate.reset();
  ResetPosition();
}

void Basket::ResetPosition() {
  const Fryer* fryer = Fryer::instance.get();
  platform::SceneObject* home = fryer ? fryer->fryerBasket.get() : nullptr;
  if (home) {
    // The parent is set first because the local scale below is relative to it.
    object()->SetParent(home->parent(), true);
    object()->SetPositionAndRotation(home->position(), home->rotation());
    object()->SetLocalScale(home->localScale());
    if (platform::SceneObject* child = object()->GetChild(0)) {
      child->SetLocalScale(childLoaclScale);
      child->SetRotation(home->rotation());
    }
  }
  // The basket is emptied and closed to taps even when there is no home marker to return to.
  SetActive(Grandchild(object(), 0, 1), false);
  kitchen::SetColliderEnabled(object(), false);
  filledWithFries = false;
}

}  // namespace game
