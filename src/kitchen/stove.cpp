/*
 * Switches the stove on at a touch and then cooks patties and warms buns in routines that wait
 * cookingTime seconds. The two Start methods refuse with an instruction while the stove is off;
 * otherwise they start a routine and return at once. The routines find their objects through the
 * shared BurgerRecipe registry, and they do so after the wait, because the registry or its entries
 * may have changed while they were suspended.
 */
#include "kitchen/stove.h"

#include "core/game_manager.h"
#include "core/sound_controller.h"
#include "kitchen/burger.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "platform/log/log.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/physics/particle_system.h"
#include "platform/scene/world.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

}  // namespace

void Stove::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, instance);
}

void Stove::OnEnable() {
  InteractableObjects::OnEnable();
  // Later enablings must not pass this point, or a burning stove would be set back to StoveOFF.
  if (firstEnabled_) return;
  firstEnabled_ = true;
  stoveState = StoveState::StoveOFF;
  if (object()->childCount() > 0) smokeParticalSystem = object()->GetChild(0);
}

void Stove::Update() {
  InteractableObjects::Update();
  kitchen::KeepLoopPlaying(stoveSound.get(), stoveState == StoveState::StoveON);
}

void Stove::OnIntract() {
  // A touch on a burning stove ends here, so the sound, the smoke and the analytics event start
  // only once.
  if (stoveState != StoveState::StoveOFF) return;
  GameManager::CallAnalyticsEvent("Stove_On");
  if (pickObjectSound && SoundController::instance) SoundController::instance->OnInteractWithObjects(pickObjectSound);
  stoveState = StoveState::StoveON;
  if (auto* renderer = object()->GetComponent<platform::MeshRenderer>(); renderer && stoveBurnColor)
    renderer->SetMaterial(0, stoveBurnColor);
  if (smokeParticalSystem)
    if (auto* smoke = smokeParticalSystem->GetComponent<platform::ParticleSystem>()) smoke->Play();
  if (kitchen::SoundOn() && stoveSound) stoveSound->Play();
}

void Stove::StartBeefCooking() {
  if (stoveState != StoveState::StoveON) {
    kitchen::ShowInstruction("Stove must be on");
    return;
  }
  // The stove's state is checked only before the start; the routine itself does not look at it
  // again.
  StartRoutine(CookingBeef());
}

void Stove::StartBurgerWarm() {
  if (stoveState != StoveState::StoveON) {
    kitchen::ShowInstruction("Stove must be on");
    return;
  }
  StartRoutine(WarmBurgerBun());
}

platform::Routine Stove::CookingBeef() {
  GameManager::CallAnalyticsEvent("Beef_StartWarm");
  co_await platform::Seconds{cookingTime};
  BurgerRecipe* recipe = Recipe();
  if (!recipe) co_return;
  recipe->isBeefCutletCooked = true;
  // The registry is read now, not when cooking began.
  platform::SceneObject* raw = recipe->unCookedBeefCutlet.get();
  if (!raw || !recipe->cookedBeefCutlet) {
    platform::log::Warn("Stove: no raw patty (BurgerRecipe.unCookedBeefCutlet) or cooked template (cookedBeefCutlet)");
    co_return;
  }
  platform::SceneObject* cooked = world().Instantiate(recipe->cookedBeefCutlet.get(), raw->position(), raw->rotation());
  const auto* rawItem = raw->GetComponent<InteractableObjects>();
  // The slot is looked up through the raw patty, so this has to happen before the patty is
  // destroyed below.
  Indicator* slot = rawItem ? kitchen::ItemSlot(*rawItem, 0) : nullptr;
  if (!slot) co_return;
  // The cooked patty was created at the raw one's pose; here it snaps to the exact pose of the
  // slot.
  if (cooked) cooked->SetPositionAndRotation(slot->object()->position(), slot->object()->rotation());
  if (slot->placedItem) platform::Destroy(slot->placedItem.get());
}

// Unlike the patty, the bun is not replaced by a new object: the same halves get a new slot, a new
// material and their collider back.
platform::Routine Stove::WarmBurgerBun() {
  GameManager::CallAnalyticsEvent("Burger_StartWarm");
  co_await platform::Seconds{cookingTime};
  BurgerRecipe* recipe = Recipe();
  if (!recipe) co_return;
  // The slot keeps its occupied mark until the warm bun is picked up.
  if (Indicator* slot = kitchen::SlotOf(recipe->placeBurgerOnStoveIndicator)) slot->placedItem.reset();
  platform::SceneObject* halves = recipe->warmBurgerBun.get();
  if (!halves) co_return;
  if (auto* bun = halves->GetComponent<Burger>()) kitchen::SetFirstSlot(*bun, recipe->burgerPlacingIndicator.get());
  // Children 0 and 1 are the two halves; one without a mesh renderer is skipped.
  for (int i = 0; i < 2; ++i) {
    platform::SceneObject* half = halves->GetChild(i);
    auto* renderer = half ? half->GetComponent<platform::MeshRenderer>() : nullptr;
    if (renderer && recipe->warmBurgerMaterial) renderer->SetMaterial(0, recipe->warmBurgerMaterial);
  }
  kitchen::SetColliderEnabled(halves, true);
}

}  // namespace game
