#pragma once

#include "platform/audio/audio_source.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "player/interactable_objects.h"

namespace game {

// The knife of the cutting machine: laid on its board slot, it lets the machine cut.
class knife : public InteractableObjects {
 public:
  platform::ObjectRef<platform::SceneObject> Knife;  // home-pose marker
  platform::ObjectRef<platform::AudioSource> knifeCuttingSound;

  void OnEnable() override;
  void OnIntract() override;

  void ProcessingKnife();
  platform::Routine cuttingAnimation();
  void RemoveKnifeCuttingBoard();
  void ResetPosition();
  void CutingObjects();

 private:
  bool firstEnabled_ = false;
};

}  // namespace game
