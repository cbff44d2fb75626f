// The programs' command lines as a user meets them: the exit code (0 done, 1 failed, 2 a file or an
// option that cannot be used) and the line that says why, for every option that used to be taken
// without a word; and where a headless run keeps its settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/run_command.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using ProgramRun = testsupport::CommandRun;

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// The program in `dir` with no display, no sound device and every default folder inside `dir`,
// so that no run reads or writes a user's files; `env` adds or overrides variables. "{dir}" in
// `env` and `args` stands for the folder.
ProgramRun Execute(const fs::path& dir, const std::string& program, const std::string& env, const std::string& args) {
  const std::string d = dir.string();
  const std::string command = "cd '" + d + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u DINER_DATA_DIR -u DINER_CONFIG_DIR " +
                              "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 XDG_DATA_HOME='" + d +
                              "/xdg-data' XDG_CONFIG_HOME='" + d + "/xdg-config' XDG_STATE_HOME='" + d + "/xdg-state' HOME='" +
                              d + "/home' " + Replace(env, "{dir}", d) + " '" + program + "' " + Replace(args, "{dir}", d);
  return testsupport::RunCommand(command);
}

const std::string kGame = DINER_GAME_BINARY;
const std::string kSave = DINER_SAVE_BINARY;
// SDL's offscreen driver: a window on Mesa's software OpenGL without an X server.
const std::string kWindow = "SDL_VIDEODRIVER=offscreen";

struct Case {
  const char* name;
  std::string program;
  std::string env;
  std::string args;
  int code;
  std::string says;
  std::string neverSays = {};
};

// The case's command line in the test's listing, not its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.env << (c.env.empty() ? "" : " ") << c.args; }

class CommandLineTest : public ::testing::TestWithParam<Case> {};

TEST_P(CommandLineTest, ExitsWithItsCodeAndSaysWhy) {
  testsupport::TempDir dir;
  const Case& c = GetParam();
  const ProgramRun run = Execute(dir.path(), c.program, c.env, c.args);
  EXPECT_EQ(run.code, c.code) << run.output;
  EXPECT_NE(run.output.find(c.says), std::string::npos) << "expected \"" << c.says << "\" in:\n" << run.output;
  if (!c.neverSays.empty()) {
    EXPECT_EQ(run.output.find(c.neverSays), std::string::npos) << "did not expect \"" << c.neverSays << "\" in:\n"
                                                               << run.output;
  }
}

const std::string kData = " --data-dir {dir}/data";

INSTANTIATE_TEST_SUITE_P(
    Programs, CommandLineTest,
    ::testing::Values(
        // Parse errors: CLI11's message, exit 2.
        Case{"unknown_option", kGame, "", "--no-such-option", 2, "The following argument was not expected: --no-such-option"},
        Case{"negative_frames", kGame, "", "--frames -1", 2, "--frames: must be a count of frames, 0 or more, not '-1'",
             "17976931348623157"},
        Case{"frame_time_past_the_engine_cap", kGame, "", "--headless --frame-time 0.5", 2,
             "--frame-time: must be a number of seconds from 0.0001 to 0.3333"},
        Case{"frame_time_nan", kGame, "", "--headless --frame-time nan", 2, "not 'nan'"},
        Case{"customers_without_autoplay", kGame, "", "--headless --customers 3" + kData, 2, "--customers requires --autoplay"},
        Case{"after_without_screenshot", kGame, "", "--after 2", 2, "--after requires --screenshot"},
        Case{"press_takes_one_path", kGame, "", "--press Menu/Play Extra", 2, "was not expected: Extra"},
        Case{"save_tool_without_command", kSave, "", "", 2, "A subcommand is required"},
        Case{"save_tool_missing_file", kSave, "", "check {dir}/none.meta", 2, "none.meta: the file does not exist"},
        // Help and version: standard output, exit 0.
        Case{"help", kGame, "", "--help", 0, "Exit status:", "TEXT"},
        Case{"help_names_the_environment", kGame, "", "--help", 0, "DINER_CONFIG_DIR"},
        Case{"help_groups_the_window_options", kGame, "", "--help", 0, "Window (the game on a display):"},
        Case{"version", kGame, "", "--version", 0, std::string("diner-revival ") + DINER_PROJECT_VERSION},
        Case{"save_tool_help", kSave, "", "--help", 0, "write KIND --json IN OUT", "TEXT"},
        Case{"save_tool_version", kSave, "", "--version", 0, std::string("diner-save ") + DINER_PROJECT_VERSION},
        // Window options where there is no window.
        Case{"screenshot_without_display", kGame, "", "--screenshot {dir}/x.png" + kData, 2,
             "--screenshot needs a window, and there is no display"},
        Case{"screenshot_where_no_window_opens", kGame, "DISPLAY=:no-such-display SDL_VIDEODRIVER=x11",
             "--screenshot {dir}/x.png" + kData, 2, "--screenshot needs a window, and none could be opened"},
        Case{"screenshot_headless", kGame, kWindow, "--headless --screenshot {dir}/x.png" + kData, 2,
             "--screenshot needs a window, and --headless has none"},
        Case{"press_headless", kGame, kWindow, "--headless --press Menu/Play" + kData, 2,
             "--press needs a window, and --headless has none"},
        Case{"input_with_autoplay", kGame, kWindow, "--autoplay --input {dir}/taps.txt" + kData, 2,
             "--input needs a window, and --autoplay runs headless"},
        // --scene headless: plain frames start on it; a scene that is not there, or a mode that
        // starts elsewhere, is refused.
        Case{"scene_headless", kGame, "", "--headless --scene Gameplay --frames 2" + kData, 0, "scene 'Gameplay', 2 frames"},
        Case{"no_such_scene_headless", kGame, "", "--headless --scene NoSuchScene --frames 2" + kData, 2,
             "--scene: no scene 'NoSuchScene'"},
        Case{"no_such_scene_in_a_window", kGame, kWindow, "--scene NoSuchScene" + kData, 2, "--scene: no scene 'NoSuchScene'",
             "diner-revival: window"},
        Case{"scene_with_a_script", kGame, "", "--script {dir}/s.txt --scene Gameplay" + kData, 2,
             "--scene goes with plain frames or a window; --script starts on the main menu"},
        // Folders that cannot take files.
        Case{"unwritable_data_dir", kGame, "", "--headless --frames 1 --data-dir /dev/null/saves", 2,
             "--data-dir /dev/null/saves: cannot write there"},
        Case{"unwritable_config_dir", kGame, "", "--headless --frames 1 --config-dir /dev/null/conf" + kData, 2,
             "--config-dir /dev/null/conf: cannot write there"},
        Case{"unwritable_data_dir_variable", kGame, "DINER_DATA_DIR=/dev/null/saves", "--headless --frames 1", 2,
             "DINER_DATA_DIR /dev/null/saves: cannot write there"},
        // --quiet: the result only.
        Case{"quiet", kGame, "", "--headless --frames 2 --quiet" + kData, 0, "frames: done", "diner-revival: headless"},
        // A press whose button never showed: the run goes on to its end, names it and exits 1.
        Case{"press_never_shown", kGame, kWindow,
             "--width 320 --height 180 --press 'No/Such Button' --press Menu/Play --screenshot {dir}/x.png --after 0.1" + kData, 1,
             "--press 'No/Such Button': not pressed before the run ended (no object at that path was shown)"},
        Case{"press_not_a_button", kGame, kWindow, "--width 320 --height 180 --press Menu --screenshot {dir}/x.png --after 0.1" + kData,
             1, "--press 'Menu': not pressed before the run ended (the object there is not a button)"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where a headless run keeps its settings: beside its own data, unless a settings folder is named;
// without a data folder of its own, where the player's are.
TEST(CommandLineFoldersTest, AHeadlessRunKeepsItsSettingsBesideItsOwnData) {
  struct Where {
    const char* what;
    std::string env, args;
    std::string settings;  // where settings.json is written, under the run's folder
  };
  const Where cases[] = {
      {"own data", "", "--data-dir {dir}/data", "data/settings.json"},
      {"--config-dir", "DINER_CONFIG_DIR={dir}/from-env", "--data-dir {dir}/data --config-dir {dir}/conf", "conf/settings.json"},
      {"DINER_CONFIG_DIR", "DINER_CONFIG_DIR={dir}/from-env", "--data-dir {dir}/data", "from-env/settings.json"},
      {"DINER_DATA_DIR", "DINER_DATA_DIR={dir}/env-data", "", "env-data/settings.json"},
      {"the player's saves", "", "", "xdg-config/diner-revival/settings.json"},
  };
  for (const Where& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir dir;
    const ProgramRun run = Execute(dir.path(), kGame, c.env, "--headless --frames 2 " + c.args);
    ASSERT_EQ(run.code, 0) << run.output;
    EXPECT_TRUE(fs::exists(dir / c.settings)) << run.output;
    std::size_t settingsFiles = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
      if (entry.path().filename() == "settings.json") ++settingsFiles;
    EXPECT_EQ(settingsFiles, 1u) << "settings written in more than one place";
  }
}

}  // namespace
