#pragma once

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "player/interactable_objects.h"

namespace game {

// The fryer basket: fries the portion the bowl pours in and pours it onto the fries plate.
class Basket : public InteractableObjects {
 public:
  static inline platform::ObjectRef<Basket> basket;

  bool filledWithFries = false;
  float fryingTime = 5.0f;
  glm::vec3 childLoaclScale{1.0f};
  platform::ObjectRef<platform::AudioSource> fryerSound;  // authored

  void Awake() override;
  void Start() override;
  // The glide, and the frying sound kept going while the fries fry.
  void Update() override;
  void OnIntract() override;

  void StartCooking();
  platform::Routine FryFries();
  void ProcessingBasket();
  // The pouring routine.
  platform::Routine cuttingAnimation();
  void ResetPosition();
  bool isFrying() const;

 private:
  double fryingUntil_ = 0.0;
};

}  // namespace game
