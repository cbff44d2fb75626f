// The player's extra settings in the real gameplay scene, worked through their widgets: the two
// volumes, the control settings and the layout of the touch controls, and what a settings file
// brings to a new run.
#include <gtest/gtest.h>

#include <string>

#include "core/sound_controller.h"
#include "fixtures/game/game_test_env.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/harness/harness.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/touch_controls.h"
#include "platform/storage/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/widgets.h"
#include "ui/game_options.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;

// Put in front of widget names by the helpers below, hence the closing slash.
constexpr const char* kPanel = "HUD/Settings Panel/";

class GameOptionsTest : public ::testing::Test {
 protected:
  // Loads the scene here and not in the constructor, so that a test can write settings first and
  // see them applied at the start. It ends with the settings button pressed, ready for the panel's
  // widgets.
  void StartGameplay() {
    ASSERT_TRUE(harness.LoadScene("gameplay"));
    harness.StepSeconds(0.3f);
    stick = harness.Find("HUD/Joystick")->GetComponent<platform::Joystick>();
    ASSERT_TRUE(stick && platform::FirstPersonController::instance() && SoundController::instance);
    // The action button shows when something is targeted; its place is what is checked here.
    harness.FindIncludingHidden("HUD/Action Button")->SetActive(true);
    ASSERT_TRUE(harness.PressButton("HUD/Settings Button"));
  }
  std::string Read(const std::string& widget) { return harness.ReadText(kPanel + widget).value_or("<none>"); }
  bool Press(const std::string& widget) { return harness.PressButton(kPanel + widget); }
  bool Slide(const std::string& widget, float value) { return harness.SetSlider(kPanel + widget, value); }
  // The fallback of -100 is a value no test expects, so a key that was never written cannot pass
  // for a stored 0.
  int Stored(const char* key) { return platform::storage::Settings::Shared().GetInt(key, -100); }
  // A widget without a rectangle is reported as a failure, and the empty rectangle returned then
  // lets the test run on.
  platform::UiRect RectOf(const char* widget) {
    const auto r = platform::ScreenRect(*harness.FindIncludingHidden(widget), harness.screenSize());
    EXPECT_TRUE(r) << widget;
    return r.value_or(platform::UiRect{});
  }
  // The volume the backend last heard for a voice of the given clip.
  float LastVolume(const std::string& clip) {
    platform::VoiceId voice = 0;
    float volume = -1.0f;
    // Follows the events in order. A start of the clip selects its voice, and later changes to
    // that voice replace the volume, so a start at 0.45 followed by a change to 0.225 gives 0.225.
    // A newer start of the clip takes over, and -1 means it never played.
    for (const auto& e : harness.audio()->events()) {
      if (e.kind == platform::SilentAudioBackend::Kind::Start && e.clip == clip) {
        voice = e.voice;
        volume = e.settings.volume;
      } else if (e.kind == platform::SilentAudioBackend::Kind::Change && e.voice == voice) {
        volume = e.settings.volume;
      }
    }
    return volume;
  }

  gametest::GameTestEnv env;
  platform::Harness harness;
  // Null until StartGameplay has found the joystick in the loaded scene.
  platform::Joystick* stick = nullptr;
};

TEST_F(GameOptionsTest, AFirstRunPlaysAsWithoutTheSettings) {
  StartGameplay();
  EXPECT_EQ(Read("Music Volume Text"), "100%");
  EXPECT_EQ(Read("Effects Volume Text"), "100%");
  EXPECT_EQ(Read("Invert Look Button"), "OFF");
  EXPECT_EQ(Read("Floating Joystick Button"), "OFF");
  EXPECT_EQ(Read("Dead Zone Text"), "10%");
  EXPECT_EQ(Read("Left Handed Button"), "OFF");
  EXPECT_EQ(Read("Button Size Text"), "100%");
  EXPECT_EQ(Read("Frame Rate Button"), "60");
  EXPECT_FALSE(platform::FirstPersonController::instance()->invertLook);
  EXPECT_FALSE(stick->floating);
  EXPECT_FALSE(stick->mirrored);
  EXPECT_FLOAT_EQ(stick->deadZone, 0.1f);
  EXPECT_EQ(stick->center, glm::vec2(220, 220));
  // The slider scales the authored level of 0.45, so 100% leaves it as it is.
  EXPECT_NEAR(LastVolume("music_loop"), 0.45f, 1e-6f) << "the authored music volume";
  EXPECT_FALSE(platform::storage::Settings::Shared().HasKey(GameOptions::kFrameRateCapKey)) << "nothing is written unasked";
}

TEST_F(GameOptionsTest, MusicAndEffectsVolumesAreSeparate) {
  StartGameplay();
  // The slider counts in tenths: 5 is stored as 5, reads as 50% and halves the music to 0.45 * 0.5
  // = 0.225.
  ASSERT_TRUE(Slide("Music Volume Slider", 5));
  // Lets a frame pass before the backend's events are read.
  harness.Step();
  EXPECT_EQ(Read("Music Volume Text"), "50%");
  EXPECT_EQ(Stored(SoundController::kMusicVolumeKey), 5);
  EXPECT_NEAR(LastVolume("music_loop"), 0.45f * 0.5f, 1e-6f) << "the playing music follows at once";

  ASSERT_TRUE(Slide("Effects Volume Slider", 2));  // plays the button sound at the new level
  harness.Step();
  EXPECT_EQ(Stored(SoundController::kEffectsVolumeKey), 2);
  // Level 2 is a factor of 0.2, and the click is heard at exactly that.
  EXPECT_NEAR(LastVolume("ui_click"), 0.2f, 1e-6f);
  EXPECT_NEAR(LastVolume("music_loop"), 0.45f * 0.5f, 1e-6f) << "the music keeps its own volume";

  ASSERT_TRUE(Slide("Music Volume Slider", 0));
  harness.Step();
  // Exact comparison: at level 0 the product is 0 with no rounding.
  EXPECT_EQ(LastVolume("music_loop"), 0.0f);
  EXPECT_TRUE(SoundController::instance->bgMusicPlayer->isPlaying()) << "volume 0 is not the sound toggle";
}

TEST_F(GameOptionsTest, LeftHandedLayoutMirrorsTheThumbControlsAndTheSizeScalesThem) {
  StartGameplay();
  const glm::vec2 screen = harness.screenSize();
  // Taken before any change. These rectangles are the reference for the mirrored and scaled ones,
  // and for the return to the authored layout at the end.
  const platform::UiRect action = RectOf("HUD/Action Button");
  const platform::UiRect tools = RectOf("HUD/Inventory Button");

  ASSERT_TRUE(Press("Left Handed Button"));
  EXPECT_EQ(Read("Left Handed Button"), "ON");
  EXPECT_EQ(Stored(GameOptions::kLeftHandedKey), 1);
  for (const auto& [name, before] : {std::pair{"HUD/Action Button", action}, std::pair{"HUD/Inventory Button", tools}}) {
    const platform::UiRect now = RectOf(name);
    // Mirroring turns the distance from the right edge into the distance from the left. On a
    // screen 1000 wide, a button from 800 to 900 would move to 100 to 200, with height and size
    // unchanged.
    EXPECT_NEAR(now.min.x, screen.x - before.max().x, 0.5f) << name;
    EXPECT_NEAR(now.min.y, before.min.y, 0.5f) << name;
    EXPECT_EQ(now.size, before.size) << name;
  }
  EXPECT_TRUE(stick->mirrored);
  // The mirrored home position is measured back from the screen width, so the stick is given the
  // width before it is asked.
  stick->screenWidth = screen.x;
  EXPECT_EQ(stick->homeCenter(), glm::vec2(screen.x - 220, 220));

  ASSERT_TRUE(Slide("Button Size Slider", 150));
  EXPECT_EQ(Read("Button Size Text"), "150%");
  EXPECT_NEAR(RectOf("HUD/Action Button").size.x, action.size.x * 1.5f, 0.5f);
  // The size setting covers the joystick as well: its range of 90 becomes 135.
  EXPECT_FLOAT_EQ(stick->handleRange, 90.0f * 1.5f);
  const platform::UiRect big = RectOf("HUD/Action Button");
  // The layout is still left-handed here, so the left edge is the near one that a growing button
  // could cross.
  EXPECT_GE(big.min.x, 0.0f);
  EXPECT_LE(big.max().y, screen.y) << "a bigger button stays on screen";

  // Back to the authored layout exactly, however often it was changed.
  ASSERT_TRUE(Press("Left Handed Button"));
  ASSERT_TRUE(Slide("Button Size Slider", 100));
  // Compared exactly, without the tolerance used above, so an error left over from mirroring or
  // scaling would show.
  EXPECT_EQ(RectOf("HUD/Action Button").min, action.min);
  EXPECT_EQ(RectOf("HUD/Inventory Button").min, tools.min);
  EXPECT_EQ(stick->center, glm::vec2(220, 220));
}

TEST_F(GameOptionsTest, ControlSwitchesAreStoredAndReachTheBodyAndTheJoystick) {
  StartGameplay();
  ASSERT_TRUE(Press("Invert Look Button"));
  ASSERT_TRUE(Press("Floating Joystick Button"));
  ASSERT_TRUE(Slide("Dead Zone Slider", 25));
  // The button switches between 60 and 30, so this first press gives 30 and the second one below
  // returns to 60.
  ASSERT_TRUE(Press("Frame Rate Button"));
  EXPECT_TRUE(platform::FirstPersonController::instance()->invertLook);
  EXPECT_TRUE(stick->floating);
  // The slider holds a percentage, the joystick a fraction: 25 becomes 0.25.
  EXPECT_FLOAT_EQ(stick->deadZone, 0.25f);
  EXPECT_EQ(Read("Frame Rate Button"), "30");
  EXPECT_EQ(GameOptions::StoredFrameRateCap(), 30);
  EXPECT_EQ(Stored(GameOptions::kInvertLookKey), 1);
  // A second press has to undo the first, in the controller as well as in the stored value's
  // effect.
  ASSERT_TRUE(Press("Invert Look Button"));
  ASSERT_TRUE(Press("Frame Rate Button"));
  EXPECT_FALSE(platform::FirstPersonController::instance()->invertLook);
  EXPECT_EQ(Read("Frame Rate Button"), "60");
}

// A switch reads as its value: the green it is authored with while ON, the other colour while
// OFF, both ways and from the first time the panel shows.
TEST_F(GameOptionsTest, SwitchesTakeTheColourOfTheirValue) {
  StartGameplay();
  const auto* options = harness.Find("HUD")->GetComponent<GameOptions>();
  ASSERT_NE(options, nullptr);
  // With equal colours the comparison below would pass whatever the switch showed.
  ASSERT_NE(options->switchOnColor, options->switchOffColor);
  for (const char* name : {"Sound Button", "Invert Look Button", "Floating Joystick Button", "Left Handed Button"}) {
    // The name is made a std::string first, because two character pointers cannot be added.
    const auto* image = harness.FindIncludingHidden(kPanel + std::string(name))->GetComponent<platform::Image>();
    ASSERT_NE(image, nullptr) << name;
    // Three rounds check the colour at the start, after one press and after two, so both values
    // and both changes are seen whichever value a switch starts with.
    for (int press = 0; press < 3; ++press) {
      const bool on = Read(name) == "ON";
      EXPECT_EQ(image->color, on ? options->switchOnColor : options->switchOffColor) << name << " reads " << Read(name);
      ASSERT_TRUE(Press(name));
      EXPECT_NE(Read(name) == "ON", on) << name << " flips";
    }
  }
}

// What a settings file holds is applied when the scene starts; values outside their range (a
// hand-edited file) are read as the nearest allowed one.
TEST_F(GameOptionsTest, StoredValuesApplyAtStartBroughtIntoRange) {
  auto& store = platform::storage::Settings::Shared();
  // Written before StartGameplay, since the scene picks the values up as it starts.
  store.SetInt(SoundController::kMusicVolumeKey, -3);
  store.SetInt(SoundController::kEffectsVolumeKey, 7);
  store.SetInt(GameOptions::kDeadZoneKey, 99);
  store.SetInt(GameOptions::kButtonScaleKey, 10);
  // 45 lies midway between the two caps, and 60 is the one expected.
  store.SetInt(GameOptions::kFrameRateCapKey, 45);
  // Neither 0 nor 1: the switch is expected to read ON.
  store.SetInt(GameOptions::kInvertLookKey, 2);
  store.SetInt(GameOptions::kLeftHandedKey, 1);
  StartGameplay();
  EXPECT_EQ(Read("Music Volume Text"), "0%");
  EXPECT_EQ(Read("Effects Volume Text"), "70%");
  EXPECT_EQ(LastVolume("music_loop"), 0.0f);
  // The dead zone ends at 40%, so 99 comes down to 40, or 0.4 on the joystick.
  EXPECT_EQ(Read("Dead Zone Text"), "40%");
  EXPECT_FLOAT_EQ(stick->deadZone, 0.4f);
  EXPECT_EQ(Read("Button Size Text"), "75%");
  // The smallest button size is 75%, so the stored 10 is raised to it and the range becomes 90 *
  // 0.75 = 67.5.
  EXPECT_FLOAT_EQ(stick->handleRange, 90.0f * 0.75f);
  EXPECT_EQ(Read("Frame Rate Button"), "60");
  EXPECT_EQ(Read("Invert Look Button"), "ON");
  EXPECT_TRUE(stick->mirrored);
  EXPECT_GT(RectOf("HUD/Action Button").min.x, 0.0f);
  // The right edge is checked, so the whole button has to lie in the left half.
  EXPECT_LT(RectOf("HUD/Action Button").max().x, harness.screenSize().x / 2) << "on the left";
}

}  // namespace
