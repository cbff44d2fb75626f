// The use control in the authored diner, held and let go through the player's inputs: every tool
// works it, the water lands where the crosshair points, and a task finished while it is held lets
// go of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sound_controller.h"
#include "fixtures/game/diner_player.h"
#include "fixtures/game/game_test_env.h"
#include "persistence/serialization_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_actions.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"

namespace {

using namespace game;
using gametest::DinerPlayer;

class UseControlTest : public ::testing::Test {
 protected:
  // The diner as a player left it: all of its trash binned and all but its last stain washed.
  void SaveAllButOneStainCleaned() {
    RestaurantDynamicProps props;
    props.trashCleanCount = kTrash;
    props.stainsCleanCount = kStains - 1;
    ASSERT_TRUE(SerializationManager::Save(kRestaurantDirectory, kRestaurantPropsItem, props));
  }

  // The first shown stain, or the one of that name.
  platform::SceneObject* Stain(const std::string& name = "") {
    platform::SceneObject* stains = player.restaurant()->restaurantData.wallStainsPrefab.get();
    for (int i = 0; stains && i < stains->childCount(); ++i) {
      platform::SceneObject* stain = stains->GetChild(i);
      if (name.empty() ? stain->activeSelf() : stain->name() == name) return stain;
    }
    return nullptr;
  }

  platform::InputActions& input() { return platform::InputActions::Of(harness.world()); }
  bool Applying() { return player.body().handsAnimator->GetBool("Apply"); }
  platform::AudioSource& toolSound() { return *SoundController::instance->toolSound; }

  static constexpr int kTrash = 30;
  static constexpr int kStains = 10;

  gametest::GameTestEnv env;
  platform::Harness harness;
  DinerPlayer player{harness};
};

TEST_F(UseControlTest, EveryPaintToolPlaysApplyAndItsSoundWhileHeld) {
  ASSERT_TRUE(player.StartFromMainMenu());
  struct Case {
    const char* tool;
    int subCatId;
    const char* sound;
  };
  for (const Case c : {Case{"WallBrush", 0, "tool_roller"}, Case{"FloorHammer", 1, "tool_hammer"},
                       Case{"CeilingBrushRod", 2, "tool_brush"}}) {
    SCOPED_TRACE(c.tool);
    // The paint tool opens the store on its finishes; the bought finish puts the tool in hand.
    ASSERT_TRUE(player.SelectTool(c.tool));
    ASSERT_TRUE(player.Buy(player.Item(CategoryName::RestaurantPaint, c.subCatId, 0)));
    ASSERT_EQ(PlayerStateName(PlayerController::instance->playerState), c.tool);
    harness.audio()->Clear();

    input().Press("Use");
    harness.Step();
    EXPECT_TRUE(player.body().isButtonDown);
    EXPECT_TRUE(Applying());
    EXPECT_EQ(harness.audio()->StartedClips(), std::vector<std::string>{c.sound});
    EXPECT_TRUE(toolSound().isPlaying());

    input().Release("Use");
    harness.Step();
    EXPECT_FALSE(player.body().isButtonDown);
    EXPECT_FALSE(Applying());
    EXPECT_FALSE(toolSound().isPlaying());
  }
}

TEST_F(UseControlTest, WashingTheLastStainWhileSprayingLetsGoOfTheUseControl) {
  SaveAllButOneStainCleaned();
  ASSERT_TRUE(player.StartFromMainMenu());
  const RestaurantManager& r = *player.restaurant();
  ASSERT_EQ(r.taskManager->currentTaskIndex, r.stainTaskIndex);
  platform::SceneObject* last = Stain();
  ASSERT_NE(last, nullptr);

  ASSERT_TRUE(player.SelectTool("waterShower"));
  ASSERT_TRUE(player.SprayUntilWashed(last));  // the use control still held
  EXPECT_EQ(r.taskManager->currentTaskIndex, r.wallTaskIndex);
  EXPECT_EQ(PlayerController::instance->playerState, PlayerState::EmptyHand);
  EXPECT_FALSE(player.body().isButtonDown);
  EXPECT_FALSE(Applying());
  EXPECT_FALSE(PlayerController::instance->isSpraying());

  // The player's own release changes nothing now; the next press with a tool works it again.
  input().Release("Use");
  harness.Step();
  EXPECT_FALSE(player.body().isButtonDown);
  ASSERT_TRUE(player.SelectTool("waterShower"));
  input().Press("Use");
  harness.Step();
  EXPECT_TRUE(player.body().isButtonDown);
  EXPECT_TRUE(Applying());
  EXPECT_TRUE(PlayerController::instance->isSpraying());
  input().Release("Use");
  harness.Step();
  EXPECT_FALSE(player.body().isButtonDown);
  EXPECT_FALSE(Applying());
}

// Another tool taken while the use control is held: the one put away stops, and the control is
// let go rather than left down with nothing to release it.
TEST_F(UseControlTest, SwitchingToolsWhileHoldingLetsGoOfTheUseControl) {
  ASSERT_TRUE(player.StartFromMainMenu());
  ASSERT_TRUE(player.SelectTool("waterShower"));
  input().Press("Use");
  harness.Step();
  ASSERT_TRUE(PlayerController::instance->isSpraying());
  ASSERT_TRUE(player.SelectTool("Dustbin"));
  EXPECT_FALSE(player.body().isButtonDown);
  EXPECT_FALSE(Applying());
  EXPECT_FALSE(PlayerController::instance->isSpraying());
  EXPECT_FALSE(toolSound().isPlaying());
  input().Release("Use");
  harness.Step();
  EXPECT_FALSE(player.body().isButtonDown);
}

// Looking straight at a stain from where a player sprays, the water lands on it: sweeping the
// crosshair over the stain washes it without aiming off it.
class SprayAimTest : public UseControlTest, public ::testing::WithParamInterface<float> {};

TEST_P(SprayAimTest, TheWaterLandsWhereTheCrosshairPoints) {
  ASSERT_TRUE(player.StartFromMainMenu());
  // On the wall left of the door, facing the room: three metres of free floor in front of it.
  platform::SceneObject* stain = Stain("Stain 2");
  ASSERT_NE(stain, nullptr);
  ASSERT_TRUE(player.SelectTool("waterShower"));
  EXPECT_TRUE(player.SprayUntilWashed(stain, GetParam())) << stain->path();
  input().Release("Use");
}

INSTANTIATE_TEST_SUITE_P(Distances, SprayAimTest, ::testing::Values(1.5f, 3.0f),
                         [](const auto& info) { return info.param < 2.0f ? std::string("Near") : std::string("Far"); });

}  // namespace
