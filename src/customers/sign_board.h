#pragma once

#include "platform/scene/object.h"
#include "player/interactable_objects.h"

namespace platform {
class Animator;
}

namespace game {

// The sign board at the entrance, where the player opens the restaurant for the day once the
// renovation and furnishing tasks are done. Its sign (child 1) swings on its hooks while the
// diner is open; in Career it hangs still again from the moment a day is closed.
class SignBoard : public InteractableObjects {
 public:
  static inline platform::ObjectRef<SignBoard> instance;
  bool isRestaurantOpen = false;

  void Awake() override;
  void OnHoverItem() override;
  void OnIntract() override;
  void RestaurantOpen();
  // Starts the sign's swing, or stops it at its rest pose.
  void SetSignSwinging(bool swinging);
  // The sign's animator, if the board has one.
  platform::Animator* SignAnimator();
};

}  // namespace game
