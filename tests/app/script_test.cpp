// Scripted runs: the script's format is checked before anything runs, `expect` reads the game's
// state and says what it read, and a script plays the diner through the player's inputs.
#include "runner/script.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fixtures/game/game_test_env.h"
#include "platform/harness/harness.h"
#include "runner/driver.h"
#include "runner/expect.h"
#include "runner/game_start.h"
#include "runner/state_dump.h"

namespace {

using nlohmann::json;
using runner::ParseScript;

TEST(ScriptFormatTest, ABadLineIsReportedWithItsNumberBeforeAnythingRuns) {
  struct Case {
    const char* script;
    const char* message;
  };
  // Some messages are cut short, since the start is what gets compared. `1e12` is a readable
  // number but lies outside 0 to 86400, and `2.5` fails because a frame count must be whole.
  const Case cases[] = {
      {"play\n\njump\n", "s.txt:3: unknown command 'jump'"},
      {"# comment\nwait soon\n", "s.txt:2: wait: expected seconds"},
      {"wait -1\n", "s.txt:1: wait: expected seconds"},
      {"wait 1e12\n", "s.txt:1: wait: expected seconds (a number from 0 to 86400)"},
      {"frames 99999999999\n", "s.txt:1: frames: expected a whole number"},
      {"frames 2.5\n", "s.txt:1: frames: expected a whole number"},
      {"goto\n", "s.txt:1: goto: expected a scene path"},
      {"buy Hats 0 0\n", "s.txt:1: buy: expected CATEGORY SUBCAT ITEMID"},
      {"buy Grocery 0\n", "s.txt:1: buy: expected CATEGORY SUBCAT ITEMID"},
      {"action now\n", "s.txt:1: action: takes nothing after it"},
      {"expect cash 600\n", "s.txt:1: expect: expected QUERY OP VALUE"},
      {"expect wealth == 600\n", "s.txt:1: expect: unknown query 'wealth'"},
      {"expect task two count == 1\n", "s.txt:1: expect: expected 'task N count|total|done'"},
      {"expect hand > \"WallBrush\"\n", "s.txt:1: expect: '>' compares numbers"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    EXPECT_FALSE(ParseScript(c.script, "s.txt", error));
    // `rfind` with position 0 looks at the start of the error and nowhere else, so this is a
    // starts-with check. Further text may follow, as the range does after "expected seconds".
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

// A `#` begins a comment except inside quotes, where it belongs to the value. The comment line and
// the blank line yield no command, so five lines of text give three commands.
TEST(ScriptFormatTest, CommentsBlankLinesAndQuotedHashesAreRead) {
  std::string error;
  const auto script = ParseScript(
      "  # a tester's note\n\nbuy RestaurantPaint 0 2   # cherry\n"
      "expect instruction == \"Task #1 done\"\ntap HUD/Store Panel/Close\n",
      "s.txt", error);
  // Stops the test here on a parse failure, because the lines below dereference the script and
  // index its commands.
  ASSERT_TRUE(script) << error;
  ASSERT_EQ(script->commands.size(), 3u);
  EXPECT_EQ(script->commands[0].line, 3);
  // The category is stored as a number in front of the two that were typed: `RestaurantPaint 0 2`
  // becomes 2, 0, 2.
  EXPECT_EQ(script->commands[0].numbers, (std::vector<double>{2, 0, 2}));
  EXPECT_EQ(script->commands[1].expectation->value, "Task #1 done");
  // A path may contain spaces without quotes; the rest of the line is kept as one argument.
  EXPECT_EQ(script->commands[2].argument, "HUD/Store Panel/Close");
}

// The queries run against a hand-written state instead of a played game, so the expected readings
// are fixed. The harness has no scene loaded, which is why `active HUD/Store Panel` reads false.
TEST(ExpectTest, QueriesReadTheStateAndAFailureSaysWhatWasRead) {
  gametest::GameTestEnv env;
  platform::Harness harness;
  // Query names do not always match the keys: `current-task` reads `currentTask`, `plate-state`
  // reads the entry in `plates`, and `customers` gives the length of its array. Stock is keyed by
  // the item id as text, so `stock 5` finds "5".
  const json state = {{"cash", 580},
                      {"hand", "WallBrush"},
                      {"held", nullptr},
                      {"currentTask", 2},
                      {"tasks", json::array({{{"count", 30}, {"total", 30}, {"completed", true}},
                                             {{"count", 0}, {"total", 10}, {"completed", false}}})},
                      {"stock", {{"5", 2}}},
                      {"customers", json::array({{{"status", "waitForOrder"}, {"order", "Fries"}}})},
                      {"plates", json::array({{{"state", "empty"}}})},
                      {"stove", {{"state", "on"}}},
                      {"fryer", nullptr}};
  struct Case {
    const char* expectation;
    bool holds;
    const char* says;
  };
  // An index or id that is absent reads as null, and null is not zero: `task 7 count == 0` and
  // `stock 6 == 0` both fail, while `customer 1 status == null` holds. Quotes are optional for a
  // word such as WallBrush but turn 580 into text, which then differs from the number.
  const Case cases[] = {
      {"cash == 580", true, ""},
      {"cash != 580", false, "cash is 580"},
      {"cash < 600", true, ""},
      {"cash > 600", false, "cash is 580"},
      {"hand == \"WallBrush\"", true, ""},
      {"hand == WallBrush", true, ""},
      {"hand == \"FloorHammer\"", false, "hand is \"WallBrush\""},
      {"held == null", true, ""},
      {"current-task == 2", true, ""},
      {"task 0 done == true", true, ""},
      {"task 1 total == 10", true, ""},
      {"task 1 count > 0", false, "task 1 count is 0"},
      {"task 7 count == 0", false, "task 7 count is null"},
      {"stock 5 == 2", true, ""},
      {"stock 6 == 0", false, "stock 6 is null"},
      {"customers == 1", true, ""},
      {"customer 0 status == \"waitForOrder\"", true, ""},
      {"customer 1 status == null", true, ""},
      {"plate-state == \"empty\"", true, ""},
      {"stove == \"on\"", true, ""},
      {"fryer == null", true, ""},
      {"active HUD/Store Panel == true", false, "active HUD/Store Panel is false"},
      // A number written as a text is a text.
      {"cash == \"580\"", false, "cash is 580"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectation);
    std::string error;
    const auto e = runner::ParseExpectation(c.expectation, error);
    ASSERT_TRUE(e) << error;
    EXPECT_EQ(runner::CheckExpectation(*e, harness, state, error), c.holds);
    // The reason is compared for failing expectations alone; the empty `says` of the others is a
    // filler and is not checked.
    if (!c.holds) {
      EXPECT_EQ(error, c.says);
    }
  }
}

// The diner played by a script: the documented example renovates one wall.
class ScriptRunTest : public ::testing::Test {
 protected:
  // Parses before touching the driver, so a malformed script fails without loading a scene. The
  // game's scenes are registered before MainMenu is loaded by name. On false, `error` holds the
  // reason from whichever stage stopped.
  bool Run(const std::string& text, std::string& error) {
    const auto script = ParseScript(text, "test.txt", error);
    if (!script) return false;
    runner::UseGameScenes(driver);
    if (!driver.LoadScene("MainMenu")) {
      error = driver.lastError();
      return false;
    }
    return runner::RunScript(*script, driver, {}, error);
  }

  // The order matters: the driver is built from the harness, so the harness must be declared
  // before it. Destruction runs in reverse, so the driver goes first and the environment last.
  gametest::GameTestEnv env;
  platform::Harness harness;
  runner::Driver driver{harness};
};

// The script checks itself as it goes: the paint costs 20, taking cash from 600 to 580 and putting
// the brush in the hand, and one action on the wall moves task 2 from 0 to 1. The dumped file is
// then read back to confirm the same result from outside the script.
TEST_F(ScriptRunTest, TheDocumentedExampleRenovatesOneWall) {
  const std::filesystem::path out = env.dataDir() / "after-one-wall.json";
  std::string error;
  ASSERT_TRUE(
      Run("play\nexpect cash == 600\nexpect task 2 count == 0\n"
          "buy RestaurantPaint 0 0\nexpect hand == \"WallBrush\"\nexpect cash == 580\n"
          "goto Restaurant/Walls/Wall 0\nexpect hover == \"Wall\"\naction\nexpect task 2 count == 1\n"
          "state " +
              out.string() + "\n",
          error))
      << error;
  std::ifstream in(out);
  const json state = json::parse(in);
  EXPECT_EQ(state["surfaces"]["walls"][0], 0);
  EXPECT_EQ(state["surfaces"]["wallsFinished"], 1);
  EXPECT_EQ(state["cash"], 580);
}

TEST_F(ScriptRunTest, AFailingLineStopsTheRunWithItsNumberAndWhatWentWrong) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"play\nexpect cash == 600\nexpect cash == 10\nexpect cash == 600\n",
       "test.txt:3: expect cash == 10: cash is 600"},
      {"play\naction\n", "test.txt:2: action: "},
      {"play\ngoto Restaurant/Nowhere\n", "test.txt:2: goto Restaurant/Nowhere: no shown object at that path"},
      {"play\nbuy Furniture 0 9\n", "test.txt:2: buy Furniture 0 9: no item 9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    // All cases share one harness and save, and `Run` loads MainMenu again for each. The case that
    // relies on the starting 600 comes first; a new case that spends money would affect those
    // after it.
    EXPECT_FALSE(Run(c.script, error));
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

}  // namespace
