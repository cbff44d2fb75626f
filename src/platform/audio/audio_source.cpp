/*
 * Turns play requests into timed voices: the source decides from the world's clock when each voice
 * ends, and the audio system's backend makes it heard. Play and PlayOneShot both go through Begin,
 * which records the voice and starts it in the backend. Refresh then drops voices whose time is up
 * and passes on changes of volume or mute; its result tells whether any voice is left. One voice
 * at most is the main one, the play of the source's own clip, and a mainVoice_ of 0 means there is
 * none.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/scene/fields.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
// Written so that NaN fails the comparison and gives 0.
float Unit(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }
}  // namespace

double AudioSource::Now() const { return followTimeScale ? world().clock().time : world().clock().unscaledTime; }

// Full volume up to minDistance, silence from maxDistance on. With distances 2 and 10, a listener
// 6 away leaves 0.5, squared to 0.25. A maxDistance of 0 or less turns the falloff off.
float AudioSource::DistanceFactor(const AudioSystem* audio) const {
  if (!(maxDistance > 0.0f) || !audio || !object()) return 1.0f;
  const std::optional<glm::vec3> listener = audio->listener();
  if (!listener) return 1.0f;
  // Near never exceeds maxDistance; when they are equal, one of the two returns below is taken
  // before the division by their difference.
  const float near = std::clamp(minDistance, 0.0f, maxDistance);
  const float d = glm::distance(object()->position(), *listener);
  if (d <= near) return 1.0f;
  if (d >= maxDistance) return 0.0f;
  // Falls off faster than a straight line, as a sound does across a room.
  const float left = (maxDistance - d) / (maxDistance - near);
  return left * left;
}

float AudioSource::EffectiveVolume() const {
  const World* w = object() ? &world() : nullptr;
  const AudioSystem* audio = w ? w->GetService<AudioSystem>() : nullptr;
  return volume * (audio ? audio->busVolume(bus) : 1.0f) * DistanceFactor(audio);
}

// Clamped only after all factors are multiplied, so a volume of 2 on a bus at 0.5 still gives 1.
VoiceSettings AudioSource::SettingsFor(const Voice& v) const { return VoiceSettings{Unit(EffectiveVolume() * v.scale), mute, v.loop}; }

bool AudioSource::Begin(const AudioClipRef& c, float scale, bool looping, bool main) {
  const std::string where = object() ? object()->path() : std::string("<no object>");
  if (!c) {
    log::Diag("audio source '" + where + "': no clip to play" + (c.name.empty() ? std::string() : " ('" + c.name + "' is missing)"));
    return false;
  }
  if (!isActiveAndEnabled()) {
    log::Diag("audio source '" + where + "' is hidden or disabled; '" + c.name + "' is not played");
    return false;
  }
  AudioSystem& audio = AudioSystem::Of(world());
  Voice v;
  v.id = audio.NextVoice();
  v.start = Now();
  // A clip of length 0 ends at its own start, so it never counts as playing.
  v.end = looping ? kForever : v.start + c->length;
  v.scale = std::isfinite(scale) ? std::max(scale, 0.0f) : 0.0f;
  v.loop = looping;
  voices_.push_back(v);
  if (main) mainVoice_ = v.id;
  // What the backend is about to be told; Refresh compares against it and stays quiet until
  // something differs.
  sentVolume_ = EffectiveVolume();
  sentMute_ = mute;
  audio.backend().Start(v.id, *c.get(), SettingsFor(v), where);
  audio.Watch(this);
  return true;
}

bool AudioSource::Play() {
  // Restarting: the old play of the own clip ends first; one-shots go on.
  if (mainVoice_) {
    const double now = Now();
    auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == mainVoice_; });
    if (it != voices_.end()) {
      if (now < it->end) AudioSystem::Of(world()).backend().Stop(it->id);
      voices_.erase(it);
    }
    // Cleared before Begin, which can refuse; the old play stays stopped even then.
    mainVoice_ = 0;
  }
  return Begin(clip, 1.0f, loop, true);
}

bool AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) { return Begin(oneShot, volumeScale, false, false); }

void AudioSource::Stop() {
  if (voices_.empty()) return;
  const double now = Now();
  AudioBackend& backend = AudioSystem::Of(world()).backend();
  for (const Voice& v : voices_)
    if (now < v.end) backend.Stop(v.id);
  voices_.clear();
  mainVoice_ = 0;
}

bool AudioSource::isPlaying() const {
  if (voices_.empty()) return false;
  const double now = Now();
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return now < v.end; });
}

// Position in the own clip only; one-shots don't count. A looping 2 s clip reads 1 after 5 s.
float AudioSource::time() const {
  for (const Voice& v : voices_)
    if (v.id == mainVoice_) {
      const double now = Now();
      if (now >= v.end) return 0.0f;
      const double t = now - v.start;
      if (v.loop && clip && clip->length > 0.0f) return static_cast<float>(std::fmod(t, static_cast<double>(clip->length)));
      return static_cast<float>(t);
    }
  return 0.0f;
}

bool AudioSource::Refresh() {
  const double now = Now();
  // Ended voices go first, so none of them is sent a Change.
  std::erase_if(voices_, [&](const Voice& v) { return now >= v.end; });
  if (std::none_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == mainVoice_; })) mainVoice_ = 0;
  if (voices_.empty()) return false;
  if (const float effective = EffectiveVolume(); effective != sentVolume_ || mute != sentMute_) {
    sentVolume_ = effective;
    sentMute_ = mute;
    AudioBackend& backend = AudioSystem::Of(world()).backend();
    for (const Voice& v : voices_) backend.Change(v.id, SettingsFor(v));
  }
  return true;
}

void AudioSource::OnEnable() {
  // Checking the clip here keeps a source without one from logging a diagnostic whenever it is
  // enabled.
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void RegisterAudioComponents(ComponentRegistry& registry) {
  RegisterEnumNames<AudioBus>({{"Effects", AudioBus::Effects}, {"Music", AudioBus::Music}});
  registry.Register<AudioSource>("AudioSource")
      .Field("clip", &AudioSource::clip)
      .Field("volume", &AudioSource::volume)
      .Field("loop", &AudioSource::loop)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake)
      .Field("followTimeScale", &AudioSource::followTimeScale)
      .Field("bus", &AudioSource::bus)
      .Field("minDistance", &AudioSource::minDistance)
      .Field("maxDistance", &AudioSource::maxDistance);
}

}  // namespace platform
