// The SDL_mixer backend under SDL's dummy and disk audio drivers (no sound card needed).
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iterator>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/sdl_audio/sdl_audio_backend.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"

namespace platform::render {
namespace {

TEST(SdlAudioBackendTest, SourcesPlayAndStopThroughTheMixer) {
  testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::string why;
  auto mixer = SdlAudioBackend::Open("/nonexistent", why);
  ASSERT_TRUE(mixer) << why;
  // Taken before the move below, because the voice count is still read through it after the audio
  // system holds the backend.
  SdlAudioBackend* raw = mixer.get();
  World world;
  auto& audio = AudioSystem::Of(world);
  audio.SetBackend(std::move(mixer));
  auto click = audio.RegisterClip(AudioClip{"click", 0.1f, ""});  // no file: a generated click
  auto song = audio.RegisterClip(AudioClip{"song", 30.0f, "missing.ogg"});
  SceneObject* o = world.CreateObject("Speaker");
  auto* source = o->AddComponent<AudioSource>();
  // Cleared before the first step, so that the voices counted below come only from the explicit
  // calls.
  source->playOnAwake = false;
  world.Step(1.0f / 60.0f);

  EXPECT_TRUE(source->PlayOneShot(click));
  EXPECT_EQ(raw->voicesPlaying(), 1);
  source->clip = AudioClipRef(song);
  source->loop = true;
  {
    log::ScopedCapture capture;
    source->Play();  // the music file is missing: said once, and the loop stays quiet
    EXPECT_TRUE(capture.contains("missing.ogg"));
  }
  source->Stop();
  // Zero needs both the one-shot click and the loop to be gone.
  EXPECT_EQ(raw->voicesPlaying(), 0);
  audio.SetBackend(nullptr);
}

TEST(SdlAudioBackendTest, ClickReallyReachesTheOutput) {
  testsupport::TempDir dir;
  const auto out = dir / "mix.raw";
  testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  // SDL reads both variables when the device opens, so they must be set before Open.
  testsupport::ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
  std::string why;
  {
    // The inner scope destroys the mixer before the file is read, so that the output is closed and
    // complete.
    auto mixer = SdlAudioBackend::Open(dir.path(), why);
    ASSERT_TRUE(mixer) << why;
    mixer->Start(1, AudioClip{"click", 0.1f, ""}, VoiceSettings{}, "test");
    // Mixing runs on SDL's audio thread; 300 ms gives the 0.1 s click three times its length to
    // get through.
    SDL_Delay(300);
  }
  std::ifstream in(out, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(bytes.empty());
  // Zero bytes count as silence, so a single non-zero byte is enough to pass.
  const bool sound = std::any_of(bytes.begin(), bytes.end(), [](char c) { return c != 0; });
  EXPECT_TRUE(sound) << "only silence was mixed";
}

TEST(SdlAudioBackendTest, NoDeviceGivesTheReason) {
  // SDL does not fall back to another driver when the named one is unknown, so opening fails on
  // any machine.
  testsupport::ScopedEnv driver("SDL_AUDIODRIVER", "no_such_driver");
  std::string why;
  EXPECT_FALSE(SdlAudioBackend::Open("/nonexistent", why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
}  // namespace platform::render
