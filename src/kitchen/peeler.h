/*
 * Declares the peeler, whose public potato and isPtatoPeeled fields let the slots and the potato
 * tell it what lies on the board.
 */
#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "player/interactable_objects.h"

namespace game {

class Peeler : public InteractableObjects {
 public:
  static inline platform::ObjectRef<Peeler> instacne;

  platform::ObjectRef<platform::SceneObject> potato;
  // Set when the peeler is laid on the potato, before the stroke ends, and cleared when the potato
  // is cut.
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

}  // namespace game
