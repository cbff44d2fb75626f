// The gameplay HUD in the real restaurant scene: settings (sound toggle, look sensitivity), the
// sound hub and the tool panel, worked through the widgets as the player works them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/sound_controller.h"
#include "fixtures/game/game_test_env.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/harness/harness.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/storage/settings.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;

// Loads the real scenes, works the widgets by their scene paths and checks that a change reaches
// every place that depends on it: label, stored setting, first-person body, audio and event log.
// StartGameplay opens the gameplay scene alone and fills in body, so it has to run before body is
// read, and settings meant to be found at start are stored before it. Two tests come in through
// the main menu instead, because they need the loaded catalogue or the sound hub carried over from
// there.
constexpr const char* kSlider = "HUD/Settings Panel/Sensitivity Slider";

class HudTest : public ::testing::Test {
 protected:
  // Starts the gameplay scene on its own, as the headless runner's tests do.
  void StartGameplay() {
    ASSERT_TRUE(harness.LoadScene("gameplay"));
    // Gives the scene's objects a few frames to start before the body and the two shared instances
    // are looked up.
    harness.StepSeconds(0.3f);
    body = platform::FirstPersonController::instance();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(UIController::instance && SoundController::instance);
  }
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : env.analytics().events()) names.push_back(e.name);
    return names;
  }
  bool MusicPlaying() { return SoundController::instance->bgMusicPlayer->isPlaying(); }
  // The fallback of -100 is no value these tests store, so a missing key cannot pass for a real
  // setting.
  int StoredSetting(const char* key) { return platform::storage::Settings::Shared().GetInt(key, -100); }

  gametest::GameTestEnv env;
  platform::Harness harness;
  platform::FirstPersonController* body = nullptr;
};

TEST_F(HudTest, FirstRunPlaysSoundWithMediumSensitivity) {
  StartGameplay();
  EXPECT_EQ(harness.ReadText("HUD/Settings Panel/Sensitivity Text"), "Medium");
  EXPECT_EQ(harness.ReadText("HUD/Settings Panel/Sound Button"), "ON");
  // With nothing stored, the slider value is 6, inside the Medium band of 5 to 8. It is added to
  // the body's starting sensitivity on both axes.
  EXPECT_FLOAT_EQ(body->horizontalSensitivity, body->startHorSensitvity + 6.0f);
  EXPECT_FLOAT_EQ(body->verticalSensitivity, body->startVerSensitivity + 6.0f);
  EXPECT_TRUE(body->isMusicOnFootStep);
  EXPECT_TRUE(MusicPlaying());
  EXPECT_EQ(StoredSetting("Sound"), 1);
}

TEST_F(HudTest, SensitivityLabelFollowsTheSliderBands) {
  StartGameplay();
  ASSERT_TRUE(harness.PressButton("HUD/Settings Button"));
  ASSERT_TRUE(harness.IsShown("HUD/Settings Panel"));
  struct Case {
    int value;
    const char* label;
  };
  // The values sit on the edges of the bands: 0 to 4 is Low, 5 to 8 Medium and 9 to 12 High. A
  // limit that is off by one fails here.
  for (const Case& c : {Case{0, "Low"}, Case{4, "Low"}, Case{5, "Medium"}, Case{8, "Medium"}, Case{9, "High"},
                        Case{12, "High"}}) {
    SCOPED_TRACE(c.value);
    ASSERT_TRUE(harness.SetSlider(kSlider, static_cast<float>(c.value))) << harness.lastError();
    EXPECT_EQ(harness.ReadText("HUD/Settings Panel/Sensitivity Text"), c.label);
    EXPECT_EQ(StoredSetting("senstivity"), c.value);
    // The value is added to the starting sensitivity, not to the current one: after 4 and then 5
    // the body is at start + 5, not start + 9.
    EXPECT_FLOAT_EQ(body->horizontalSensitivity, body->startHorSensitvity + static_cast<float>(c.value));
  }
  // The log has not been cleared in this test, so its front is the first event since the start,
  // before any slider change.
  EXPECT_EQ(Events().front(), "Sound_on");
  ASSERT_TRUE(harness.PressButton("HUD/Settings Panel/Close"));
  EXPECT_FALSE(harness.IsShown("HUD/Settings Panel"));
}

TEST_F(HudTest, AStoredSensitivityOutsideTheSliderIsBroughtIntoRange) {
  // Stored before the scene loads, since the value is read at start. 40 is brought down to the
  // slider's top of 12, which gives High and start + 12.
  platform::storage::Settings::Shared().SetInt("senstivity", 40);
  StartGameplay();
  EXPECT_EQ(harness.ReadText("HUD/Settings Panel/Sensitivity Text"), "High");
  EXPECT_FLOAT_EQ(body->horizontalSensitivity, body->startHorSensitvity + 12.0f);
  // The label function copes with values below the slider too, without relying on the caller to
  // limit them first.
  EXPECT_EQ(UIController::SensitivityLabel(-7), "Low");
}

TEST_F(HudTest, SoundOffSilencesEveryChannelAndOnRestartsTheMusic) {
  StartGameplay();
  ASSERT_TRUE(harness.PressButton("HUD/Settings Button"));
  // Drops the events from start-up, so that the counts at the end cover only the two presses of
  // the sound button.
  env.analytics().Clear();
  ASSERT_TRUE(harness.PressButton("HUD/Settings Panel/Sound Button"));
  EXPECT_EQ(harness.ReadText("HUD/Settings Panel/Sound Button"), "OFF");
  EXPECT_EQ(StoredSetting("Sound"), 0);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_FALSE(body->isMusicOnFootStep);

  // Buttons, the tool and objects: nothing is heard.
  harness.audio()->Clear();
  ASSERT_TRUE(harness.PressButton("HUD/Settings Panel/Close"));
  ASSERT_TRUE(harness.PressButton("HUD/Inventory Button"));
  // Puts the shower in the hand, so that the Use control below has a tool to run.
  ASSERT_TRUE(harness.PressButton("HUD/Inventory Panel/Tools/waterShower"));
  harness.Step();
  platform::InputActions::Of(harness.world()).Press("Use");
  // Use is held for three frames, long enough for the spray to start and for any sound of its own
  // to be heard.
  harness.Step(3);
  platform::InputActions::Of(harness.world()).Release("Use");
  // Calls the hub directly with a real clip, which covers sounds from objects without needing one
  // in reach.
  SoundController::instance->OnInteractWithObjects(UIController::instance->buttonClickedSound);
  harness.Step();
  // Without this check the empty clip list could simply mean that the tool never ran.
  EXPECT_TRUE(PlayerController::instance->particalSystem);  // the spray did run
  EXPECT_EQ(harness.audio()->StartedClips(), std::vector<std::string>{});

  ASSERT_TRUE(harness.PressButton("HUD/Settings Button"));
  ASSERT_TRUE(harness.PressButton("HUD/Settings Panel/Sound Button"));
  EXPECT_EQ(harness.ReadText("HUD/Settings Panel/Sound Button"), "ON");
  EXPECT_EQ(StoredSetting("Sound"), 1);
  EXPECT_TRUE(MusicPlaying());
  const auto clips = harness.audio()->StartedClips();
  // The order matters: music first, then the click, so sound is already on again when the button's
  // own click is played. Opening the settings just before adds no clip, because sound was still
  // off.
  EXPECT_EQ(clips, (std::vector<std::string>{"music_loop", "ui_click"}));
  const auto events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "Sound_off"), 1);
  EXPECT_EQ(events.back(), "Sound_on");
}

TEST_F(HudTest, AnyValueButOneTurnsTheHubOffAndIsStoredAsGiven) {
  StartGameplay();
  // Only 1 means on. 5 therefore silences the hub, yet the store keeps 5 and not 0.
  SoundController::instance->OnMusicChanged(5);
  EXPECT_FALSE(SoundController::instance->isMusicOn);
  EXPECT_FALSE(MusicPlaying());
  EXPECT_EQ(StoredSetting("Sound"), 5);
}

TEST_F(HudTest, APaintToolButtonAsksForAFinishInsteadOfSwitchingTheHand) {
  // From the menu, so that the catalogue the store is built from is loaded.
  harness.world().SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
  // Index 0 is the first entry of the list set above, the main menu.
  ASSERT_TRUE(harness.world().LoadSceneNow(0));
  // The instance is tested before its flag, as it may not exist yet in the first frames. The wait
  // gives up after 2 s.
  ASSERT_TRUE(harness.StepUntil([] { return GameManager::instance && GameManager::instance->isDataLoaded; }, 2.0f));
  ASSERT_TRUE(harness.PressButton("Menu/Play"));
  harness.StepSeconds(2.0f);  // the restaurant, then the store one sub-category per frame
  ASSERT_EQ(harness.world().activeSceneName(), "Gameplay");
  ASSERT_TRUE(harness.PressButton("HUD/Inventory Button"));
  ASSERT_TRUE(harness.IsShown("HUD/Inventory Panel"));
  ASSERT_TRUE(harness.PressButton("HUD/Inventory Panel/Tools/WallBrush"));
  // The press leads to the store, so the hand stays empty until a finish is chosen.
  EXPECT_EQ(PlayerController::instance->GetPlayerState(), PlayerState::EmptyHand);
  EXPECT_FALSE(harness.IsShown("HUD/Inventory Panel"));
  // The walls are reachable by the ray while their tool is chosen.
  const Restaurant& r = ActiveRestaurant()->restaurantData;
  ASSERT_FALSE(r.walls.empty());
  EXPECT_EQ(r.walls.front()->object()->layer(), 0);
  // The store opens on the wall paints, so that a finish is chosen first.
  const UIController& ui = *UIController::instance;
  ASSERT_TRUE(ui.restStorePanel);
  EXPECT_TRUE(ui.restStorePanel->activeInHierarchy());
  EXPECT_EQ(ui.currentCategory, CategoryName::RestaurantPaint);
  EXPECT_EQ(ui.currentSubCatId, 0);
}

TEST_F(HudTest, TheMenusSoundHubIsKeptAndTheGameplayCopyGoes) {
  harness.world().SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
  ASSERT_TRUE(harness.world().LoadSceneNow(0));
  ASSERT_TRUE(harness.StepUntil([] { return GameManager::instance && GameManager::instance->isDataLoaded; }, 2.0f));
  // The plain pointer is kept across the scene change, to tell the same hub from a new one in its
  // place.
  SoundController* menuHub = SoundController::instance.get();
  ASSERT_NE(menuHub, nullptr);
  ASSERT_TRUE(harness.PressButton("Menu/Play"));
  harness.StepSeconds(0.3f);
  ASSERT_EQ(harness.world().activeSceneName(), "Gameplay");
  EXPECT_EQ(SoundController::instance.get(), menuHub);
  EXPECT_EQ(harness.world().FindObjectsOfType<SoundController>(true).size(), 1u);
  EXPECT_TRUE(MusicPlaying());
  // Only 0.3 s is stepped after Play, so music restarted in this scene must be below 0.5 s.
  EXPECT_LT(menuHub->bgMusicPlayer->time(), 0.5f);  // started from the top in this scene
}

}  // namespace
