/*
 * Runs the tool in the player's hands and takes in bought items. PointerDown applies the tool,
 * plays its sound and, for the water shower, finds and starts the spray; FixedUpdate keeps aiming
 * that spray while it plays, and PointerUp or a tool change stops it. SetCurrentItem routes a
 * purchase by category, and furniture and kitchen equipment end up as a spawned object under the
 * camera. playerState picks the path in most of these steps, so a tool has to be let go while its
 * own state is still set.
 */
#include "player/player_controller.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "core/game_controller.h"
#include "core/hud.h"
#include "core/kitchen_inventory.h"
#include "core/sound_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/input/first_person_controller.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/particle_system.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"
#include "player/interactable_objects.h"
#include "player/player_inventory.h"

namespace game {
namespace {

// The states whose sound PointerUp stops directly. The water shower is left out because StopSpray
// silences it together with its particles.
bool IsPaintTool(PlayerState state) {
  return state == PlayerState::WallBrush || state == PlayerState::FloorHammer || state == PlayerState::CeilingBrushRod;
}

// Gives null both for an unset spray and for an object without a particle system, so callers need
// a single check.
platform::ParticleSystem* SprayOf(const platform::ObjectRef<platform::SceneObject>& spray) {
  return spray ? spray->GetComponent<platform::ParticleSystem>() : nullptr;
}

}  // namespace

// The base-class reference is set only after a successful claim, so code that knows just
// PlayerHands reaches the same object as PlayerController::instance.
void PlayerController::Awake() {
  if (platform::ClaimSingleInstance(this, instance)) PlayerHands::instance = this;
}

void PlayerController::FixedUpdate() {
  if (isSpraying()) AimSpray();
}

// Works in two stages: a ray from the eye finds the point under the crosshair, then the launch
// direction from the nozzle is solved so that gravity brings the water to that point. An early
// return leaves the spray's rotation as it was.
void PlayerController::AimSpray() {
  platform::SceneObject* spray = particalSystem.get();
  const platform::ParticleSystem* particles = SprayOf(particalSystem);
  const platform::FirstPersonController* body = platform::FirstPersonController::instance();
  const platform::SceneObject* view = body ? body->viewObject.get() : nullptr;
  // startSpeed divides the distance in the flight time below, so zero or less has to leave here.
  if (!particles || !view || particles->startSpeed <= 0.0f) return;
  const glm::vec3 look = view->forward();
  if (glm::length(look) < 1e-5f) return;
  const glm::vec3 eye = view->position();
  const glm::vec3 along = glm::normalize(look);

  // What the water would strike: the spray's own colliders and those of the hands and the player
  // holding it are not in the way.
  platform::PhysicsWorld& physics = platform::PhysicsWorld::Of(world());
  // Holds the spray and its chain of parents; a collider is skipped only if it sits on one of
  // these objects. The filter's lambda refers to this vector, so it must live until the raycast is
  // done.
  std::vector<const platform::SceneObject*> holders;
  for (const platform::SceneObject* o = spray; o; o = o->parent()) holders.push_back(o);
  platform::QueryFilter filter;
  filter.mask = particles->collisionMask;
  filter.triggers = platform::TriggerHits::Ignore;
  filter.skip = [&holders](const platform::Collider& c) {
    return std::find(holders.begin(), holders.end(), c.object()) != holders.end();
  };
  // Speed times lifetime is how far a particle gets before it disappears: speed 8 and lifetime 0.5
  // reach 4, while speed 2 and lifetime 0.1 give 0.2, which is raised to 0.5.
  const float reach = std::max(kMinAimDistance, particles->startSpeed * particles->startLifetime);
  const auto hit = physics.Raycast(eye, along, reach, filter);
  // A surface closer than the minimum does not pull the target up to the eye: a hit at 0.2 still
  // aims 0.5 ahead along the view.
  const glm::vec3 target = eye + along * std::max(kMinAimDistance, hit ? hit->distance : reach);

  // Launched at startSpeed along d, the water is at from + d * speed * t + g * t² / 2 after t: the
  // flight time and the direction settle in a few rounds.
  const glm::vec3 from = spray->position();
  const glm::vec3 g = physics.gravity() * particles->gravityModifier;
  // The straight line is the first guess. With the target 4 ahead, speed 8 and gravity 10
  // downward, round one takes t = 0.5 and a drop of 1.25, so the aim rises by 1.25; the longer
  // path then gives t of about 0.524 and a drop of about 1.37, and later rounds change less and
  // less.
  glm::vec3 launch = target - from;
  for (int round = 0; round < 4; ++round) {
    const float t = glm::length(launch) / particles->startSpeed;
    launch = target - from - 0.5f * g * t * t;
  }
  if (glm::length(launch) < 1e-5f) return;
  const glm::vec3 facing = glm::normalize(spray->forward());
  // The quaternion built from two directions is the shortest turn from the present facing to the
  // launch direction, applied on top of the rotation the spray already has. Normalizing the
  // product keeps rounding errors from piling up over many physics steps.
  spray->SetRotation(glm::normalize(glm::quat(facing, glm::normalize(launch)) * spray->rotation()));
}

// The item is stored before the switch because SpawnSelectedItem reads currentItemData and takes
// no argument. It replaces the previous item for every category, groceries included.
void PlayerController::SetCurrentItem(const ItemData& item) {
  currentItemData = item;
  switch (item.mainCatID) {
    case CategoryName::Grocery:
      // The store's own purchase flow stocks groceries itself and does not come here.
      if (KitchenInventory* kitchen = KitchenInventory::kitchenInventory.get())
        kitchen->AddItemToInventory(item.itemID, 1);
      break;
    case CategoryName::RestaurantPaint:
      // The finish waits in currentItemData until a surface takes it.
      break;
    case CategoryName::Furniture:
    case CategoryName::KitchenEquipment:
      playerState = PlayerState::EmptyHand;
      if (Hud::instance) Hud::instance->ShowPlayerInventoryBtn(false);
      SpawnSelectedItem();
      break;
  }
}

// Needs a stored item with a template and a camera holder to hang it under; otherwise it warns and
// the hands stay as they are.
void PlayerController::SpawnSelectedItem() {
  GameController* controller = GameController::instance.get();
  if (!currentItemData || !currentItemData->itemPrefab || !controller || !controller->cameraChild) {
    platform::log::Warn("cannot put the bought item in the hands: " +
                        std::string(!currentItemData || !currentItemData->itemPrefab ? "it has no template"
                                                                                     : "there is no camera holder"));
    return;
  }
  platform::SceneObject* spawned = world().Instantiate(currentItemData->itemPrefab.get(), controller->cameraChild.get());
  auto* interactable = spawned ? spawned->GetComponent<InteractableObjects>() : nullptr;
  if (!interactable) {
    platform::log::Warn(currentItemData->itemName + ": its template has no InteractableObjects; it cannot be carried");
    // Without this the rejected object would stay under the camera with nothing keeping track of
    // it.
    if (spawned) platform::Destroy(spawned);
    return;
  }
  // From here on the item is known to be carriable, so the controller and the active restaurant do
  // not hear of an item that failed to spawn.
  interactable->SetObjectToCam();
  controller->UpdateCurrentPickedItem(spawned);
  if (controller->activeRestaurant) controller->activeRestaurant->OnSelectItem(*currentItemData);
}

// PointerUp and StopSpray both act on the outgoing tool, so they run before playerState is
// replaced. Asking for the current state changes nothing, not even the pose.
void PlayerController::DoPlayerHandStateChange(PlayerState state) {
  if (state == playerState) return;
  // A tool put away while the use control is held lets go of it first, as the player's release
  // would: nothing keeps working or sounding, and the control is not left down (the release that
  // follows reaches a binding that the new tool may have switched off).
  platform::FirstPersonController* held = platform::FirstPersonController::instance();
  if (held && held->isButtonDown) PointerUp();
  // A spray left running by a tool switch would never stop: the release only stops it while the
  // water shower is in hand.
  if (playerState == PlayerState::waterShower) StopSpray();
  playerState = state;
  // The tool table is indexed by hand state. A state without an entry keeps the previous pose, yet
  // the body is still told the new state's name.
  const InventoryItem* tool = PlayerInventory::instance ? PlayerInventory::instance->ToolRecord(state) : nullptr;
  if (tool && plHandStateParentRef) {
    plHandStateParentRef->SetLocalPosition(tool->handPosition);
    plHandStateParentRef->SetLocalEulerAngles(tool->handRotation);
    plHandStateParentRef->SetLocalScale(tool->handScale);
  }
  if (platform::FirstPersonController* body = platform::FirstPersonController::instance())
    body->OnUpdateTool(std::string(PlayerStateName(state)));
}

// The sound comes from the tool record of playerState, but the spray comes from the live record of
// activeToolId, so both have to stand for the water shower when the spray is to start.
void PlayerController::PointerDown() {
  platform::FirstPersonController* body = platform::FirstPersonController::instance();
  if (body) {
    body->isButtonDown = true;
    body->ApplyTool();
  }
  PlayerInventory* inventory = PlayerInventory::instance.get();
  const InventoryItem* tool = inventory ? inventory->ToolRecord(playerState) : nullptr;
  if (tool && tool->toolSound && SoundController::instance) SoundController::instance->OnToolSoundPlay(tool->toolSound);
  if (playerState != PlayerState::waterShower || !inventory) return;

  const ItemDynamicProps* live = inventory->LiveRecord(inventory->activeToolId);
  platform::SceneObject* model = live ? live->itemRef.get() : nullptr;
  platform::SceneObject* nozzle = model && model->childCount() > 0 ? model->GetChild(0) : nullptr;
  platform::SceneObject* spray = nozzle && nozzle->childCount() > 0 ? nozzle->GetChild(0) : nullptr;
  // Assigned even when nothing was found, so that a spray from an earlier press is not started
  // again.
  particalSystem = spray;
  if (platform::ParticleSystem* particles = SprayOf(particalSystem)) {
    // Aimed before it starts, so the first water does not leave in an old direction until the next
    // physics step.
    AimSpray();
    particles->Play();
  } else {
    platform::log::Warn("the water shower has no spray (a particle system at its model's child 0 / child 0)");
  }
}

// Also called by DoPlayerHandStateChange while the old state is still set. The sound of a tool
// that is neither the shower nor a paint tool is not cut here.
void PlayerController::PointerUp() {
  if (platform::FirstPersonController* body = platform::FirstPersonController::instance()) {
    body->isButtonDown = false;
    body->ApplyTool();
  }
  if (playerState == PlayerState::waterShower) {
    StopSpray();
  } else if (IsPaintTool(playerState)) {
    // A paint tool sounds while it is worked.
    if (SoundController::instance && SoundController::instance->toolSound) SoundController::instance->toolSound->Stop();
  }
}

void PlayerController::StopSpray() {
  if (platform::ParticleSystem* particles = SprayOf(particalSystem)) particles->Stop();
  if (SoundController::instance && SoundController::instance->toolSound) SoundController::instance->toolSound->Stop();
}

// Asks the particle system instead of keeping a flag, so aiming also ends when the effect stops
// playing by itself.
bool PlayerController::isSpraying() const {
  const platform::ParticleSystem* particles = SprayOf(particalSystem);
  return particles && particles->isPlaying();
}

// The children of plHandStateParentRef must stand in the order of the PlayerState values, since
// the state is used as the child index; a state beyond the last child shows nothing. The old child
// is hidden first, so passing the current state leaves its child visible.
void PlayerController::OnUpdatePlayerTool(PlayerState state) {
  if (plHandStateParentRef) {
    const int from = static_cast<int>(playerState);
    const int to = static_cast<int>(state);
    if (from < plHandStateParentRef->childCount()) plHandStateParentRef->GetChild(from)->SetActive(false);
    if (to < plHandStateParentRef->childCount()) plHandStateParentRef->GetChild(to)->SetActive(true);
  }
  playerState = state;
}

}  // namespace game
