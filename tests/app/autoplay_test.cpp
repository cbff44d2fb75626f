// The autoplay bot on a fresh save, end to end: it renovates and furnishes the whole diner through
// the player's inputs with the starting cash, opens it, and cooks and serves until five customers
// have paid.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "core/career.h"
#include "fixtures/game/game_test_env.h"
#include "persistence/player_data.h"
#include "persistence/serialization_manager.h"
#include "kitchen/plate.h"
#include "platform/harness/harness.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "runner/autoplay.h"
#include "runner/driver.h"
#include "runner/game_start.h"
#include "runner/run.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

// A headless run that must succeed, and the JSON summary it printed.
void RunForSummary(const runner::RunOptions& options, json& summary) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int code = runner::Run(options, out, err);
  std::rewind(out);
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  std::fclose(out);
  std::fclose(err);
  ASSERT_EQ(code, 0) << text;
  summary = json::parse(text);
}

TEST(AutoplayTest, AFreshSaveIsRenovatedFurnishedOpenedAndServesFivePayingCustomers) {
  gametest::GameTestEnv env;
  testsupport::TempDir files;
  runner::RunOptions options;
  options.autoplay = true;
  options.customers = 5;
  // Half the frames of the game's 1/60 s for the same play: the suite's debug build stays quick.
  options.frameTime = 1.0 / 30.0;
  options.frameTimeGiven = true;
  options.json = true;
  options.progress = false;
  options.stateJson = (files.path() / "state.json").string();
  json summary;
  ASSERT_NO_FATAL_FAILURE(RunForSummary(options, summary));
  EXPECT_EQ(summary["ok"], true);
  EXPECT_EQ(summary["mode"], "autoplay");
  EXPECT_GT(summary["frames"].get<int>(), 0);
  EXPECT_EQ(summary["customersServed"], 5);
  const auto& lines = summary["milestones"];
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().get<std::string>().find("customer 5 paid"), std::string::npos) << lines;

  std::ifstream in(options.stateJson);
  const json state = json::parse(in);
  // Every task is done, opening for the day too.
  ASSERT_EQ(state["tasks"].size(), 8u);
  for (const json& task : state["tasks"]) EXPECT_EQ(task["completed"], true) << task;
  EXPECT_EQ(state["open"], true);
  EXPECT_EQ(state["trash"]["lying"], 0);
  EXPECT_EQ(state["stains"]["showing"], 0);
  EXPECT_EQ(state["surfaces"]["wallsFinished"], 12);
  EXPECT_EQ(state["surfaces"]["floorsFinished"], 8);
  EXPECT_EQ(state["surfaces"]["ceilingsFinished"], 8);
  EXPECT_EQ(state["placed"]["tableSlots"].size(), 6u);
  EXPECT_EQ(state["placed"]["kitchenSlots"].size(), 4u);
  // The cheapest of everything (finishes 20 + 25 + 15, equipment 60 + 40 + 30 + 40, tables 6 x 40)
  // leaves 130; every dish sells for more than its groceries.
  EXPECT_GT(state["cash"].get<int>(), 600 - 470);
}

// Career through the bot: two days, each opened, served, closed at the sign board and summed up;
// the summary lists each day's figures and the profile ends with the experience they add up to.
TEST(AutoplayTest, CareerDaysAreServedClosedAndSummedUpDayByDay) {
  gametest::GameTestEnv env;
  runner::RunOptions options;
  options.autoplay = true;
  options.career = true;
  options.days = 2;
  options.customers = 2;
  options.frameTime = 1.0 / 30.0;
  options.frameTimeGiven = true;
  options.json = true;
  options.progress = false;
  json summary;
  ASSERT_NO_FATAL_FAILURE(RunForSummary(options, summary));
  ASSERT_EQ(summary["days"].size(), 2u) << summary;
  int xp = 0;
  for (int d = 0; d < 2; ++d) {
    const json& day = summary["days"][d];
    SCOPED_TRACE(day.dump());
    EXPECT_EQ(day["day"], d + 1);
    EXPECT_GE(day["served"].get<int>() + day["gaveUp"].get<int>(), 2);
    EXPECT_EQ(day["customers"], day["served"].get<int>() + day["wrongOrders"].get<int>() + day["gaveUp"].get<int>());
    EXPECT_GT(day["cashEarned"].get<int>(), 0);
    EXPECT_GT(day["groceriesBought"].get<int>(), 0);
    xp += day["xpGained"].get<int>();
  }
  EXPECT_GT(xp, 0);
  auto saved = game::SerializationManager::LoadRecord<game::PlayerDynamicData>("pl", "pldata");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->currentXps, xp);
  EXPECT_EQ(saved->playerLevel, summary["days"][1]["level"]);
  game::career::SetRunMode(std::nullopt);
}


// The diner has one fries plate. It goes out on the tray with a fries order and comes back to the
// kitchen when that customer has eaten; a fries order taken before then has to wait for it. These
// seeds draw such orders: with the plate on a customer's table (359), or coming home while the
// bot is on its way to the table (182).
class AutoplaySeedTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(AutoplaySeedTest, AFriesOrderTakenWhileTheFriesPlateIsOutIsCookedWhenItComesBack) {
  gametest::GameTestEnv env;
  platform::Harness::Options harnessOptions;
  harnessOptions.frameSeconds = 1.0f / 30.0f;
  platform::Harness harness(harnessOptions);
  runner::Driver driver(harness);
  runner::ApplySeed(GetParam());
  runner::UseGameScenes(driver);
  ASSERT_TRUE(driver.LoadScene("MainMenu")) << driver.lastError();

  // Each time the bot starts on a fries order: whether the fries plate is still on the tray, which
  // has just gone to a customer or stands on a table.
  int friesOrders = 0, withThePlateOut = 0;
  std::string phase;
  const auto progress = [&](double, const std::string& what) {
    if (what == phase) return;
    phase = what;
    if (what != "cooking Fries") return;
    ++friesOrders;
    const platform::SceneObject* tray = harness.FindIncludingHidden("Serving Tray");
    for (const game::Plate* p : harness.world().FindObjectsOfType<game::Plate>())
      if (p->isFriesPlate && tray && p->object()->IsChildOf(tray)) ++withThePlateOut;
  };
  const runner::AutoplayReport report = runner::RunAutoplay(driver, {.customers = 5}, [](const std::string&) {}, progress);

  EXPECT_TRUE(report.reached) << report.failure;
  EXPECT_EQ(report.customersServed, 5);
  // The seed still draws the case it is here for (else pick another with scripts/autoplay-seeds).
  EXPECT_GT(withThePlateOut, 0) << friesOrders << " fries orders, none with the plate out";
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplaySeedTest, ::testing::Values(182u, 359u),
                         [](const auto& info) { return "Seed" + std::to_string(info.param); });

}  // namespace
