// The autoplay bot on a fresh save, end to end: it renovates and furnishes the whole diner through
// the player's inputs with the starting cash, opens it, and cooks and serves until five customers
// have paid.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "fixtures/game/game_test_env.h"
#include "runner/run.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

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
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_EQ(runner::Run(options, out, err), 0);
  std::rewind(out);
  std::string text;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) text += buffer;
  std::fclose(out);
  std::fclose(err);

  const json summary = json::parse(text);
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

}  // namespace
