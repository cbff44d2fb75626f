// Recording and replaying a run: a replay from a fresh save ends in the state the recorded run
// ended in, and a recording that cannot be used is refused with the reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "fixtures/game/game_test_env.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/save_writer.h"
#include "runner/run.h"
#include "support/temp_dir.h"

namespace {

using nlohmann::json;

json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return json::parse(in, nullptr, false);
}

void Write(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

// Runs the game as the command line would, without the progress bar; returns the exit code and
// what went to standard error.
int RunQuiet(runner::RunOptions options, std::string* errors = nullptr) {
  options.progress = false;
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int code = runner::Run(options, out, err);
  if (errors) {
    std::rewind(err);
    char buffer[512];
    errors->clear();
    while (std::fgets(buffer, sizeof buffer, err)) *errors += buffer;
  }
  std::fclose(out);
  std::fclose(err);
  return code;
}

TEST(ReplayTest, AReplayFromAFreshSaveEndsInTheRecordedRunsState) {
  gametest::GameTestEnv env;
  testsupport::TempDir files;
  const auto script = files.path() / "walk.txt";
  // Walking, turning, the tool panel, the store, the action button and the use control.
  Write(script,
        "play\nbuy RestaurantPaint 0 0\ngoto Restaurant/Walls/Wall 0\naction\n"
        "tool Dustbin\ngoto Trash 5\naction\ntool waterShower\ngoto Stain 0\nuse-down\nwait 1\nuse-up\nwait 0.5\n"
        "turn 120 -10\nmove forward 0.5\nmove left 0.25\n");
  runner::RunOptions recorded;
  recorded.script = script.string();
  recorded.seed = 42;
  recorded.record = (files.path() / "walk.rec").string();
  recorded.stateJson = (files.path() / "a.json").string();
  ASSERT_EQ(RunQuiet(recorded), 0);

  // A fresh save and fresh settings, as the recorded run had.
  testsupport::TempDir freshSave, freshSettings;
  platform::storage::SetDataDirectoryOverride(freshSave.path());
  platform::storage::SetConfigDirectoryOverride(freshSettings.path());
  runner::RunOptions replay;
  replay.replay = recorded.record;
  replay.stateJson = (files.path() / "b.json").string();
  ASSERT_EQ(RunQuiet(replay), 0);

  const json a = ReadJson(recorded.stateJson), b = ReadJson(replay.stateJson);
  EXPECT_EQ(a["surfaces"]["wallsFinished"], 1);
  EXPECT_EQ(a["trash"]["removed"], 1);
  EXPECT_EQ(a["hand"], "waterShower");
  EXPECT_EQ(a["seed"], 42);
  EXPECT_EQ(a, b) << "recorded:\n" << a.dump(1) << "\nreplayed:\n" << b.dump(1);

  // Again over the replayed save: the consent form has been answered, the recorded tap on it
  // cannot be given, and the replay says it went another way instead of passing for the same run.
  std::string errors;
  EXPECT_EQ(RunQuiet(replay, &errors), 1);
  EXPECT_NE(errors.find("the replay went another way"), std::string::npos) << errors;
}

TEST(ReplayTest, ARecordingThatCannotBeUsedIsRefusedWithTheReason) {
  gametest::GameTestEnv env;
  testsupport::TempDir files;
  struct Case {
    const char* what;
    const char* text;  // none: no file
    const char* says;
  };
  const Case cases[] = {
      {"no file", nullptr, "does not exist"},
      {"not JSON", "seed 1", "not a recording"},
      {"no events", R"({"seed": 1, "frameTime": 0.0166, "frames": 3})", "field 'events'"},
      {"a zero frame time", R"({"seed": 1, "frameTime": 0, "frames": 3, "events": []})", "field 'frameTime'"},
      {"events out of order",
       R"({"seed": 1, "frameTime": 0.0166, "frames": 9, "events": [[5, "press", "A"], [2, "press", "B"]]})",
       "event 1: frame out of order"},
      {"an unknown input", R"({"seed": 1, "frameTime": 0.0166, "frames": 9, "events": [[0, "jump", "A"]]})",
       "event 0: unknown kind 'jump'"},
      {"a move without axes", R"({"seed": 1, "frameTime": 0.0166, "frames": 9, "events": [[0, "move", "A"]]})",
       "event 0: expected two numbers"},
      // 2^40 frames would run for days.
      {"more frames than a run steps", R"({"seed": 1, "frameTime": 0.0166, "frames": 1099511627776, "events": []})",
       "field 'frames' claims 1099511627776 frames; a run has at most 2147483647"},
      {"a frame time too short to step", R"({"seed": 1, "frameTime": 1e-300, "frames": 3, "events": []})",
       "field 'frameTime' is 1e-300 s"},
      {"a frame time of hours", R"({"seed": 1, "frameTime": 3600, "frames": 3, "events": []})",
       "field 'frameTime' is 3600.0 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto file = files.path() / (std::string(c.what) + ".rec");
    if (c.text) Write(file, c.text);
    runner::RunOptions options;
    options.replay = file.string();
    std::string errors;
    EXPECT_EQ(RunQuiet(options, &errors), 2);
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
  }

  // A sound recording played at another frame time would be another run.
  const auto file = files.path() / "sound.rec";
  Write(file, R"({"seed": 1, "frameTime": 0.0166, "frames": 3, "events": [[0, "scene", "MainMenu"]]})");
  runner::RunOptions options;
  options.replay = file.string();
  options.frameTime = 0.02;
  options.frameTimeGiven = true;
  std::string errors;
  EXPECT_EQ(RunQuiet(options, &errors), 2);
  EXPECT_NE(errors.find("--frame-time cannot change it"), std::string::npos) << errors;
}

// A script that cannot be used: exit 2 with the file (and the line) before anything runs; a script
// that runs and fails: exit 1.
TEST(RunTest, AScriptThatCannotBeUsedEndsWithExitTwoAndSaysWhere) {
  gametest::GameTestEnv env;
  testsupport::TempDir files;
  const auto at = [&](const char* name) { return (files.path() / name).string(); };
  Write(at("notes.json"), R"({"scene": "not one"})");
  Write(at("notes.txt"), "just words");
  std::filesystem::create_directory(at("folder"));
  ASSERT_EQ(::mkfifo(at("pipe").c_str(), 0600), 0);
  struct Case {
    const char* what;
    std::string file;    // the script given to --script
    const char* text;    // written to it first, if any
    int exitCode;
    std::string says;
  };
  const Case cases[] = {
      {"an unclosed quote", at("quote.txt"), "play\nexpect hover == \"Wall\n", 2,
       at("quote.txt") + ":2: expect: a quoted text is not closed"},
      {"a folder", at("folder"), nullptr, 2, "--script: " + at("folder") + " is a folder, not a file"},
      {"a named pipe", at("pipe"), nullptr, 2, "--script: " + at("pipe") + " is a named pipe"},
      {"no file", at("none.txt"), nullptr, 2, "--script: " + at("none.txt") + " does not exist"},
      {"a scene file that is no scene", at("s1.txt"), nullptr, 2,
       at("s1.txt") + ":2: scene: " + at("notes.json") + " is not a scene"},
      {"a scene file that is no JSON", at("s2.txt"), nullptr, 2,
       at("s2.txt") + ":1: scene: " + at("notes.txt") + " is not JSON"},
      {"a scene that does not exist", at("s3.txt"), "frames 1\nscene NoSuchScene\n", 2,
       at("s3.txt") + ":2: scene: no scene 'NoSuchScene' ("},
      {"a check that fails", at("s4.txt"), "frames 1\nexpect scene == Gameplay\n", 1,
       at("s4.txt") + ":2: expect scene == Gameplay: scene is \"MainMenu\""},
  };
  Write(at("s1.txt"), "frames 1\nscene " + at("notes.json") + "\n");
  Write(at("s2.txt"), "scene " + at("notes.txt") + "\nframes 1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text) Write(c.file, c.text);
    runner::RunOptions options;
    options.script = c.file;
    std::string errors;
    EXPECT_EQ(RunQuiet(options, &errors), c.exitCode);
    EXPECT_NE(errors.find(c.says), std::string::npos) << errors;
  }
}

// Saves that cannot be written (a file where the saves folder should be): the game plays on, and
// the run ends with exit 1 and the operating system's reason.
TEST(RunTest, ARunWhoseSavesFailEndsWithExitOneAndTheReason) {
  gametest::GameTestEnv env;
  testsupport::TempDir files;
  Write(files.path() / "blocker", "a file where the saves folder should be");
  platform::storage::SetDataDirectoryOverride(files.path() / "blocker");
  platform::storage::SaveWriter::Shared().SetRetryDelayForTesting(std::chrono::milliseconds(5));
  Write(files.path() / "buy.txt", "play\nbuy Grocery 0 1\nwait 0.5\n");
  runner::RunOptions options;
  options.script = (files.path() / "buy.txt").string();
  std::string errors;
  EXPECT_EQ(RunQuiet(options, &errors), 1);
  EXPECT_NE(errors.find("save writes failed (last: could not save " + (files.path() / "blocker").string()),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find("Not a directory"), std::string::npos) << errors;
  std::filesystem::remove(files.path() / "blocker");
  platform::storage::SaveWriter::Shared().Flush();
  platform::storage::SaveWriter::Shared().SetRetryDelayForTesting(platform::storage::SaveWriter::kRetryDelay);
}

// Numbers that cannot be: an error naming the option, exit 2, nothing run.
TEST(RunTest, GameTimeBeyondTheFrameCountIsRefused) {
  gametest::GameTestEnv env;
  const std::pair<double, const char*> cases[] = {{1e12, "more than 2147483647 frames"},
                                                  {std::nan(""), "must be numbers"}};
  for (const auto& [seconds, says] : cases) {
    runner::RunOptions options;
    options.seconds = seconds;
    std::string errors;
    EXPECT_EQ(RunQuiet(options, &errors), 2);
    EXPECT_NE(errors.find(says), std::string::npos) << errors;
  }
}

}  // namespace
