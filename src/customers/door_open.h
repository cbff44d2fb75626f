#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "player/interactable_objects.h"

namespace game {

// The entrance door. While the restaurant is open it swings open by itself when a customer comes
// near and closes again when none is left nearby; the player can open and close it with a tap
// unless it is locked. A swing always turns the short way, and a new swing starts from where
// the running one has got to.
class DoorOpen : public InteractableObjects {
 public:
  bool isOpen = false;  // where the door is heading
  bool isLock = false;  // authored
  float doorOpenAngle = 90.0f;   // authored, local yaw in degrees
  float doorCloseAngle = 0.0f;   // authored
  float smooth = 2.0f;           // authored: swing progress per second
  glm::vec3 initialDoorAngle{0.0f};
  std::string interactName;
  platform::AudioClipRef doorSound;  // authored
  bool isDoorOpen = false;
  float detectionRadius = 3.0f;
  std::string customerTag = "Customer";

  DoorOpen() {
    itemCondition = ItemState::ready;
    throwForceMul = 1.0f;
  }

  void Start() override;
  void Update() override;
  void OnIntract() override;

  void CheckForCustomers();
  void OpenDoor();
  void CloseDoor();
  platform::Routine AnimateDoor(float targetAngle);

  // The shortest signed turn from one yaw to another, in (-180, 180].
  static float ShortestTurn(float from, float to);

 private:
  void Swing(float targetAngle);
  std::optional<platform::RoutineId> swing_;
};
}  // namespace game
