#pragma once

#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_system.h"
#include "platform/scene/component.h"

namespace platform {

class ComponentRegistry;

// A sound emitter on an object. It plays its own clip (Play, Stop) and any number of one-shots
// over it (PlayOneShot). A play lasts the clip's length, counted in real time (sound does not
// slow down with the game's time scale) unless followTimeScale is set; a looping clip plays
// until stopped. Stop ends the one-shots too. Hiding or disabling the source stops it; a hidden
// or disabled source does not start (a diagnostic line says so).
//
// A source with a `maxDistance` is a thing in the room: it plays at its volume within
// `minDistance` of the listener (the camera) and fades to silence at `maxDistance`.
class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1.0f;  // 0..1
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // plays `clip` each time it is enabled
  bool followTimeScale = false;
  AudioBus bus = AudioBus::Effects;  // authored: whose volume setting scales this source
  float minDistance = 1.0f;  // authored, metres
  float maxDistance = 0.0f;  // authored, metres; 0: heard alike everywhere

  bool Play();
  void Stop();
  bool PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);
  bool PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f) {
    return PlayOneShot(AudioClipRef(oneShot), volumeScale);
  }

  // The clip or a one-shot is still playing.
  bool isPlaying() const;
  // Seconds into the source's own clip (0 when it is not playing).
  float time() const;

  void OnEnable() override;
  void OnDisable() override;

  // Called by the audio system after each frame: drops finished voices and passes volume and
  // mute changes to the backend. False once nothing plays.
  bool Refresh();

 private:
  struct Voice {
    VoiceId id = 0;
    double start = 0.0;
    double end = 0.0;  // infinity while looping
    float scale = 1.0f;
    bool loop = false;
  };
  double Now() const;
  bool Begin(const AudioClipRef& c, float scale, bool looping, bool main);
  VoiceSettings SettingsFor(const Voice& v) const;

  std::vector<Voice> voices_;  // the main voice, if any, is flagged by mainVoice_
  VoiceId mainVoice_ = 0;
  float EffectiveVolume() const;
  float DistanceFactor(const AudioSystem* audio) const;
  float sentVolume_ = 1.0f;
  bool sentMute_ = false;
};

void RegisterAudioComponents(ComponentRegistry& registry);

}  // namespace platform
