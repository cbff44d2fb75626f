#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"

namespace platform {

class AudioSource;

// The two volumes a player sets apart: the background music and every other sound.
enum class AudioBus { Effects = 0, Music = 1 };

// The world's audio: the clips by name, the backend that makes voices heard (silent until the
// desktop app installs another) and the bookkeeping of the sources that play.
//
// Clips are registered by code or loaded once, on first use, from
// <resources>/audio/<name>.json: {"length": 0.4, "file": "click.wav"}.
class AudioSystem : public WorldService {
 public:
  explicit AudioSystem(World& world);

  // The world's audio system, created on first use.
  static AudioSystem& Of(World& world) { return world.EnsureService<AudioSystem>(world); }

  std::shared_ptr<const AudioClip> RegisterClip(AudioClip clip);
  // None (with one error per name) when there is no such clip.
  // With `error`, the reason is written there instead of to the log.
  std::shared_ptr<const AudioClip> FindClip(std::string_view name, std::string* error = nullptr);

  AudioBackend& backend() { return *backend_; }
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  // The silent backend's recording, or none when another backend is installed.
  SilentAudioBackend* silent() { return dynamic_cast<SilentAudioBackend*>(backend_.get()); }

  // A bus's volume (0..1, default 1) scales every source on it; playing voices follow within the
  // frame.
  void SetBusVolume(AudioBus bus, float volume);
  float busVolume(AudioBus bus) const { return busVolumes_[static_cast<int>(bus)]; }

  // Where the sounds are heard from: the camera's position at the end of the last frame in which
  // a source with a distance played (none before, or without a camera). Those sources fade by it.
  std::optional<glm::vec3> listener() const { return listener_; }

  VoiceId NextVoice() { return nextVoice_++; }
  // Sources with voices report here so that volume and mute changes reach the backend.
  void Watch(AudioSource* source);

  void LateStep() override;

 private:
  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
  std::unordered_map<std::string, bool> missing_;  // names already reported
  std::vector<ObjectRef<AudioSource>> watched_;
  VoiceId nextVoice_ = 1;
  std::optional<glm::vec3> listener_;
  ObjectRef<SceneObject> view_;
  float busVolumes_[2] = {1.0f, 1.0f};
};

}  // namespace platform
