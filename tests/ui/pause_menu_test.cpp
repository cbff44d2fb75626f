// The pause menu in the real gameplay scene: it stops the diner, keeps the gameplay controls
// off while open, stacks the settings on top, and leaves for the main menu only after saving.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/game_manager.h"
#include "fixtures/game/game_test_env.h"
#include "platform/harness/harness.h"
#include "platform/input/input_actions.h"
#include "platform/scene/world.h"
#include "ui/pause_menu.h"

namespace {

using namespace game;

// Enters the diner through the main menu, as a player would, and checks how the pause menu governs
// the game clock, the controls and the way out. SetUp ends in the running gameplay scene. The
// tests then pause by button, control or lost focus, and compare panel visibility with the clock's
// time scale, which is 0 while paused and 1 otherwise.
class PauseMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness.world().SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
    ASSERT_TRUE(harness.world().LoadSceneNow(0));
    ASSERT_TRUE(harness.StepUntil([] { return GameManager::instance && GameManager::instance->isDataLoaded; }, 2.0f));
    ASSERT_TRUE(harness.PressButton("Menu/Play"));
    harness.StepSeconds(1.0f);
    ASSERT_EQ(harness.world().activeSceneName(), "Gameplay");
  }
  platform::InputActions& actions() { return platform::InputActions::Of(harness.world()); }
  void Raise(std::string_view action) {
    // Press and release both come before the step, so a single frame sees the whole tap.
    actions().Press(action);
    actions().Release(action);
    harness.Step();
  }

  gametest::GameTestEnv env;
  platform::Harness harness;
};

TEST_F(PauseMenuTest, PausedTheDinerStandsStillAndItsControlsDoNothing) {
  ASSERT_TRUE(harness.PressButton("HUD/Pause Button"));
  ASSERT_TRUE(harness.IsShown("HUD/Pause Menu"));
  const float before = harness.world().time();
  // Frames still run here, but with the time scale at 0 they add nothing to the game time.
  harness.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(harness.world().time(), before) << "no game time passes";
  Raise(platform::actions::kToolPanel);  // Tab
  EXPECT_FALSE(harness.IsShown("HUD/Inventory Panel"));

  ASSERT_TRUE(harness.PressButton("HUD/Pause Menu/Box/Resume"));
  EXPECT_FALSE(harness.IsShown("HUD/Pause Menu"));
  harness.StepSeconds(0.5f);
  EXPECT_GT(harness.world().time(), before);
  // The same tap now opens the panel, which shows that the pause blocked it earlier and not a dead
  // control.
  Raise(platform::actions::kToolPanel);
  EXPECT_TRUE(harness.IsShown("HUD/Inventory Panel"));
}

TEST_F(PauseMenuTest, ThePauseControlClosesTheSettingsOnTopFirstThenResumes) {
  Raise(platform::actions::kPause);  // Esc
  ASSERT_TRUE(harness.IsShown("HUD/Pause Menu"));
  ASSERT_TRUE(harness.PressButton("HUD/Pause Menu/Box/Settings"));
  ASSERT_TRUE(harness.IsShown("HUD/Settings Panel"));
  Raise(platform::actions::kPause);
  EXPECT_FALSE(harness.IsShown("HUD/Settings Panel"));
  EXPECT_TRUE(harness.IsShown("HUD/Pause Menu"));
  // Closing the settings must not restart the clock, because the pause menu below them is still
  // open.
  EXPECT_EQ(harness.world().clock().timeScale, 0.0f);
  Raise(platform::actions::kPause);
  EXPECT_FALSE(harness.IsShown("HUD/Pause Menu"));
  EXPECT_EQ(harness.world().clock().timeScale, 1.0f);
}

TEST_F(PauseMenuTest, LosingTheWindowsFocusOpensThePauseMenu) {
  harness.world().SetFocus(false);
  harness.Step();
  EXPECT_TRUE(harness.IsShown("HUD/Pause Menu"));
  EXPECT_EQ(harness.world().clock().timeScale, 0.0f);
  harness.world().SetFocus(true);
  harness.Step();
  EXPECT_TRUE(harness.IsShown("HUD/Pause Menu")) << "the player resumes when ready";
}

TEST_F(PauseMenuTest, QuitToMenuSavesTheDinerBeforeLeaving) {
  const auto saved = env.dataDir() / "RestaurantData" / "RestaurantData.meta";
  // Removes a save left from entering the diner, so that a file found later was written by
  // quitting. Removing a file that does not exist is no error.
  std::filesystem::remove(saved);
  ASSERT_TRUE(harness.PressButton("HUD/Pause Button"));
  ASSERT_TRUE(harness.PressButton("HUD/Pause Menu/Box/Quit To Menu"));
  // Checked before any further frame is stepped, so the save must be finished within the button
  // press itself.
  EXPECT_TRUE(std::filesystem::exists(saved)) << "saved at the moment of leaving";
  harness.StepSeconds(0.5f);
  EXPECT_EQ(harness.world().activeSceneName(), "MainMenu");
  EXPECT_EQ(harness.world().clock().timeScale, 1.0f) << "the menu does not inherit the stopped clock";
  EXPECT_FALSE(harness.world().paused());
}

}  // namespace
