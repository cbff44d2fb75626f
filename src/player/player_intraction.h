#pragma once

#include <string>

#include <glm/glm.hpp>

#include "core/player_hands.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

class InteractableObjects;

// The player's look turned into interaction: every frame a ray from the view finds the one
// interactable object in front of the player, which then describes itself on the HUD; the action
// button interacts with that object, or throws the held item when nothing is targeted.
class PlayerIntraction : public InteractionRay {
 public:
  static inline platform::ObjectRef<PlayerIntraction> instance;

  float envInteractionDistance = 3.0f;
  platform::LayerMask interactionLayers = platform::LayerBit(0);
  platform::ObjectRef<InteractableObjects> currentInteractingObj;
  std::string _InteractingObjectName;
  platform::ObjectRef<platform::SceneObject> pickedObjectParent;
  glm::vec3 hitPosition{0.0f};
  bool isRayCastHit = false;
  bool gameStarted = false;

  void Awake() override;
  void Update() override { InteractWithEnv(); }

  void InteractWithEnv();
  void OnInteract();
  void CurrentInteractableObject() { currentInteractingObj.reset(); }
  bool isAlreadyIntreact() const { return static_cast<bool>(currentInteractingObj); }
  bool isTagIndicator() const;
  void StartGame(bool started) { gameStarted = started; }
};

// The hands let go of what they carry: nothing is targeted or held any more and a new pick-up
// may start (after an item is laid on its slot, or sold back from the hands).
void ReleaseHands();

}  // namespace game
