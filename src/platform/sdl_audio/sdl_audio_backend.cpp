/*
 * Plays voices through SDL_mixer along two routes. A looping clip in a compressed format takes the
 * single music stream if that is free; other clips are loaded whole as chunks and played on a
 * mixer channel. Start records which voice holds the stream or a channel, and Change and Stop
 * search those records by voice id, where 0 means nobody. Loaded sounds are cached by clip name
 * until the destructor frees them.
 */
#include "platform/sdl_audio/sdl_audio_backend.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/log/log.h"

namespace platform::render {

namespace {
constexpr int kChannels = 24;
constexpr int kRate = 44100;

// Scales 0..1 to the mixer's integer range, so 0.5 becomes 64 of 128; values outside the range are
// clamped first.
int MixVolume(const VoiceSettings& s) {
  if (s.mute) return 0;
  return static_cast<int>(std::lround(std::clamp(s.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The extension is lowered before comparing, so "Theme.OGG" counts too. The unsigned char
// parameter matters because tolower is undefined for negative values.
bool Streams(const std::filesystem::path& file) {
  auto ext = file.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".ogg" || ext == ".mp3" || ext == ".flac" || ext == ".opus";
}
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::filesystem::path audioFolder, std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3 | MIX_INIT_FLAC);
  // A failure here undoes the earlier initialisation by hand, since no object exists yet whose
  // destructor would do it.
  if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, 1024) != 0) {
    why = Mix_GetError();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
  b->folder_ = std::move(audioFolder);
  Mix_AllocateChannels(kChannels);
  b->channels_.assign(kChannels, 0);
  const char* driver = SDL_GetCurrentAudioDriver();
  b->description_ = std::string("SDL_mixer on '") + (driver ? driver : "?") + "'";
  return b;
}

SdlAudioBackend::~SdlAudioBackend() {
  // Playback halts first so that nothing is still reading a sound when it is freed; the device
  // closes after that.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  for (auto& [name, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  for (auto& [name, m] : musics_)
    if (m) Mix_FreeMusic(m);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::Generated(const std::string& name, float length) {
  // A short soft click whose pitch follows the clip's name, so different clips sound different.
  std::size_t h = std::hash<std::string>{}(name);
  // The remainder is 0 to 699, giving 500 to 1199 Hz; a hash of 1500 gives 600 Hz.
  const float pitch = 500.0f + static_cast<float>(h % 700);
  // An unknown length (0) gives 0.12 s, a 3 s clip is cut to 0.18 s, and a 0.01 s clip is
  // stretched to 0.04 s.
  const float seconds = std::clamp(length > 0.0f ? length : 0.12f, 0.04f, 0.18f);
  const int frames = static_cast<int>(seconds * kRate);
  auto samples = std::make_unique<std::vector<std::int16_t>>(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The rise takes 2.5 ms and the decay leaves about 5% after 0.1 s, which avoids a hard edge at
    // either end.
    const float envelope = std::exp(-t * 30.0f) * std::min(1.0f, t * 400.0f);
    const auto v = static_cast<std::int16_t>(std::sin(2.0f * std::numbers::pi_v<float> * pitch * t) * envelope * 6000.0f);
    (*samples)[static_cast<std::size_t>(i) * 2] = v;
    (*samples)[static_cast<std::size_t>(i) * 2 + 1] = v;
  }
  Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples->data()), static_cast<Uint32>(samples->size() * 2));
  generated_.push_back(std::move(samples));  // the chunk points into it
  return chunk;
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const AudioClip& clip, bool loop) {
  // Looping and one-shot uses are cached apart because a failed load ends differently: the
  // one-shot gets a generated click, the loop stays silent rather than repeating it.
  const std::string key = clip.name + (loop ? "#loop" : "");
  if (auto it = chunks_.find(key); it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = nullptr;
  if (!clip.file.empty()) {
    const auto path = folder_ / clip.file;
    chunk = Mix_LoadWAV(path.string().c_str());
    if (!chunk) log::Warn("audio: clip '" + clip.name + "': cannot play " + path.string() + " (" + Mix_GetError() + ")");
  }
  if (!chunk && !loop) chunk = Generated(clip.name, clip.length);
  // A null result is stored as well, so a broken looping clip is tried and warned about once.
  chunks_[key] = chunk;
  return chunk;
}

void SdlAudioBackend::Start(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings, const std::string& /*source*/) {
  // With the stream taken, a second looping clip falls through to a channel, as does one whose
  // music fails to load or play.
  if (settings.loop && !musicVoice_ && !clip.file.empty() && Streams(clip.file)) {
    Mix_Music*& m = musics_[clip.name];
    if (!m) {
      const auto path = folder_ / clip.file;
      m = Mix_LoadMUS(path.string().c_str());
      if (!m) log::Warn("audio: music '" + clip.name + "': cannot play " + path.string() + " (" + Mix_GetError() + ")");
    }
    if (m && Mix_PlayMusic(m, -1) == 0) {
      Mix_VolumeMusic(MixVolume(settings));
      musicVoice_ = voice;
      music_ = m;
      return;
    }
  }
  Mix_Chunk* chunk = ChunkFor(clip, settings.loop);
  if (!chunk) return;
  const int channel = Mix_PlayChannel(-1, chunk, settings.loop ? -1 : 0);
  if (channel < 0 || channel >= static_cast<int>(channels_.size())) return;  // all channels busy: dropped
  // Overwrites the id of whichever finished voice last used this channel.
  channels_[static_cast<std::size_t>(channel)] = voice;
  Mix_Volume(channel, MixVolume(settings));
}

void SdlAudioBackend::Change(VoiceId voice, const VoiceSettings& settings) {
  if (voice == musicVoice_) {
    Mix_VolumeMusic(MixVolume(settings));
    return;
  }
  // A sound that ends by itself leaves its id behind, hence the check that the channel is still
  // playing.
  for (std::size_t c = 0; c < channels_.size(); ++c)
    if (channels_[c] == voice && Mix_Playing(static_cast<int>(c))) Mix_Volume(static_cast<int>(c), MixVolume(settings));
}

void SdlAudioBackend::Stop(VoiceId voice) {
  if (voice && voice == musicVoice_) {
    Mix_HaltMusic();
    musicVoice_ = 0;
    music_ = nullptr;
    return;
  }
  for (std::size_t c = 0; c < channels_.size(); ++c)
    if (channels_[c] == voice) {
      // The channel may already play another voice's sound if this one ended on its own.
      if (Mix_Playing(static_cast<int>(c))) Mix_HaltChannel(static_cast<int>(c));
      channels_[c] = 0;
    }
}

// The channel count excludes the music stream, so that is added separately.
int SdlAudioBackend::voicesPlaying() const { return Mix_Playing(-1) + (Mix_PlayingMusic() ? 1 : 0); }

}  // namespace platform::render
