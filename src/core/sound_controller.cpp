/*
 * Turns the stored sound settings into bus volumes and lets one switch decide whether music and
 * one-shots play. A volume change goes through the settings store: the setter writes a clamped
 * step, then ApplyVolumeSettings reads both volumes back. The switch is separate: isMusicOn starts
 * false and OnMusicChanged sets it, so the one-shot methods stay silent until that has been called
 * with 1.
 */
#include "core/sound_controller.h"

#include <algorithm>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace game {

void SoundController::Awake() {
  // A second hub must stop here, before it is kept across scenes and sets the buses.
  if (!platform::ClaimSingleInstance(this, instance)) return;
  world().DontDestroyOnLoad(object());
  ApplyVolumeSettings();
}

// A missing key reads as kMaxVolume; a stored 14 comes back as 10 and a stored -3 as 0.
int SoundController::StoredVolume(const char* key) {
  return std::clamp(platform::storage::Settings::Shared().GetInt(key, kMaxVolume), 0, kMaxVolume);
}

void SoundController::ApplyVolumeSettings() {
  auto& audio = platform::AudioSystem::Of(world());
  // The cast makes this a float division: step 7 gives 0.7, where integers would give 0.
  audio.SetBusVolume(platform::AudioBus::Music, static_cast<float>(StoredVolume(kMusicVolumeKey)) / kMaxVolume);
  audio.SetBusVolume(platform::AudioBus::Effects, static_cast<float>(StoredVolume(kEffectsVolumeKey)) / kMaxVolume);
}

void SoundController::OnMusicVolumeChanged(int value) {
  platform::storage::Settings::Shared().SetInt(kMusicVolumeKey, std::clamp(value, 0, kMaxVolume));
  ApplyVolumeSettings();
}

void SoundController::OnEffectsVolumeChanged(int value) {
  platform::storage::Settings::Shared().SetInt(kEffectsVolumeKey, std::clamp(value, 0, kMaxVolume));
  ApplyVolumeSettings();
}

void SoundController::OnMusicChanged(int value) {
  // Stored as given: a 2 is kept as 2 but counts as off.
  platform::storage::Settings::Shared().SetInt(kSoundKey, value);
  isMusicOn = value == 1;
  if (!isMusicOn) {
    // Off silences what is already sounding too: the music, a channel's last one-shot, a
    // station's sizzle. The stations start their loops again when the sound comes back on.
    for (platform::AudioSource* source : world().FindObjectsOfType<platform::AudioSource>()) source->Stop();
    return;
  }
  // Every application of the setting starts the track from the top.
  if (bgMusicPlayer) bgMusicPlayer->Play();
}

// One gate for the three channels: an unset channel or clip, or the sound being off, drops the
// effect.
void SoundController::PlayOn(const platform::ObjectRef<platform::AudioSource>& channel, const platform::AudioClipRef& clip) {
  if (isMusicOn && channel && clip) channel->PlayOneShot(clip);
}

void SoundController::OnPlayInteractionSound(const platform::AudioClipRef& clip) { PlayOn(buttonClickSound, clip); }
void SoundController::OnToolSoundPlay(const platform::AudioClipRef& clip) { PlayOn(toolSound, clip); }
void SoundController::OnInteractWithObjects(const platform::AudioClipRef& clip) { PlayOn(interactingobjectSound, clip); }

void RegisterSoundController(platform::ComponentRegistry& registry) {
  registry.Register<SoundController>("SoundController")
      .Field("bgMusicPlayer", &SoundController::bgMusicPlayer)
      .Field("buttonClickSound", &SoundController::buttonClickSound)
      .Field("toolSound", &SoundController::toolSound)
      .Field("interactingobjectSound", &SoundController::interactingobjectSound)
      .Field("soundImages", &SoundController::soundImages);
}

}  // namespace game
