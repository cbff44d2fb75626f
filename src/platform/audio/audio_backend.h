#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace platform {

using VoiceId = std::uint64_t;

struct VoiceSettings {
  float volume = 1.0f;  // 0..1, the source's volume times a one-shot's scale
  bool mute = false;    // plays on, silently
  bool loop = false;
};

// Where sounds go: the desktop's SDL mixer, or nowhere. The model (AudioSource) decides what
// plays and for how long; a backend only makes it heard. A voice that is not looping may end on
// its own in the backend; Stop is then harmless.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // `source` is the scene path of the playing object, for logs and recordings.
  virtual void Start(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings, const std::string& source) = 0;
  virtual void Change(VoiceId voice, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
};

// Plays nothing and records what would have been heard (headless runs and tests).
class SilentAudioBackend : public AudioBackend {
 public:
  enum class Kind { Start, Change, Stop };
  struct Event {
    Kind kind;
    VoiceId voice;
    std::string clip;    // empty for Change and Stop
    std::string source;  // empty for Change and Stop
    VoiceSettings settings;
  };

  // The record keeps the newest events only: a long silent run (no sound device, or a soak of
  // the headless game) must not grow without end.
  static constexpr std::size_t kMaxEvents = 8192;

  void Start(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings, const std::string& source) override {
    Record({Kind::Start, voice, clip.name, source, settings});
  }
  void Change(VoiceId voice, const VoiceSettings& settings) override { Record({Kind::Change, voice, {}, {}, settings}); }
  void Stop(VoiceId voice) override { Record({Kind::Stop, voice, {}, {}, {}}); }

  const std::vector<Event>& events() const { return events_; }
  void Clear() { events_.clear(); }
  // Names of the clips started, in order.
  std::vector<std::string> StartedClips() const {
    std::vector<std::string> out;
    for (const auto& e : events_)
      if (e.kind == Kind::Start) out.push_back(e.clip);
    return out;
  }

 private:
  void Record(Event e) {
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    events_.push_back(std::move(e));
  }
  std::vector<Event> events_;
};

}  // namespace platform
