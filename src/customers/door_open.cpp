/*
 * Swings the door from two inputs, tagged customers nearby and the player's tap. Both set isOpen
 * as the goal and pass through Swing, which keeps a single AnimateDoor routine running. isOpen
 * flips as a swing begins, while isDoorOpen and the label follow only when it finishes.
 */
#include "customers/door_open.h"

#include <algorithm>
#include <cmath>

#include "core/hud.h"
#include "core/sound_controller.h"
#include "customers/customer_manager.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace game {
namespace {

// A fraction of the swing, not seconds: with smooth at 2 a full swing takes half a second, so the
// sound comes about 0.05 seconds in.
constexpr float kSoundAtProgress = 0.1f;

}  // namespace

void DoorOpen::Start() {
  interactName = "DOOR";
  // Each swing reuses this x and z, so only the yaw changes.
  initialDoorAngle = object()->localEulerAngles();
  // Only a stored value of 1 lifts the lock; any other leaves the authored setting.
  if (platform::storage::Settings::Shared().GetInt("Tutorial", 0) == 1) isLock = false;
}

void DoorOpen::Update() {
  Glide();
  // While the restaurant is closed the door keeps still unless the player moves it.
  if (CustomerManager::instance && CustomerManager::instance->canSpawnCustomers) CheckForCustomers();
}

void DoorOpen::CheckForCustomers() {
  const auto nearby = platform::PhysicsWorld::Of(world()).OverlapSphere(object()->position(), detectionRadius,
                                                                          platform::kAllLayers);
  const bool customerNear = std::any_of(nearby.begin(), nearby.end(), [&](const platform::Collider* c) {
    // The tag is read from the collider's own object, so a tag on its parent alone does not count.
    return c && c->object() && c->object()->CompareTag(customerTag);
  });
  if (customerNear) {
    // Testing the goal first keeps the swing from being restarted on every frame a customer stays
    // near.
    if (!isOpen) OpenDoor();
    return;
  }
  if (isOpen) CloseDoor();
}

void DoorOpen::OpenDoor() {
  isOpen = true;
  Swing(doorOpenAngle);
}

void DoorOpen::CloseDoor() {
  isOpen = false;
  Swing(doorCloseAngle);
}

void DoorOpen::OnIntract() {
  // The lock holds back only the tap; OpenDoor does not consult it.
  if (isLock) {
    if (Hud::instance) Hud::instance->DisplayHoverObjectName("Locked", true);
    return;
  }
  isOpen = !isOpen;
  Swing(isOpen ? doorOpenAngle : doorCloseAngle);
}

void DoorOpen::Swing(float targetAngle) {
  // The running swing is stopped first, or two routines would write different angles to the same
  // door.
  if (swing_) StopRoutine(*swing_);
  swing_.reset();
  const platform::RoutineId id = StartRoutine(AnimateDoor(targetAngle));
  swing_ = id;
}

float DoorOpen::ShortestTurn(float from, float to) {
  float d = to - from;
  // Brings the difference into one turn: from 350 to 90 gives -260, then 100, so the door crosses
  // zero. From 0 to 270 stays 270 and becomes -90 below.
  d -= 360.0f * std::floor(d / 360.0f);
  d = std::clamp(d, 0.0f, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

platform::Routine DoorOpen::AnimateDoor(float targetAngle) {
  const float start = object()->localEulerAngles().y;
  const float turn = ShortestTurn(start, targetAngle);
  float t = 0.0f;
  bool soundPlayed = false;
  do {
    t += world().deltaTime() * smooth;
    // A long frame can push t past 1; the clamp stops the door at its target.
    object()->SetLocalEulerAngles(
        glm::vec3(initialDoorAngle.x, start + turn * std::clamp(t, 0.0f, 1.0f), initialDoorAngle.z));
    if (!soundPlayed && t >= kSoundAtProgress) {
      soundPlayed = true;
      if (SoundController::instance && SoundController::instance->isMusicOn)
        SoundController::instance->OnPlayInteractionSound(doorSound);
    }
    co_await platform::NextFrame{};
  } while (t < 1.0f);
  // Writes the target itself, since start plus turn may be the same direction a full turn away,
  // such as 450 for 90.
  object()->SetLocalEulerAngles(glm::vec3(initialDoorAngle.x, targetAngle, initialDoorAngle.z));
  // The label names what the next tap will do, not the present state.
  interactName = isOpen ? "CLOSE" : "OPEN";
  isDoorOpen = isOpen;
  swing_.reset();
}

}  // namespace game
