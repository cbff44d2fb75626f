#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "kitchen/cutting_object.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "player/interactable_objects.h"

namespace game {

class Potato : public CuttingObject {
 public:
  int ItemId = 2;
  bool isShelfItem = false;  // authored
  bool potatoCutIntoFries = false;

  void OnIntract() override;
  void OnCuttingObject() override;
  // Queues the peeled potato for the cutting machine.
  void AdditemCuttingBoard();
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);
};

class Peeler : public InteractableObjects {
 public:
  static inline platform::ObjectRef<Peeler> instacne;

  platform::ObjectRef<platform::SceneObject> potato;
  bool isPtatoPeeled = false;
  platform::ObjectRef<platform::SceneObject> peeler;  // home marker
  platform::ObjectRef<platform::AudioSource> peelerSound;

  void Awake() override;
  void OnEnable() override;
  void OnIntract() override;

  void ProcessingPeeler();
  // The peeling routine.
  platform::Routine cuttingAnimation();
  void ResetPosition();

 private:
  bool firstEnabled_ = false;
};

// The cut fries, on their way from the board into the bowl.
class Fries : public CuttingObject {
 public:
  void OnEnable() override;
  void OnIntract() override;
  void ResetIndicatorCuttingBoard();

 private:
  bool firstEnabled_ = false;
};

enum class FryerState : std::int32_t { FryerON = 0, FryerOFF = 1 };

class Fryer : public InteractableObjects {
 public:
  static inline platform::ObjectRef<Fryer> instance;

  FryerState fryeState = FryerState::FryerOFF;
  platform::ObjectRef<platform::SceneObject> smokeParticalSystem;  // authored
  platform::ObjectRef<platform::SceneObject> fryerBasket;          // authored: the basket's home

  void Awake() override;
  void OnEnable() override;
  void OnIntract() override;

 private:
  bool firstEnabled_ = false;
};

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
  void OnIntract() override;

  void StartCooking();
  platform::Routine FryFries();
  void ProcessingBasket();
  // The pouring routine.
  platform::Routine cuttingAnimation();
  void ResetPosition();
};

}  // namespace game
