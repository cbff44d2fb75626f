#pragma once

#include <array>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class AudioSource;
class ComponentRegistry;
}  // namespace platform

namespace game {

// The game's one sound hub, kept across scene loads: the background music and three channels of
// one-shot effects (interface buttons, the hand tool, objects picked up, put down or thrown). The
// "Sound" setting silences all of them.
class SoundController : public platform::Component {
 public:
  static inline platform::ObjectRef<SoundController> instance;
  static constexpr const char* kSoundKey = "Sound";
  // The player's volumes, in steps of a tenth: 10 (the default) plays at the authored volumes.
  static constexpr const char* kMusicVolumeKey = "MusicVolume";
  static constexpr const char* kEffectsVolumeKey = "EffectsVolume";
  static constexpr int kMaxVolume = 10;
  // A stored volume brought into 0..10.
  static int StoredVolume(const char* key);

  bool isMusicOn = false;
  platform::ObjectRef<platform::AudioSource> bgMusicPlayer;
  platform::ObjectRef<platform::AudioSource> buttonClickSound;
  platform::ObjectRef<platform::AudioSource> toolSound;
  platform::ObjectRef<platform::AudioSource> interactingobjectSound;
  // Toggle images: [0] off, [1] on.
  std::array<std::string, 2> soundImages{"sound_off", "sound_on"};

  void Awake() override;

  // Stores the value under "Sound"; only 1 means on. Off stops every sound that plays.
  void OnMusicChanged(int value);
  void OnPlayInteractionSound(const platform::AudioClipRef& clip);
  void OnToolSoundPlay(const platform::AudioClipRef& clip);
  void OnInteractWithObjects(const platform::AudioClipRef& clip);
  // Store a volume (0..10) and apply it: the music to the music bus, the effects to every other
  // sound (the three channels, footsteps, the kitchen).
  void OnMusicVolumeChanged(int value);
  void OnEffectsVolumeChanged(int value);
  void ApplyVolumeSettings();

 private:
  void PlayOn(const platform::ObjectRef<platform::AudioSource>& channel, const platform::AudioClipRef& clip);
};

void RegisterSoundController(platform::ComponentRegistry& registry);

}  // namespace game
