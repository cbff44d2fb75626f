#include "kitchen/stove.h"

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/sound_controller.h"
#include "kitchen/cutting_board.h"
#include "kitchen/plate.h"
#include "kitchen/recipes.h"
#include "platform/log/log.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/physics/particle_system.h"
#include "platform/scene/world.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }


BurgerPlateState PlateState() {
  const BurgerRecipe* recipe = Recipe();
  const Plate* plate = recipe ? recipe->CurrentPlate() : nullptr;
  return plate ? plate->burgerPlateState : BurgerPlateState::Empty;
}

bool PlateHolds(BurgerPlateState state) {
  const BurgerRecipe* recipe = Recipe();
  return recipe && recipe->CurrentPlate() && PlateState() == state;
}

}  // namespace

// ------------------------------------------------------------------------------------- Stove

void Stove::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, instance);
}

void Stove::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  stoveState = StoveState::StoveOFF;
  if (object()->childCount() > 0) smokeParticalSystem = object()->GetChild(0);
}

void Stove::OnIntract() {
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
  Indicator* slot = rawItem ? kitchen::ItemSlot(*rawItem, 0) : nullptr;
  if (!slot) co_return;
  if (cooked) cooked->SetPositionAndRotation(slot->object()->position(), slot->object()->rotation());
  if (slot->placedItem) platform::Destroy(slot->placedItem.get());
}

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
  for (int i = 0; i < 2; ++i) {
    platform::SceneObject* half = halves->GetChild(i);
    auto* renderer = half ? half->GetComponent<platform::MeshRenderer>() : nullptr;
    if (renderer && recipe->warmBurgerMaterial) renderer->SetMaterial(0, recipe->warmBurgerMaterial);
  }
  kitchen::SetColliderEnabled(halves, true);
}

// -------------------------------------------------------------------------------------- Beef

void Beef::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (isCookedbeef && Recipe()) kitchen::SetFirstSlot(*this, Recipe()->beefPlacingBunIndicator.get());
}

void Beef::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, true);
}

void Beef::ResetUnCookedBeefIndicator() {
  if (!onCuttingBoard) return;
  if (BurgerRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->uncookedBeefIndicatorStove));
  onCuttingBoard = false;
}

void Beef::OnIntract() {
  if (kitchen::HandsBusy()) return;
  BurgerRecipe* recipe = Recipe();
  if (isShelfItem) {
    platform::SceneObject* fresh = kitchen::TakeFromShelf(*this, ItemId, "Place all the kitchen Equipments", true);
    if (!fresh) return;
    if (auto* patty = fresh->GetComponent<Beef>()) {
      patty->SetIndicator(indicator);
      patty->OnIntract();
    }
    if (recipe) recipe->unCookedBeefCutlet = fresh;
    return;
  }
  if (!isCookedbeef) {
    if (!kitchen::StoveOn()) {
      kitchen::ShowInstruction("Make Sure Stove On");
      return;
    }
    if (!isPickableItem) return;
    kitchen::StandardPick(*this, false);
    return;
  }
  if (!recipe || !recipe->isBeefCutletCooked || !isPickableItem) return;
  kitchen::TakeIntoHands(*this);
  ResetUnCookedBeefIndicator();
  if (!PlateHolds(BurgerPlateState::Burger)) {
    kitchen::ShowInstruction("BurgerBun Must be Placed in plate");
    return;
  }
  kitchen::SetFirstSlot(*this, recipe->beefPlacingBunIndicator.get());
  kitchen::ReleaseAndShowTarget(*this, false);
}

// ------------------------------------------------------------------------------------ Burger

void Burger::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  BurgerRecipe* recipe = Recipe();
  if (!recipe) return;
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
    platform::SceneObject* fresh = kitchen::TakeFromShelf(*this, ItemId, "Place all the Kitchen Equipments", false);
    if (!fresh) return;
    fresh->SetLocalEulerAngles({180.0f, 90.0f, 0.0f});
    if (auto* bun = fresh->GetComponent<Burger>()) {
      bun->SetIndicator(indicator);
      bun->OnIntract();
    }
    return;
  }
  if (!recipe) return;
  if (isBurgerIntoPieces && !kitchen::StoveOn()) {
    kitchen::ShowInstruction("Stove must be on");
    return;
  }
  if (isBurgerBunWarm) {
    if (!recipe->servingPlate) {
      kitchen::ShowInstruction("Put the Burger Plate");
      return;
    }
    kitchen::TakeIntoHands(*this);
    Indicator* stoveSlot = kitchen::SlotOf(recipe->placeBurgerOnStoveIndicator);
    if (stoveSlot && !stoveSlot->placedItem) ResetStoveIndicator();
    Indicator* plateSlot = kitchen::SlotOf(recipe->burgerPlacingIndicator);
    if (plateSlot) plateSlot->EnableIndicator();
    kitchen::SetFirstSlot(*this, recipe->burgerPlacingIndicator.get());
    if (plateSlot && plateSlot->isOccupied) return;
    kitchen::ReleaseAndShowTarget(*this, true);
    return;
  }
  kitchen::TakeIntoHands(*this);
  Indicator* boardSlot = kitchen::SlotOf(recipe->bunIndicatorOnCuttingbboard);
  if (boardSlot && !boardSlot->placedItem) ResetIndicatorCuttingBoard();
  kitchen::ReleaseAndShowTarget(*this, false);
}

// ------------------------------------------------------------------------------------ Cheese

void Cheese::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (isCookedbeef && Recipe()) kitchen::SetFirstSlot(*this, Recipe()->cheeseIndicatorOnBurger.get());
}

void Cheese::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, true);
}

void Cheese::OnIntract() {
  if (kitchen::HandsBusy()) return;
  if (isShelfItem) {
    platform::SceneObject* fresh = kitchen::TakeFromShelf(*this, ItemId, "Place all the kitchen Equipments", false);
    if (!fresh) return;
    if (auto* cheese = fresh->GetComponent<Cheese>()) {
      cheese->SetIndicator(indicator);
      cheese->OnIntract();
    }
    return;
  }
  BurgerRecipe* recipe = Recipe();
  if (GameController* controller = GameController::instance.get()) controller->UpdateCurrentPickedItem(object());
  if (recipe) kitchen::SetFirstSlot(*this, recipe->cheeseIndicatorOnBurger.get());
  SetObjectToCam();
  if (!PlateHolds(BurgerPlateState::ChopedOnion)) {
    kitchen::ShowInstruction("ChopedOnion Must be Placed on Burger");
    return;
  }
  kitchen::ReleaseAndShowTarget(*this, false);
}

}  // namespace game
