#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace platform::render {

// Makes the audio model heard through SDL2_mixer. Each voice gets a mixer channel; one looping
// voice of a compressed file (ogg, mp3, flac) at a time streams as the music. Clip files live in
// <resources>/audio/; a clip without a file (or whose file is missing or unreadable) plays a short
// generated click, so that a button is never silent for lack of a file, and a looping one stays
// quiet.
class SdlAudioBackend : public AudioBackend {
 public:
  // None, with the reason in `why`, when there is no sound device.
  static std::unique_ptr<SdlAudioBackend> Open(std::filesystem::path audioFolder, std::string& why);
  ~SdlAudioBackend() override;

  void Start(VoiceId voice, const AudioClip& clip, const VoiceSettings& settings, const std::string& source) override;
  void Change(VoiceId voice, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;

  const std::string& deviceDescription() const { return description_; }
  int voicesPlaying() const;

 private:
  SdlAudioBackend() = default;
  Mix_Chunk* ChunkFor(const AudioClip& clip, bool loop);
  Mix_Chunk* Generated(const std::string& name, float length);

  std::filesystem::path folder_;
  std::string description_;
  std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: nothing to play
  std::vector<std::unique_ptr<std::vector<std::int16_t>>> generated_;
  std::vector<VoiceId> channels_;  // voice on each channel (0: free)
  VoiceId musicVoice_ = 0;
  Mix_Music* music_ = nullptr;
  std::unordered_map<std::string, Mix_Music*> musics_;
};

}  // namespace platform::render
