#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/looks/view_components.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Kind = SilentAudioBackend::Kind;

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetDiagnosticsEnabled(true);
    click = audio.RegisterClip({"click", 0.5f, {}});
    music = audio.RegisterClip({"music", 2.0f, {}});
    source = world.CreateObject("Sound")->AddComponent<AudioSource>();
    source->playOnAwake = false;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  int Count(Kind kind) const {
    int n = 0;
    for (const auto& e : audio.silent()->events()) n += e.kind == kind;
    return n;
  }

  World world;
  AudioSystem& audio = AudioSystem::Of(world);
  std::shared_ptr<const AudioClip> click, music;
  AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, APlayLastsTheClipsLengthInRealTime) {
  source->clip = click;
  ASSERT_TRUE(source->Play());
  EXPECT_TRUE(source->isPlaying());
  // Sound does not slow down with the game: a time scale of 0 still ends it on time.
  world.SetTimeScale(0.0f);
  Frames(29);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29 * kFrame, 1e-4f);
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(audio.silent()->StartedClips(), (std::vector<std::string>{"click"}));
  EXPECT_EQ(audio.silent()->events()[0].source, "Sound");
}

TEST_F(AudioSourceTest, FollowingTheTimeScaleAPausedGameHoldsTheSound) {
  source->clip = click;
  source->followTimeScale = true;
  source->Play();
  world.SetTimeScale(0.0f);
  Frames(60);
  EXPECT_TRUE(source->isPlaying());
  world.SetTimeScale(1.0f);
  Frames(30);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndStopEndsThemAll) {
  // The tool channel: a one-shot tool sound that releasing the use control must cut off.
  source->clip = music;
  source->loop = true;
  source->Play();
  EXPECT_TRUE(source->PlayOneShot(click, 0.5f));
  EXPECT_TRUE(source->PlayOneShot(click));
  EXPECT_EQ(audio.silent()->events()[1].settings.volume, 0.5f);
  Frames(120);  // the one-shots are over, the loop goes on
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Count(Kind::Stop), 1);  // only the loop was still sounding

  source->loop = false;
  source->clip = AudioClipRef();
  source->PlayOneShot(click);
  source->PlayOneShot(click);
  source->Stop();
  EXPECT_EQ(Count(Kind::Stop), 3);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsTheOwnClipAndLeavesOneShotsPlaying) {
  source->clip = music;
  source->Play();
  source->PlayOneShot(click);
  Frames(60);
  source->Play();
  EXPECT_NEAR(source->time(), 0.0f, 1e-6f);
  EXPECT_EQ(Count(Kind::Stop), 1);
  EXPECT_EQ(Count(Kind::Start), 3);
}

TEST_F(AudioSourceTest, HiddenOrDisabledSourcesStopAndDoNotStart) {
  source->clip = music;
  source->loop = true;
  source->Play();
  source->object()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(Count(Kind::Stop), 1);

  log::ScopedCapture capture;
  EXPECT_FALSE(source->Play());
  EXPECT_FALSE(source->PlayOneShot(click));
  EXPECT_TRUE(capture.contains("is hidden or disabled"));
  source->object()->SetActive(true);
  source->SetEnabled(false);
  EXPECT_FALSE(source->Play());
  EXPECT_EQ(Count(Kind::Start), 1);

  // No clip: nothing to play, said in a diagnostic line.
  source->SetEnabled(true);
  EXPECT_FALSE(source->PlayOneShot(AudioClipRef()));
  EXPECT_TRUE(capture.contains("no clip to play"));
}

TEST_F(AudioSourceTest, VolumeAndMuteChangesReachTheBackend) {
  source->clip = music;
  source->Play();
  source->volume = 0.25f;
  source->mute = true;
  Frames(1);
  ASSERT_EQ(Count(Kind::Change), 1);
  const auto& change = audio.silent()->events().back();
  EXPECT_EQ(change.settings.volume, 0.25f);
  EXPECT_TRUE(change.settings.mute);
  EXPECT_TRUE(source->isPlaying());  // muted sound still plays, silently
  Frames(1);
  EXPECT_EQ(Count(Kind::Change), 1);
}

TEST_F(AudioSourceTest, ASoundInTheRoomFadesWithTheCamerasDistance) {
  SceneObject* eye = world.CreateObject("Eye");
  eye->AddComponent<Camera>();
  source->clip = music;
  source->loop = true;
  source->volume = 0.8f;
  source->minDistance = 2.0f;
  source->maxDistance = 10.0f;
  source->Play();
  struct Case {
    float distance;
    float volume;
  };
  // Full within the near distance, silent past the far one, falling faster than a line between.
  for (const Case c : {Case{1.0f, 0.8f}, Case{6.0f, 0.2f}, Case{9.0f, 0.0125f}, Case{12.0f, 0.0f}, Case{2.0f, 0.8f}}) {
    SCOPED_TRACE(c.distance);
    eye->SetPosition({0.0f, 0.0f, c.distance});
    Frames(1);
    const auto& last = audio.silent()->events().back();
    EXPECT_NEAR(last.settings.volume, c.volume, 1e-4f);
  }
  // A source without a far distance is heard alike everywhere.
  source->maxDistance = 0.0f;
  eye->SetPosition({0.0f, 0.0f, 50.0f});
  Frames(1);
  EXPECT_NEAR(audio.silent()->events().back().settings.volume, 0.8f, 1e-4f);
}

TEST(AudioFileTest, ClipsByNameFromTheSceneFileAndPlayOnAwake) {
  World world;
  world.SetResourceRoot(DINER_TEST_FIXTURES "/audio");
  log::ScopedCapture capture;
  LoadSceneJson(world, Json::parse(R"({"objects": [
      {"name": "Music", "components": [{"type": "AudioSource", "clip": "click", "loop": true}]},
      {"name": "Broken", "components": [{"type": "AudioSource", "clip": "nosuchclip", "volume": 0.5}]},
      {"name": "Hum", "components": [{"type": "AudioSource", "clip": "hum", "playOnAwake": false}]}]})"),
                "menu.json");
  auto* music = world.Find("Music")->GetComponent<AudioSource>();
  EXPECT_TRUE(music->isPlaying());  // plays when enabled
  EXPECT_EQ(music->clip->length, 0.25f);
  EXPECT_EQ(music->clip->file, "click.wav");

  // A missing clip: one error naming the file, object and field; the source keeps the name and
  // its other fields.
  EXPECT_TRUE(capture.contains("menu.json: object 'Broken': component 'AudioSource': field 'clip': no audio clip named 'nosuchclip'"));
  auto* broken = world.Find("Broken")->GetComponent<AudioSource>();
  EXPECT_FALSE(broken->clip);
  EXPECT_EQ(broken->clip.name, "nosuchclip");
  EXPECT_EQ(broken->volume, 0.5f);
  EXPECT_FALSE(broken->isPlaying());

  // A clip file with a bad field still gives the clip, and says which field.
  EXPECT_TRUE(capture.contains("hum.json: field 'length': expected a number"));
  auto* hum = world.Find("Hum")->GetComponent<AudioSource>();
  ASSERT_TRUE(hum->clip);
  EXPECT_EQ(hum->clip->file, "hum.wav");

  // Names are names, not paths; a clip's file stays inside the audio folder.
  EXPECT_FALSE(AudioSystem::Of(world).FindClip("../audio/click"));
  auto escape = AudioSystem::Of(world).FindClip("escape");
  ASSERT_TRUE(escape);
  EXPECT_EQ(escape->file, "");
  EXPECT_TRUE(capture.contains("escape.json: field 'file': '../../../../etc/passwd' leaves the audio folder"));
}

}  // namespace

namespace {

// A silent run of hours keeps only the newest sound events, the last one always among them.
TEST(SilentBackendTest, TheEventRecordStaysBoundedAndKeepsTheNewest) {
  platform::SilentAudioBackend backend;
  platform::AudioClip clip;
  for (std::size_t i = 0; i < 3 * platform::SilentAudioBackend::kMaxEvents; ++i) {
    clip.name = "clip " + std::to_string(i);
    backend.Start(static_cast<platform::VoiceId>(i), clip, {}, "source");
  }
  EXPECT_LE(backend.events().size(), platform::SilentAudioBackend::kMaxEvents);
  EXPECT_GE(backend.events().size(), platform::SilentAudioBackend::kMaxEvents / 2);
  EXPECT_EQ(backend.events().back().clip, "clip " + std::to_string(3 * platform::SilentAudioBackend::kMaxEvents - 1));
}

}  // namespace
