/*
 * Turns the view direction into a current target and acts on it. InteractWithEnv refreshes the
 * target every frame, and OnInteract uses the latest one to choose between interacting and
 * throwing.
 */
#include "player/player_intraction.h"

#include <glm/geometric.hpp>

#include "core/game_controller.h"
#include "core/hud.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/interactable_objects.h"

namespace game {
namespace {

// Null means empty hands or no game controller.
platform::SceneObject* HeldItem() {
  return GameController::instance ? GameController::instance->GetCurrentPickedItem() : nullptr;
}

}  // namespace

void PlayerIntraction::Awake() {
  if (platform::ClaimSingleInstance(this, instance)) InteractionRay::instance = this;
}

bool PlayerIntraction::isTagIndicator() const {
  return currentInteractingObj && currentInteractingObj->object()->CompareTag("Indicator");
}

void PlayerIntraction::InteractWithEnv() {
  const platform::SceneObject* view = object();
  const glm::vec3 origin = view->position();
  glm::vec3 direction = view->forward();
  const float length = glm::length(direction);
  // A zero-length forward vector stays zero, as dividing by it would put NaN into the raycast.
  direction = length > 1e-5f ? direction / length : glm::vec3(0.0f);

  Hud* ui = Hud::instance.get();
  const auto hit =
      platform::PhysicsWorld::Of(world()).Raycast(origin, direction, envInteractionDistance, interactionLayers);
  if (!hit) {
    if (ui) {
      // The hand button stays up while something is held, because with no target OnInteract throws
      // that item.
      if (!HeldItem()) ui->HideActionHandBtn();
      ui->DisplayHoverObjectName("", false);
    }
    currentInteractingObj.reset();
    isRayCastHit = false;
    return;
  }

  // Only the object that carries the collider counts, not its parents or children.
  if (InteractableObjects* target = hit->object ? hit->object->GetComponent<InteractableObjects>() : nullptr) {
    currentInteractingObj = target;
    _InteractingObjectName = target->gameObjectName;
    target->OnHoverItem(_InteractingObjectName);
  } else {
    if (ui) {
      ui->DisplayHoverObjectName("", false);
      if (!HeldItem()) ui->HideActionHandBtn();
    }
    currentInteractingObj.reset();
  }
  // Set for a hit on a plain surface too, so it does not imply a target. A miss leaves hitPosition
  // at its old value; check this flag first.
  isRayCastHit = true;
  hitPosition = hit->point;
}

// A target wins over throwing, even with full hands; empty hands without a target do nothing.
void PlayerIntraction::OnInteract() {
  platform::SceneObject* held = HeldItem();
  if (!held || currentInteractingObj) {
    if (InteractableObjects* target = currentInteractingObj.get()) target->OnIntract();
    return;
  }
  if (auto* item = held->GetComponent<InteractableObjects>()) item->ThrowPickedObject();
  pickedObjectParent.reset();
  currentPickedItem.reset();
}

// The held item is recorded both on the ray and in the game controller, so both are cleared;
// whichever is absent is skipped.
void ReleaseHands() {
  if (PlayerIntraction* ray = PlayerIntraction::instance.get()) {
    ray->CurrentInteractableObject();
    ray->currentPickedItem.reset();
  }
  if (GameController* controller = GameController::instance.get()) {
    controller->UpdateCurrentPickedItem(nullptr);
    controller->CanPickItem(true);
  }
}

}  // namespace game
