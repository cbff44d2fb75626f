#pragma once

#include <cstdint>
#include <span>

#include <glm/gtc/quaternion.hpp>

#include "platform/scene/object.h"
#include "player/interactable_objects.h"

namespace game {

enum class BowlState : std::int32_t { Empty = 0, FilledWithFries = 1 };

class Bowl : public InteractableObjects {
 public:
  static inline platform::ObjectRef<Bowl> bowl;

  BowlState currentState = BowlState::Empty;
  glm::quat childRotation{1.0f, 0.0f, 0.0f, 0.0f};
  platform::ObjectRef<platform::SceneObject> bowlPosition;  // authored: start place

  void Awake() override;
  void OnEnable() override;
  void OnIntract() override;

  void PickUp() {}
  void PlaceIntoFrier();
  void ResetPosition();
  // Unlike the food items, every slot is cleared and hidden, occupied or not.
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);

 private:
  bool firstEnabled_ = false;
};

}  // namespace game
