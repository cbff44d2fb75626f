#pragma once

#include <cstdint>

#include "platform/audio/audio_source.h"
#include "platform/looks/material.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "player/interactable_objects.h"

namespace game {

enum class StoveState : std::int32_t { StoveON = 0, StoveOFF = 1 };

// Cooks patties and warms bun halves, each for cookingTime. Switched on by the first touch, for
// good.
class Stove : public InteractableObjects {
 public:
  static inline platform::ObjectRef<Stove> instance;

  float cookingTime = 8.0f;  // authored
  StoveState stoveState = StoveState::StoveOFF;
  platform::ObjectRef<platform::SceneObject> smokeParticalSystem;
  platform::MaterialRef stoveBurnColor;             // authored
  platform::ObjectRef<platform::AudioSource> stoveSound;  // authored

  void Awake() override;
  void OnEnable() override;
  // The glide, and the burning sound kept going while the stove is on.
  void Update() override;
  void OnIntract() override;

  void StartBeefCooking();
  void StartBurgerWarm();
  platform::Routine CookingBeef();
  platform::Routine WarmBurgerBun();

 private:
  bool firstEnabled_ = false;
};

}  // namespace game
