#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

// The base of everything the interaction ray can target: things picked up, carried, thrown and
// put down, things used in place and placement slots. It holds the hover and interact hooks and
// the carrying mechanics, with the glide that moves an object into the hands, onto a slot or back
// to its normal size after a throw.
class InteractableObjects : public platform::Component {
 public:
  enum class ItemState { picking = 0, placing = 1, throwing = 2, ready = 3, inventoryItem = 4 };

  // Glide rates, in progress per second: a glide lasts about 1 / rate seconds.
  static constexpr float kPickRate = 2.0f;
  static constexpr float kFurniturePickRate = 16.0f;
  static constexpr float kPlaceRate = 2.0f;
  static constexpr float kThrowRate = 50.0f;
  // The throw pushes along the body's facing with this force (times throwForceMul).
  static constexpr float kThrowForce = 100.0f;

  bool isPickableItem = true;
  bool isInteractableItem = false;
  bool isUseableItem = false;
  std::string gameObjectName;
  platform::ObjectRef<platform::SceneObject> pickedObjParent;
  float camChildScale = 1.0f;
  float normalScale = 1.0f;
  glm::vec3 pickedAngle{0.0f};
  glm::vec3 pickedPosition{0.0f};
  float throwForceMul = 1.0f;
  std::vector<platform::ObjectRef<platform::SceneObject>> indicator;
  bool isPlacedRight = false;
  int currentIndicator = 0;
  int objectLayer = 0;
  glm::vec3 startPosition{0.0f};
  glm::quat startRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 startScale{1.0f};
  glm::vec3 targetPosition{0.0f};
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 targetScale{1.0f};
  platform::AudioClipRef pickObjectSound;
  platform::AudioClipRef placeObjectSound;
  platform::AudioClipRef throwObjectSound;
  ItemState itemCondition = ItemState::ready;

  void Awake() override;
  void OnEnable() override;
  // The glide. A subclass with a frame tick of its own calls it when it wants the glide.
  void Update() override { Glide(); }

  // The overridable operations, in their order.
  virtual void OnHoverItem();
  virtual void OnIntract() {}
  virtual void OnHoverItem(const std::string& name);
  virtual void PlaceItem();

  // Pick up into the hands. The caller records the held item with the gameplay controller first.
  void SetObjectToCam();
  void ThrowPickedObject();
  void OnItemRightPlaced(platform::SceneObject* slot);

  float lerpProgress() const { return lerpTransition; }

 protected:
  void Glide();

 private:
  void SetOwnCollidersEnabled(bool enabled);
  void SetKinematic(bool kinematic);

  float lerpTransition = 0.0f;
};

using ItemState = InteractableObjects::ItemState;

}  // namespace game
