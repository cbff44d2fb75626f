// The whole start-up, headless, from the main-menu scene to the restaurant ready for play.
#include <gtest/gtest.h>

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "fixtures/game/game_test_env.h"
#include "guidance/instruction_task_manager.h"
#include "persistence/player_data.h"
#include "platform/harness/harness.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"

namespace {

using namespace game;

TEST(StartupTest, MenuToReadyRestaurantWithoutErrors) {
  gametest::GameTestEnv env;
  platform::log::ScopedCapture log;
  platform::Harness harness;
  platform::World& world = harness.world();
  world.SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
  ASSERT_TRUE(world.LoadSceneNow(0));

  // Four frames of catalogue, then the profile: the menu hides the loading screen.
  ASSERT_TRUE(harness.StepUntil([] { return GameManager::instance && GameManager::instance->isDataLoaded; }, 2.0f));
  ASSERT_TRUE(PlayerData::instance);
  EXPECT_TRUE(PlayerData::instance->isLoaded());
  harness.StepSeconds(0.2f);
  EXPECT_FALSE(harness.IsShown("Loading Screen"));
  EXPECT_EQ(harness.ReadText("Menu/Cash/Cash Text"), "600");

  ASSERT_TRUE(harness.PressButton("Menu/Play"));
  EXPECT_TRUE(harness.IsShown("Loading Screen"));
  harness.Step();
  ASSERT_EQ(world.activeSceneName(), "Gameplay");
  ASSERT_TRUE(GameController::instance);
  RestaurantManager* restaurant = ActiveRestaurant();
  ASSERT_NE(restaurant, nullptr);

  ASSERT_TRUE(harness.StepUntil([&] { return !harness.IsShown("Loading Screen"); }, 2.0f));
  const Restaurant& r = restaurant->restaurantData;
  EXPECT_EQ(r.walls.size(), 12u);
  EXPECT_EQ(r.floors.size(), 8u);
  EXPECT_EQ(r.ceilings.size(), 8u);
  // Six tables' slots, then the five decorations' (two on the floor, three on the walls).
  ASSERT_EQ(r.placableItems.size(), 11u);
  for (std::size_t i = 0; i < r.placableItems.size(); ++i) EXPECT_EQ(r.placableItems[i].holdsDecoration(), i >= 6) << i;
  EXPECT_EQ(restaurant->trashCount, 30);
  EXPECT_EQ(restaurant->stainsCount, 10);
  ASSERT_TRUE(restaurant->taskManager);
  EXPECT_EQ(restaurant->taskManager->restaurantTasks.size(), 8u);
  // The decorations are no part of the tables' task.
  EXPECT_EQ(restaurant->taskManager->restaurantTasks[static_cast<std::size_t>(restaurant->itemPlaceTaskId)].totalTaskObjects, 6);
  EXPECT_EQ(harness.ReadText("HUD/Steps Panel/Steps Text"), "Open bag, select trash bin, and remove trash. \t 0/30");
  EXPECT_EQ(harness.ReadText("HUD/Top Cash/Cash Text"), "600");

  for (const auto& line : log.lines())
    EXPECT_NE(line.level, platform::log::Level::Error) << line.text;
  for (const auto& line : log.lines())
    EXPECT_NE(line.level, platform::log::Level::Warn) << line.text;
}

}  // namespace
