#pragma once

#include <span>

#include "platform/scene/object.h"
#include "player/interactable_objects.h"

namespace game {

// A cheese slice, straight from the shelf onto the burger.
class Cheese : public InteractableObjects {
 public:
  bool isCookedbeef = false;  // authored: take the plate's cheese slot as first slot when enabled
  int ItemId = 6;
  bool isShelfItem = false;  // authored

  void OnEnable() override;
  void OnIntract() override;
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);

 private:
  bool firstEnabled_ = false;
};

}  // namespace game
