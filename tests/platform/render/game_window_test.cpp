// The game binary: a screenshot from a window, the benchmark's report, and the headless fallback
// when no window can be had.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/render/screenshot.h"
#include "support/temp_dir.h"

namespace platform::render {
namespace {

const std::string kBoxes = std::string(DINER_TEST_FIXTURES) + "/render/boxes_300.json";

struct GameRun {
  int code = -1;
  std::string output;
};

GameRun RunGame(const testsupport::TempDir& dir, const std::string& env, const std::string& args) {
  const auto log = dir / "out.txt";
  // The game under AddressSanitizer: no leak check, for the reason given in sanitizer_options.cpp.
  // Its own settings folder, so that the run neither reads nor changes a player's settings.
  const std::string command = "env " + env + " ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" + (dir / "config").string() + "' '" + DINER_GAME_BINARY + "' --data-dir '" + (dir / "data").string() + "' " + args +
                              " > '" + log.string() + "' 2>&1";
  GameRun r;
  const int status = std::system(command.c_str());
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.output = testsupport::ReadTextFile(log);
  return r;
}

TEST(GameWindowTest, ScreenshotOfAScene) {
  testsupport::TempDir dir;
  const auto png = dir / "shot.png";
  const GameRun r = RunGame(dir, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                        "--scene '" + kBoxes + "' --width 320 --height 180 --screenshot '" + png.string() + "' --after 0.05");
  ASSERT_EQ(r.code, 0) << r.output;
  const Picture pic = ReadPng(png);
  ASSERT_EQ(pic.size, glm::ivec2(320, 180)) << r.output;
  // The floor below, the boxes' colours in the middle: not one flat colour.
  const auto top = pic.At(160, 5), middle = pic.At(160, 120);
  EXPECT_NE(top, middle);
}

// A tester's input file with a mistake: the game says where and does not start.
TEST(GameWindowTest, AnInputFileWithAMistakeIsRefusedWithItsLine) {
  testsupport::TempDir dir;
  const auto file = dir / "taps.txt";
  testsupport::WriteTextFile(file, "# a tap\n0.5 finger-down 1 0.5 0.5\n0.4 finger-up 1 0.5 0.5\n");
  GameRun r = RunGame(dir, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "--input '" + file.string() + "'");
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("taps.txt:3: the time goes backwards"), std::string::npos) << r.output;
  testsupport::WriteTextFile(file, "1 finger-down 1 640 360\n");
  r = RunGame(dir, "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", "--input '" + file.string() + "'");
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_NE(r.output.find("taps.txt:1: finger positions are fractions of the window"), std::string::npos) << r.output;
}

struct FallbackCase {
  const char* name;
  const char* env;
  const char* args;
  const char* says;
};

class GameFallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(GameFallbackTest, RunsAndSaysWhatItDid) {
  testsupport::TempDir dir;
  const GameRun r = RunGame(dir, GetParam().env, GetParam().args);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find(GetParam().says), std::string::npos) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Modes, GameFallbackTest,
    ::testing::Values(
        FallbackCase{"benchmark", "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                     "--width 320 --height 180 --benchmark-frames 3", "99th percentile"},
        FallbackCase{"no_display", "-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy", "--frames 3", "headless"},
        // A plain start (no option of a headless run, which would not try the window at all).
        FallbackCase{"no_gl", "-u WAYLAND_DISPLAY DISPLAY=:no-such-display SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy", "",
                     "playing headless instead"},
        FallbackCase{"asked_headless", "SDL_VIDEODRIVER=offscreen", "--headless --frames 3", "headless"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::render
