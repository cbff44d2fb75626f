#pragma once

#include "platform/scene/object.h"
#include "player/interactable_objects.h"

namespace game {

// The sign board at the entrance, where the player opens the restaurant for the day once the
// renovation and furnishing tasks are done.
class SignBoard : public InteractableObjects {
 public:
  static inline platform::ObjectRef<SignBoard> instance;
  bool isRestaurantOpen = false;

  void Awake() override;
  void OnHoverItem() override;
  void OnIntract() override;
  void RestaurantOpen();
};

}  // namespace game
