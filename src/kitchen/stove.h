#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "kitchen/cutting_object.h"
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
  void OnIntract() override;

  void StartBeefCooking();
  void StartBurgerWarm();
  platform::Routine CookingBeef();
  platform::Routine WarmBurgerBun();

 private:
  bool firstEnabled_ = false;
};

// The patty, raw or cooked (a template flag).
class Beef : public CuttingObject {
 public:
  bool isCookedbeef = false;  // template flag
  int ItemId = 5;
  bool isShelfItem = false;  // authored

  void OnEnable() override;
  void OnIntract() override;
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);
  void ResetUnCookedBeefIndicator();

 private:
  bool firstEnabled_ = false;
};

// The bun in its three forms: whole, cut into halves, warm halves.
class Burger : public CuttingObject {
 public:
  bool isBurgerBunWarm = false;
  int ItemId = 1;
  bool isShelfItem = false;  // authored
  bool placeOnStove = false;
  bool isBurgerIntoPieces = false;  // template flag
  glm::vec3 warmBrugerPosition{0.0f};
  glm::quat warmBurgerRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void OnEnable() override;
  void OnIntract() override;
  void OnCuttingObject() override;
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);
  void ResetIndicatorCuttingBoard();
  void ResetStoveIndicator();
  void ResetPosition();

 private:
  bool firstEnabled_ = false;
};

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
