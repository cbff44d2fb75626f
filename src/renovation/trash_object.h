#pragma once

#include <optional>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "player/placable_item.h"

namespace platform {
class ChannelCounter;
}

namespace game {

// A piece of trash, a child of the restaurant's trash container. When it first starts it
// registers with the restaurant, which tells it whether it still lies there or counts as
// already removed. With the trash bin in hand the player drops it into the bin, which counts it;
// with empty hands it is picked up and carried like any item, and counts for nothing until it
// goes into the bin.
class TrashObject : public PlacableItem {
 public:
  // How long trash stays in sight inside the bin before it goes.
  static constexpr float kHideDelaySeconds = 0.3f;
  // How long a puff left where the trash lay lasts.
  static constexpr float kPuffSeconds = 1.2f;

  // Authored: what going into the bin shows and sounds like where the trash lay.
  platform::TemplateRef bagEffect;
  platform::AudioClipRef bagSound;

  void Start() override;
  void OnIntract() override;
  // Hides the trash (a delayed call after it went into the bin).
  void DisableItem();
};

// A stain on a wall, a child of the stains container; it registers like the trash. The water
// spray starts the washing: from then on the stain's paintable mesh takes the spray and its
// channel counter tells how much of the stain still shows, checked every three frames until the
// stain counts as clean.
class Stains : public InteractableObjects {
 public:
  std::vector<platform::ObjectRef<platform::ChannelCounter>> counters;
  bool inverse = false;
  float counterRatio = 0.95f;
  platform::ObjectRef<platform::ChannelCounter> channelCounter;
  bool isBloodStartCleaning = false;

  bool Inverse() const { return inverse; }
  void Start() override;
  // Stains are never carried: no glide.
  void Update() override {}
  void OnParticleCollision(platform::SceneObject* emitter) override;

  platform::Routine CleanBlood();
  // How clean the stain is now (0 to 1), or none while its counter has counted nothing.
  std::optional<float> Cleanliness();
};

}  // namespace game
