#include "customers/door_open.h"

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/hud.h"
#include "core/sound_controller.h"
#include "customers/customer_manager.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace game {
namespace {

constexpr float kSoundAtProgress = 0.1f;
// Touching counts, as it does for the physics world's overlaps.
constexpr float kTouching = 0.001f;

// Whether a capsule reaches into a sphere: the capsule's axis comes within the two radii of the
// centre. The capsule is sized and placed as the physics world builds it from its object's scale.
bool CapsuleReaches(const platform::CapsuleCollider& capsule, const glm::vec3& centre, float radius) {
  const platform::SceneObject& o = *capsule.object();
  const platform::ShapeDesc d = capsule.shape();
  const glm::vec3 sc = glm::abs(o.lossyScale());
  const int a = d.axis;
  const float across = a == 0 ? std::max(sc.y, sc.z) : a == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
  const float r = std::max(1e-4f, d.radius * across);
  const float half = std::max(0.0f, d.height * sc[a] - 2.0f * r) * 0.5f;
  const glm::quat rotation = o.rotation();
  const glm::vec3 middle = o.position() + rotation * (d.center * sc);
  glm::vec3 along(0.0f);
  along[a] = 1.0f;
  along = rotation * along;
  const float t = std::clamp(glm::dot(centre - middle, along), -half, half);
  return glm::distance(centre, middle + along * t) <= radius + r + kTouching;
}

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

// Customers are the capsules tagged for them (each customer carries one for this check): the door
// measures its distance to those instead of asking the physics world about everything near it.
void DoorOpen::CheckForCustomers() {
  const glm::vec3 centre = object()->position();
  const auto capsules = world().FindObjectsOfType<platform::CapsuleCollider>();
  const bool customerNear = std::any_of(capsules.begin(), capsules.end(), [&](const platform::CapsuleCollider* c) {
    return c->object()->CompareTag(customerTag) && CapsuleReaches(*c, centre, detectionRadius);
  });
  if (customerNear) {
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
