/*
 * Moves an item between the world, the player's hands and a placement slot. Picking up, throwing
 * and placing each set up parent, physics and target values at once and then set itemCondition;
 * Glide, run from Update, does the visible movement over the next frames and returns the item to
 * ready. The game controller's CanPickItem gate is closed when a pick-up or placement starts and
 * opened when the glide ends, while a throw opens it immediately.
 */
#include "player/interactable_objects.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "core/game_controller.h"
#include "core/hud.h"
#include "core/sound_controller.h"
#include "platform/input/first_person_controller.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"
#include "player/furniture.h"
#include "player/player_controller.h"
#include "player/player_intraction.h"
#include "player/player_inventory.h"

namespace game {
namespace {

void ShowInventoryButton(bool show) {
  Hud* ui = Hud::instance.get();
  if (ui) ui->ShowPlayerInventoryBtn(show);
}

void ShowActionButton() {
  if (Hud::instance) Hud::instance->ShowActionHandBtn(0);
}

void PlayObjectSound(const platform::AudioClipRef& clip) {
  if (clip && SoundController::instance) SoundController::instance->OnInteractWithObjects(clip);
}

}  // namespace

// Position and rotation are taken in world space, the scale relative to the parent.
void InteractableObjects::Awake() {
  startPosition = object()->position();
  startRotation = object()->rotation();
  startScale = object()->localScale();
}

void InteractableObjects::OnEnable() { objectLayer = 0; }

void InteractableObjects::OnHoverItem() {
  Hud* ui = Hud::instance.get();
  if (!ui) return;
  // Objects tagged Indicator get the action button but no name on screen.
  if (!object()->CompareTag("Indicator")) ui->DisplayHoverObjectName(object()->name(), true);
  ui->ShowActionHandBtn(0);
}

// The argument is ignored: the text shown is the gameObjectName field, whatever the tag.
void InteractableObjects::OnHoverItem(const std::string& /*name*/) {
  Hud* ui = Hud::instance.get();
  if (!ui) return;
  ui->DisplayHoverObjectName(gameObjectName, true);
  ui->ShowActionHandBtn(0);
}

void InteractableObjects::SetOwnCollidersEnabled(bool enabled) {
  for (platform::Collider* collider : object()->GetComponents<platform::Collider>()) collider->SetEnabled(enabled);
}

void InteractableObjects::SetKinematic(bool kinematic) {
  if (auto* body = object()->GetComponent<platform::RigidBody>()) body->isKinematic = kinematic;
}

void InteractableObjects::SetObjectToCam() {
  platform::SceneObject* self = object();
  GameController* controller = GameController::instance.get();

  self->SetActive(true);
  // Must be read before SetParent below, which would make this the camera holder.
  pickedObjParent = self->parent();
  if (controller && controller->cameraChild)
    self->SetParent(controller->cameraChild.get(), true);
  else
    platform::log::Warn(self->name() + ": no camera holder (GameController.cameraChild) to carry it in");

  // A carried item must neither bump into things nor fall, so its colliders go off and its body
  // turns kinematic. ThrowPickedObject and PlaceItem switch the colliders on again.
  SetOwnCollidersEnabled(false);
  SetKinematic(true);

  // Pose relative to the parent: Glide applies it as a local position and rotation while picking,
  // so the item keeps up with a moving camera.
  targetPosition = pickedPosition;
  targetRotation = platform::QuatFromEulerDegrees(pickedAngle);
  targetScale = glm::vec3(1.0f) * camChildScale;
  itemCondition = ItemState::picking;

  ShowActionButton();
  // Glide opens this again when the item has arrived.
  if (controller) controller->CanPickItem(false);
  if (PlayerIntraction* ray = PlayerIntraction::instance.get()) {
    ray->CurrentInteractableObject();
    ray->pickedObjectParent = pickedObjParent;
    ray->currentPickedItem = self;
  }
  if (Hud::instance) Hud::instance->DisplayHoverObjectName("", false);
  ShowInventoryButton(false);
  PlayObjectSound(pickObjectSound);
}

void InteractableObjects::ThrowPickedObject() {
  if (!isPickableItem) return;
  platform::SceneObject* self = object();

  SetOwnCollidersEnabled(true);
  // Has to come before AddForce, since a kinematic body does not respond to forces.
  SetKinematic(false);
  for (const auto& slot : indicator)
    if (slot) slot->SetActive(false);
  if (auto* body = self->GetComponent<platform::RigidBody>()) {
    // Along the body's facing only: the throw has no upward part.
    if (platform::FirstPersonController* character = platform::FirstPersonController::instance())
      body->AddForce(character->object()->forward() * kThrowForce * throwForceMul, platform::ForceMode::Force);
  }
  // SetOwnCollidersEnabled asks only this object for its colliders, so those of the children are
  // switched on here.
  for (const auto& child : self->children())
    if (auto* collider = child->GetComponent<platform::Collider>()) collider->SetEnabled(true);

  // Undoes the size used in the hands: with camChildScale 0.5 and normalScale 1, the item grows
  // from 0.5 back to 1 during the throwing glide.
  targetScale = glm::vec3(1.0f) * normalScale;
  GameController* controller = GameController::instance.get();
  if (controller) controller->UpdateCurrentPickedItem(nullptr);
  ShowActionButton();
  itemCondition = ItemState::throwing;
  if (controller) controller->CanPickItem(true);

  self->SetParent(nullptr, true);
  pickedObjParent.reset();
  ShowInventoryButton(true);
  PlayObjectSound(throwObjectSound);
}

void InteractableObjects::PlaceItem() {
  // Comes before the checks, so it happens even when the placement is turned down.
  if (PlayerInventory::instance) PlayerInventory::instance->activeToolId = 0;
  if (!isPickableItem) return;
  // A slot that is not in this item's list cannot take it: the item stays in the hands rather
  // than being dropped where it is.
  const bool slotKnown = currentIndicator >= 0 && currentIndicator < static_cast<int>(indicator.size()) &&
                         indicator[static_cast<std::size_t>(currentIndicator)];
  // With three slots the valid indexes are 0 to 2; 3, -1 or an entry whose object is gone ends
  // here. Nothing about the item has changed yet, so it is still held and can be placed or thrown
  // later.
  if (!slotKnown) {
    platform::log::Warn(object()->name() + ": slot " + std::to_string(currentIndicator) +
                        " is not among its placement slots; it stays in the hands");
    return;
  }

  SetKinematic(true);
  SetOwnCollidersEnabled(true);

  GameController* controller = GameController::instance.get();
  platform::SceneObject* held = controller ? controller->GetCurrentPickedItem() : nullptr;
  // With no recorded item, or no controller, this object itself is placed.
  if (!held) held = object();
  if (controller && controller->placeableItem) held->SetParent(controller->placeableItem.get(), true);
  InteractableObjects* placed = held->GetComponent<InteractableObjects>();
  if (!placed) placed = this;
  // The slot comes from this component's list, while the glide runs on the component of the held
  // object.
  placed->OnItemRightPlaced(indicator[static_cast<std::size_t>(currentIndicator)].get());

  if (controller) {
    controller->UpdateCurrentPickedItem(nullptr);
    // Open again once the placing glide has ended.
    controller->CanPickItem(false);
  }
  // The hands count as empty at once, although the item is still gliding to its slot.
  if (PlayerController* player = PlayerController::instance.get()) {
    player->currentItemData.reset();
    player->playerState = PlayerState::EmptyHand;
  }
  ShowInventoryButton(true);
  PlayObjectSound(placeObjectSound);
}

// Copies the slot's pose once, so the glide does not follow a slot that moves afterwards. A null
// slot leaves the item as it was.
void InteractableObjects::OnItemRightPlaced(platform::SceneObject* slot) {
  if (!slot) return;
  isPlacedRight = true;
  targetPosition = slot->position();
  targetRotation = slot->rotation();
  targetScale = slot->lossyScale();
  itemCondition = ItemState::placing;
}

// Each frame blends from the current pose, not from the starting one, so the steps build on each
// other. For furniture at 60 frames per second progress grows by 16/60: the blend factors are 0,
// 0.27, 0.53 and 0.8, after which progress is 1.07 and the glide ends. About 7 percent of the way
// is then left, which the final assignment closes.
void InteractableObjects::Glide() {
  float rate = 0.0f;
  switch (itemCondition) {
    case ItemState::picking: rate = object()->GetComponent<Furniture>() ? kFurniturePickRate : kPickRate; break;
    case ItemState::placing: rate = kPlaceRate; break;
    case ItemState::throwing: rate = kThrowRate; break;
    case ItemState::ready:
    case ItemState::inventoryItem: return;
  }
  platform::SceneObject* self = object();
  const float t = std::clamp(lerpTransition, 0.0f, 1.0f);
  switch (itemCondition) {
    case ItemState::picking:
      self->SetLocalPosition(glm::mix(self->localPosition(), targetPosition, t));
      self->SetLocalRotation(glm::slerp(self->localRotation(), targetRotation, t));
      break;
    // The target is the slot's world pose, so world space is used here, whatever the item's parent
    // is.
    case ItemState::placing:
      self->SetPositionAndRotation(glm::mix(self->position(), targetPosition, t),
                                   glm::slerp(self->rotation(), targetRotation, t));
      break;
    // A throw blends only the scale; position and rotation are left to physics.
    default: break;
  }
  self->SetLocalScale(glm::mix(self->localScale(), targetScale, t));

  lerpTransition += rate * world().deltaTime();
  if (lerpTransition <= 1.0f) return;
  // Kept because itemCondition is reset before the code below chooses which pose to set exactly.
  const ItemState ended = itemCondition;
  itemCondition = ItemState::ready;
  if (GameController::instance) GameController::instance->CanPickItem(true);
  if (ended == ItemState::picking) {
    self->SetLocalPosition(targetPosition);
    self->SetLocalRotation(targetRotation);
  } else if (ended == ItemState::placing) {
    self->SetPositionAndRotation(targetPosition, targetRotation);
  }
  self->SetLocalScale(targetScale);
  // The next glide has to start from zero progress.
  lerpTransition = 0.0f;
}

}  // namespace game
