#pragma once

#include <cstdint>

#include "platform/audio/audio_source.h"
#include "platform/scene/object.h"
#include "player/interactable_objects.h"

namespace game {

// Zero means on here, so a fryer has to be given FryerOFF explicitly to start switched off.
enum class FryerState : std::int32_t { FryerON = 0, FryerOFF = 1 };

class Fryer : public InteractableObjects {
 public:
  static inline platform::ObjectRef<Fryer> instance;

  FryerState fryeState = FryerState::FryerOFF;
  platform::ObjectRef<platform::SceneObject> smokeParticalSystem;  // authored
  platform::ObjectRef<platform::SceneObject> fryerBasket;          // authored: the basket's home
  platform::ObjectRef<platform::AudioSource> oilSound;             // authored: the hot oil, while on

  void Awake() override;
  void OnEnable() override;
  // The glide, and the oil's sound kept going while the fryer is on.
  void Update() override;
  void OnIntract() override;

 private:
  bool firstEnabled_ = false;
};

}  // namespace game
