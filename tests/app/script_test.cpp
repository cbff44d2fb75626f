// Scripted runs: the script's format is checked before anything runs, `expect` reads the game's
// state and says what it read, and a script plays the diner through the player's inputs.
#include "runner/script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "fixtures/game/game_test_env.h"
#include "persistence/player_data.h"
#include "platform/ads/local_ad_network.h"
#include "platform/harness/harness.h"
#include "platform/input/first_person_controller.h"
#include "platform/storage/settings.h"
#include "runner/driver.h"
#include "runner/expect.h"
#include "runner/game_start.h"
#include "runner/state_dump.h"
#include "ui/game_options.h"

namespace {

using nlohmann::json;
using runner::ParseScript;

// Each script here has one fault, and ParseScript must return nothing and fill `error` with
// "file:line: command: reason". The name "s.txt" is only the label passed in; no file of that name
// is opened. Neither a harness nor a driver exists in this test, so a case that parsed by mistake
// would fail at the check and not play anything.
TEST(ScriptFormatTest, ABadLineIsReportedWithItsNumberBeforeAnythingRuns) {
  struct Case {
    const char* script;
    // The start of the expected error, not all of it: the check below matches a prefix, so a case
    // may stop before the details. "s.txt:1: wait: expected seconds" also accepts the longer text
    // that ends in "(a number from 0 to 86400)".
    const char* message;
  };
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
      // A quote left open would swallow the rest of the line, comments included.
      {"play\nexpect hover == \"Wall   # the left one\n", "s.txt:2: expect: a quoted text is not closed"},
      {"expect hover == \"Wall\" \"3\"\n", "s.txt:1: expect: a value is one text in double quotes"},
      {"expect hover ==\n", "s.txt:1: expect: expected QUERY OP VALUE"},
      {"expect text == \"Play\"\n", "s.txt:1: expect: expected 'task N count|total|done'"},
      {"expect state adNetwork == null\n", "s.txt:1: expect: expected 'task N count|total|done'"},
      {"expect scene now == Gameplay\n", "s.txt:1: expect: 'scene' takes nothing after it"},
      {"move up 2\n", "s.txt:1: move: expected forward|back|left|right SECONDS"},
      {"move forward\n", "s.txt:1: move: expected forward|back|left|right SECONDS"},
      {"move back -1\n", "s.txt:1: move: expected forward|back|left|right SECONDS"},
      {"turn left\n", "s.txt:1: turn: expected DEGREES to the right"},
      {"turn 10 200\n", "s.txt:1: turn: expected DEGREES to the right"},
      {"wait-until customers\n", "s.txt:1: wait-until: expected QUERY OP VALUE"},
      {"wait-until customers > 0 0\n", "s.txt:1: wait-until: expected the time to wait after the check"},
      {"wait-until customers > 0 1e9\n", "s.txt:1: wait-until: expected the time to wait after the check"},
      {"refused action\n", "s.txt:1: refused: expected COMMAND ... \"MESSAGE\""},
      {"refused \"Locked\"\n", "s.txt:1: refused: expected COMMAND ... \"MESSAGE\""},
      {"refused action \"\"\n", "s.txt:1: refused: the message is empty"},
      {"refused goto Sign Board \"Locked\"\n", "s.txt:1: refused: 'goto' is not refused by the game"},
      {"refused buy Hats 0 0 \"Do Not Have Enough Cash!\"\n", "s.txt:1: refused: buy: expected CATEGORY SUBCAT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    EXPECT_FALSE(ParseScript(c.script, "s.txt", error));
    // rfind with position 0 can match only at the start, so this is a "starts with" test. A plain
    // find would also accept a message with something wrong in front of it.
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

// The script has five lines, of which the first is a comment and the second is empty. Three
// commands must remain, with the first still numbered 3 as in the text, so that a later error
// points at the line the tester sees.
TEST(ScriptFormatTest, CommentsBlankLinesAndQuotedHashesAreRead) {
  std::string error;
  const auto script = ParseScript(
      "  # a tester's note\n\nbuy RestaurantPaint 0 2   # cherry\n"
      "expect instruction == \"Task #1 done\"\ntap HUD/Store Panel/Close\n",
      "s.txt", error);
  ASSERT_TRUE(script) << error;
  // An assertion and not an expectation, because the lines below index the commands and would read
  // past the end of a shorter list.
  ASSERT_EQ(script->commands.size(), 3u);
  EXPECT_EQ(script->commands[0].line, 3);
  // The category is stored as a number in front of the two that were typed: "RestaurantPaint 0 2"
  // becomes 2, 0, 2. The trailing "# cherry" is dropped.
  EXPECT_EQ(script->commands[0].numbers, (std::vector<double>{2, 0, 2}));
  // The '#' inside the quotes belongs to the text, and the quotes themselves are not part of the
  // value.
  EXPECT_EQ(script->commands[1].expectation->value, "Task #1 done");
  // A path runs to the end of the line, spaces included, so it needs no quotes.
  EXPECT_EQ(script->commands[2].argument, "HUD/Store Panel/Close");
}

// Each command's arguments as the run reads them.
TEST(ScriptFormatTest, TheWalkTurnWaitAndRefusalCommandsReadTheirArguments) {
  struct Case {
    const char* line;
    const char* name;
    // What the numbers mean depends on the command. For `move` they are the sideways axis (right
    // positive), the forward axis and the seconds, so "move left 2" gives -1, 0, 2. For `turn`
    // they are degrees to the right and degrees up, the second being 0 when left out. For
    // `wait-until` there is one number, the longest time to wait in seconds.
    std::vector<double> numbers;
    const char* query;    // of the check, if any
    const char* value;    // the check's value
    const char* refusal;  // the message of a refused command, if any
  };
  // The operator splits a check: whatever stands before it is the query, so the 0 that ends "Wall
  // Shortcut 0" stays in the path and is not taken for a waiting time. A `refused` line is stored
  // as the command it wraps, with that command's name and numbers, plus the refusal flag and the
  // message.
  const Case cases[] = {
      {"move forward 1.5", "move", {0, 1, 1.5}, nullptr, nullptr, nullptr},
      {"move left 2", "move", {-1, 0, 2}, nullptr, nullptr, nullptr},
      {"turn -90", "turn", {-90, 0}, nullptr, nullptr, nullptr},
      {"turn 45 -10", "turn", {45, -10}, nullptr, nullptr, nullptr},
      // The number that ends a check is its value; one after the value is the time to wait.
      {"wait-until cash == 600", "wait-until", {runner::kDefaultWaitUntilSeconds}, "cash", "600", nullptr},
      {"wait-until cash == 600 12", "wait-until", {12}, "cash", "600", nullptr},
      {"wait-until text HUD/Ad Timer/Ad Timer Text contains \"in : 4\" 130", "wait-until", {130},
       "text HUD/Ad Timer/Ad Timer Text", "in : 4", nullptr},
      {"wait-until active Restaurant/Shortcuts/Wall Shortcut 0 == true", "wait-until",
       {runner::kDefaultWaitUntilSeconds}, "active Restaurant/Shortcuts/Wall Shortcut 0", "true", nullptr},
      {"refused buy Furniture 0 2 \"Do Not Have Enough Cash!\"", "buy", {0, 0, 2}, nullptr, nullptr,
       "Do Not Have Enough Cash!"},
      {"refused tap Shortcut Panels/Wall Shortcut Panel/Content/Watch \"Ad not loaded\"", "tap", {}, nullptr, nullptr,
       "Ad not loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    const auto script = ParseScript(c.line, "s.txt", error);
    // The assertion message carries the parser's reason; without a script, reading its first
    // command would be invalid.
    ASSERT_TRUE(script) << error;
    const runner::ScriptCommand& command = script->commands.at(0);
    EXPECT_EQ(command.name, c.name);
    EXPECT_EQ(command.numbers, c.numbers);
    // This must stop the case on a mismatch: the lines below read through the optional
    // expectation, which is undefined when it is empty.
    ASSERT_EQ(command.expectation.has_value(), c.query != nullptr);
    if (c.query) {
      EXPECT_EQ(command.expectation->query, c.query);
      EXPECT_EQ(command.expectation->value, c.value);
    }
    EXPECT_EQ(command.refused, c.refusal != nullptr);
    if (c.refusal) {
      EXPECT_EQ(command.message, c.refusal);
    }
  }
}

// Expectations are checked against a state written by hand, so each query can be tried without
// playing the game to that point. The harness is passed as well because `active` and `text` ask
// about objects on the scene, which this JSON does not hold. No scene is loaded here, so `active`
// reads false and `text` reads null.
TEST(ExpectTest, QueriesReadTheStateAndAFailureSaysWhatWasRead) {
  gametest::GameTestEnv env;
  platform::Harness harness;
  // The keys are those of the state, while some queries spell them otherwise: `ad-timer` reads
  // "adTimer" and `current-task` reads "currentTask". The last key contains '/' and '~' to
  // exercise the escapes of a JSON pointer, where "~1" stands for '/' and "~0" for '~', so it is
  // reached as "/odd~1key~0".
  const json state = {{"cash", 580},
                      {"hand", "WallBrush"},
                      {"held", nullptr},
                      {"currentTask", 2},
                      {"tasks", json::array({{{"count", 30}, {"total", 30}, {"completed", true}},
                                             {{"count", 0}, {"total", 10}, {"completed", false}}})},
                      {"stock", {{"5", 2}}},
                      {"customers", json::array({{{"status", "waitForOrder"}, {"order", "Fries"}, {"place", 2}}})},
                      {"plates", json::array({{{"state", "empty"}, {"ready", false}},
                                              {{"state", "empty"}, {"ready", true}, {"kind", "fries"}}})},
                      {"stove", {{"state", "on"}}},
                      {"fryer", nullptr},
                      {"scene", "Gameplay"},
                      {"instruction", "Completes Restaurant Tasks First"},
                      {"adTimer", 116.5},
                      {"adCountdown", 3},
                      {"settings", {{"InvertLook", 1}, {"senstivity", 6}}},
                      {"adNetwork", {{"direct", {{"rewardedReady", false}}}, {"interstitialsShown", 1}}},
                      {"player", {{"position", {6.0, -1.0, -12.8}}}},
                      {"odd/key~", 7}};
  struct Case {
    const char* expectation;
    bool holds;
    const char* says;
  };
  // Something absent reads as null and is not an error: task 7, stock 6, customer 1 and the path
  // "/customers/x/order" all do. Null is not equal to 0 or false, so "stock 6 == 0" fails although
  // no such stock is listed. `customers` compares the length of the list, and indices count from
  // 0, so "task 1 total" is the 10 of the second task. `contains` is case-sensitive and does not
  // match a number: cash 580 does not contain 58.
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
      {"customer 0 place == 2", true, ""},
      {"customer 0 table == null", true, ""},
      {"plate 1 ready == true", true, ""},
      {"plate 0 ready == true", false, "plate 0 ready is false"},
      {"plate 1 kind == fries", true, ""},
      {"plate 2 ready == false", false, "plate 2 ready is null"},
      {"scene == Gameplay", true, ""},
      {"scene != \"MainMenu\"", true, ""},
      {"ad-timer > 115", true, ""},
      {"ad-countdown == 4", false, "ad-countdown is 3"},
      {"setting InvertLook == 1", true, ""},
      {"setting LeftHanded == 0", false, "setting LeftHanded is null"},
      {"state /adNetwork/direct/rewardedReady == false", true, ""},
      {"state /adNetwork/interstitialsShown > 1", false, "state /adNetwork/interstitialsShown is 1"},
      {"state /player/position/2 < -12", true, ""},
      {"state /customers/0/order == \"Fries\"", true, ""},
      {"state /customers/1/order == null", true, ""},
      {"state /customers/x/order == null", true, ""},
      {"state /odd~1key~0 == 7", true, ""},
      {"instruction contains \"Tasks First\"", true, ""},
      {"instruction contains \"tasks first\"", false, "instruction is \"Completes Restaurant Tasks First\""},
      {"cash contains 58", false, "cash is 580"},
      {"text Nowhere/At All == null", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expectation);
    std::string error;
    const auto e = runner::ParseExpectation(c.expectation, error);
    ASSERT_TRUE(e) << error;
    EXPECT_EQ(runner::CheckExpectation(*e, harness, state, error), c.holds);
    // The text is compared only for a check that fails, and then in full, since it is the whole of
    // what a tester gets to see about the value that was read.
    if (!c.holds) {
      EXPECT_EQ(error, c.says);
    }
  }
}

// Runs a script on the driver from where the game stands.
bool Continue(runner::Driver& driver, const std::string& text, std::string& error) {
  const auto script = ParseScript(text, "test.txt", error);
  // The && keeps an unparsed script from being dereferenced; in that case `error` already holds
  // the parser's message. Either way the caller gets false and one string to print.
  return script && runner::RunScript(*script, driver, {}, error);
}

// Runs a script from the main menu, as the runner does.
bool RunFromMainMenu(runner::Driver& driver, const std::string& text, std::string& error) {
  runner::UseGameScenes(driver);
  if (!driver.LoadScene("MainMenu")) {
    // The driver keeps its own error text, so it is copied into `error`; callers then find the
    // reason in one place whether the load, the parse or the run failed.
    error = driver.lastError();
    return false;
  }
  return Continue(driver, text, error);
}

// Returns the state as a value of its own, so a copy taken before a script can be compared with
// one taken after it.
json StateOf(runner::Driver& driver) { return runner::StateJson(driver.harness(), {.frames = driver.frame()}); }

// The diner played by a script: the documented example renovates one wall.
class ScriptRunTest : public ::testing::Test {
 protected:
  bool Run(const std::string& text, std::string& error) { return RunFromMainMenu(driver, text, error); }

  // The order of these three members matters: they are built from top to bottom and destroyed in
  // reverse. The test environment is in place before the harness exists, and the driver, which is
  // given the harness, goes away before it does.
  gametest::GameTestEnv env;
  platform::Harness harness;
  runner::Driver driver{harness};
};

TEST_F(ScriptRunTest, TheDocumentedExampleRenovatesOneWall) {
  // The file goes into the environment's own data folder, so the test leaves nothing in the
  // working directory.
  const std::filesystem::path out = env.dataDir() / "after-one-wall.json";
  std::string error;
  // One can of paint costs 20, which takes the starting cash from 600 to 580, and one use of the
  // brush on the wall raises task 2 from 0 to 1. The run has to succeed before the test goes on,
  // because the last command of the script writes the file that is read below.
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
      {"move forward 1\n", "test.txt:1: move forward 1: no player in this scene"},
      {"turn 90\n", "test.txt:1: turn 90: no player in this scene"},
      {"play\nwait-until cash > 600 0.5\n", "test.txt:2: wait-until cash > 600 0.5: still not so after 0.5 s: cash is 600"},
      {"play\nwait-until text HUD/Instruction Line contains \"Ad\" 0.2\n",
       "test.txt:2: wait-until text HUD/Instruction Line contains \"Ad\" 0.2: still not so after 0.2 s: "
       "text HUD/Instruction Line is \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::string error;
    EXPECT_FALSE(Run(c.script, error));
    EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
  }
}

// The move and look inputs walk and turn the player as keys and the mouse do: at walking speed
// along the heading, stopped by walls, the view turned by exactly the degrees asked for.
TEST(ScriptMoveTest, MoveAndTurnWalkAndTurnThePlayerThroughItsInputs) {
  struct Case {
    const char* script;
    float forward, right;  // metres along the start heading and to its right (times the walking speed)
    float within;          // of those
    float yaw, pitch;      // degrees turned right and up
    bool invertLook = false;
  };
  // The player starts facing into the dining room with the entrance wall close behind.
  const Case cases[] = {
      {"move forward 1\n", 1, 0, 0.02f, 0, 0},
      {"move right 0.5\n", 0, 0.5f, 0.02f, 0, 0},
      {"turn 90\nmove forward 1\n", 0, 1, 0.02f, 90, 0},
      {"turn -30 20\n", 0, 0, 0.0f, -30, 20},
      {"turn 400 -30\n", 0, 0, 0.0f, 40, -30},
      // The player's invert-look setting turns the look input's pitch round, not the turn asked for.
      {"expect setting InvertLook == 1\nturn -30 20\n", 0, 0, 0.0f, -30, 20, true},
      // Backing into the entrance wall: the walk stops at it, well short of 5 s of walking.
      {"move back 5\n", -0.15f, 0, 0.14f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Everything is built anew for each case, so that a walk or a changed setting does not carry
    // over into the next one.
    gametest::GameTestEnv env;
    // Set before the harness and the scene exist, so the game starts with it; the script's own
    // `expect setting` line confirms that it arrived.
    if (c.invertLook) platform::storage::Settings::Shared().SetInt(game::GameOptions::kInvertLookKey, 1);
    platform::Harness harness;
    runner::Driver driver{harness};
    std::string error;
    // `play` runs by itself so that the start position is taken in the diner. On the main menu
    // there is no player to measure.
    ASSERT_TRUE(RunFromMainMenu(driver, "play\n", error)) << error;
    const json start = StateOf(driver)["player"];
    ASSERT_TRUE(start.is_object());
    ASSERT_TRUE(Continue(driver, c.script, error)) << error;
    const json end = StateOf(driver)["player"];
    const float speed = platform::FirstPersonController::instance()->walkSpeed;
    const float yaw0 = glm::radians(start["yaw"].get<float>());
    // Both vectors lie on the ground as (x, z). At yaw 0 forward is (0, 1) and right is (1, 0); at
    // yaw 90 forward is (1, 0), so a growing yaw turns to the right.
    const glm::vec2 forward(std::sin(yaw0), std::cos(yaw0)), right(std::cos(yaw0), -std::sin(yaw0));
    // Elements 0 and 2 of the position are x and z; the height, element 1, is left out.
    const glm::vec2 moved(end["position"][0].get<float>() - start["position"][0].get<float>(),
                          end["position"][2].get<float>() - start["position"][2].get<float>());
    // Dividing by the walking speed turns metres into seconds of walking, so the table holds if
    // that speed is changed. The extra 0.01 leaves room for rounding in cases whose margin is 0.
    EXPECT_NEAR(glm::dot(moved, forward) / speed, c.forward, c.within + 0.01f);
    EXPECT_NEAR(glm::dot(moved, right) / speed, c.right, c.within + 0.01f);
    // The difference is brought into the range from -180 to 180, so a turn of 400 degrees is
    // compared as 40 and crossing the 360 mark does no harm.
    EXPECT_NEAR(std::remainder(end["yaw"].get<float>() - start["yaw"].get<float>(), 360.0f), c.yaw, 0.01f);
    // Start minus end, the other way round from yaw: the pitch in the state falls as the view
    // rises, while the script counts upwards as positive.
    EXPECT_NEAR(start["pitch"].get<float>() - end["pitch"].get<float>(), c.pitch, 0.01f);
  }
}

// The documented shortcut example: goto stops short of the trigger volume, backing into it opens
// the panel, whose texts are read; with adverts declined, watching is refused.
TEST_F(ScriptRunTest, WalkingIntoAShortcutTriggerOpensItsPanel) {
  std::string error;
  // The wall has to be painted first, as the shortcut is checked to be active after that. After
  // `goto` the player turns round, so walking backwards leads on towards the trigger. The offer
  // text reads "" until the panel opens. The final wait allows 3 s for the refusal message to
  // leave the instruction line.
  ASSERT_TRUE(
      Run("play\nexpect scene == Gameplay\nbuy RestaurantPaint 0 0\ngoto Restaurant/Walls/Wall 0\naction\n"
          "expect active Restaurant/Shortcuts/Wall Shortcut 0 == true\n"
          "goto Restaurant/Shortcuts/Wall Shortcut 0\n"
          "expect active Shortcut Panels/Wall Shortcut Panel == false\n"
          "expect text Shortcut Panels/Wall Shortcut Panel/Content/Offer == \"\"\n"
          "turn 180\nmove back 1.5\n"
          "expect active Shortcut Panels/Wall Shortcut Panel == true\n"
          "expect text Shortcut Panels/Wall Shortcut Panel/Content/Offer == "
          "\"Watch a video to paint a fifth of the walls.\"\n"
          "expect text Shortcut Panels/Wall Shortcut Panel/Content/Close == \"NO THANKS\"\n"
          "refused tap Shortcut Panels/Wall Shortcut Panel/Content/Watch \"Ad not loaded\"\n"
          "expect instruction == \"Ad not loaded\"\n"
          "wait-until instruction == \"\" 3\n",
          error))
      << error;
}

// A refused command passes only with the game's own message; one that goes through, or is refused
// with another message, fails and says what the game did.
TEST(ScriptRefusalTest, ARefusalIsCheckedAgainstTheGamesOwnMessage) {
  struct Case {
    int cash;  // set after play; -1 leaves the starting cash
    const char* script;
    const char* error;  // the failure's start, or "" when the script holds
  };
  // The message must match the game's exactly: "Complete Restaurant Tasks First" fails against
  // "Completes Restaurant Tasks First". A button that does not exist is an error of the command
  // itself and does not count as a refusal, so the last case reports a missing object and not a
  // message.
  const Case cases[] = {
      {30, "refused buy Furniture 0 2 \"Do Not Have Enough Cash!\"\nexpect cash == 30\n"
           "expect active HUD/Buy Response Panel == false\n", ""},
      // Cash equal to the price is enough.
      {80, "refused buy Furniture 0 2 \"Do Not Have Enough Cash!\"\n",
       "test.txt:1: refused buy Furniture 0 2 \"Do Not Have Enough Cash!\": not refused: the store sold it"},
      {-1, "buy Furniture 0 0\nrefused buy Furniture 0 1 \"You Already Have An Item!\"\n", ""},
      {-1, "buy Furniture 0 0\nrefused buy Furniture 0 1 \"Do Not Have Enough Cash!\"\n",
       "test.txt:2: refused buy Furniture 0 1 \"Do Not Have Enough Cash!\": refused with \"You Already Have An Item!\""},
      // Groceries are sold with the hands full.
      {-1, "buy Furniture 0 0\nrefused buy Grocery 0 1 \"You Already Have An Item!\"\n",
       "test.txt:2: refused buy Grocery 0 1 \"You Already Have An Item!\": not refused: the store sold it"},
      {-1, "goto Sign Board\nrefused action \"Completes Restaurant Tasks First\"\nexpect open == false\n", ""},
      {-1, "goto Sign Board\nrefused action \"Complete Restaurant Tasks First\"\n",
       "test.txt:2: refused action \"Complete Restaurant Tasks First\": not refused with that message: the "
       "instruction line shows \"Completes Restaurant Tasks First\""},
      {-1, "refused tap HUD/Store Button \"Locked\"\n",
       "test.txt:1: refused tap HUD/Store Button \"Locked\": not refused: the game shows no message"},
      {-1, "refused tap HUD/No Such Button \"Locked\"\n", "test.txt:1: refused tap HUD/No Such Button \"Locked\": no "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    gametest::GameTestEnv env;
    platform::Harness harness;
    runner::Driver driver{harness};
    std::string error;
    ASSERT_TRUE(RunFromMainMenu(driver, "play\n", error)) << error;
    // SetPlayerCash is given the difference, not the wanted amount: to get from 600 to 30 it is
    // passed -570. This has to follow `play`, which brings in the player data it works on.
    if (c.cash >= 0) game::PlayerData::instance->SetPlayerCash(c.cash - game::PlayerData::instance->GetPlayerCash());
    const bool held = Continue(driver, c.script, error);
    // An empty `error` in the table means that the script must hold; anything else means that it
    // must fail, with a message starting with that text.
    EXPECT_EQ(held, *c.error == '\0') << error;
    if (!held) {
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
  }
}

// The advert countdown read by waiting for it: with adverts allowed (and closing themselves, as no
// one watches), the HUD counts the last seconds before the interstitial.
TEST(ScriptWaitTest, TheAdCountdownIsReadByWaitingForIt) {
  gametest::GameTestEnv env;
  // Chosen before the harness is built, so the run starts with adverts that close themselves. An
  // empty result means that the advert script was accepted.
  ASSERT_EQ(platform::ads::SetCommandLineScript("auto-close"), std::nullopt);
  // Frames of a tenth of a second: two minutes of game time in little time.
  platform::Harness harness(platform::Harness::Options::AtFrameTime(0.1f));
  runner::Driver driver{harness};
  std::string error;
  // The result is kept and not asserted at once, so that the advert script is cleared below even
  // when the run fails. With frames of 0.1 s, the 130 s wait is at most 1300 frames. The timer is
  // past 115 when 4 seconds remain, which fits an advert every 120 s; 6 s then cover the rest of
  // the countdown, and a timer below 1 shows that it has started over.
  const bool held = RunFromMainMenu(
      driver,
      "wait-until active Menu/Play == true 5\ntap Menu/Play\nwait-until active Allow Adverts == true 10\n"
      "tap Allow Adverts\nplay\nexpect setting AdsConsent == 1\nexpect state /adNetwork/canRequestAds == true\n"
      "expect ad-countdown == 0\nexpect text HUD/Ad Timer/Ad Timer Text == \"\"\n"
      "wait-until text HUD/Ad Timer/Ad Timer Text contains \"4\" 130\n"
      "expect text HUD/Ad Timer/Ad Timer Text == \"Displaying Ad in : 4 seconds\"\nexpect ad-countdown == 4\n"
      "expect ad-timer > 115\nexpect state /adNetwork/interstitialsShown == 0\n"
      "wait-until ad-countdown == 0 6\nexpect ad-timer < 1\nexpect state /adNetwork/interstitialsShown == 1\n",
      error);
  // The setting outlives this test's objects, so it is reset before the result is checked;
  // otherwise later tests in the same process would run with these adverts.
  platform::ads::SetCommandLineScript("");
  EXPECT_TRUE(held) << error;
}

}  // namespace
