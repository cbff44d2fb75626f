// The game as a player sees it: the game binary in a window (SDL's offscreen driver on Mesa's
// software GL), started on the main menu and played into the diner through its own buttons, its
// screenshots checked by region. Where a widget is is read from the scene files, so a layout
// change does not break the checks; what a widget looks like is compared against what is behind
// it, with generous tolerances (llvmpipe's output differs across versions).
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/render/screenshot.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "support/temp_dir.h"

namespace platform::render {
namespace {

constexpr glm::ivec2 kWindow{640, 360};
const std::filesystem::path kResources = DINER_RESOURCE_DIR;

struct Shot {
  Picture picture;
  std::string output;
};

// One run of the game: a fresh data folder unless `data` says otherwise, the given presses, a
// screenshot after `after` seconds of game time.
// The window the game opens: SDL's offscreen driver, or a real X server under xvfb-run (both on
// Mesa's software OpenGL).
const std::string kOffscreen = "env SDL_VIDEODRIVER=offscreen";
const std::string kUnderXvfb = "xvfb-run -a -s '-screen 0 1280x720x24' env -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11";

Shot TakeShot(const testsupport::TempDir& dir, const std::string& name, const std::string& presses, double after,
              const std::filesystem::path& data = {}, const std::string& display = kOffscreen) {
  const auto png = dir / (name + ".png");
  const auto log = dir / (name + ".txt");
  // Its own settings folder too: a player's stored settings (a left-handed layout, say) must not
  // move the widgets under the checks, nor the run change them.
  const std::string command = display + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME='" +
                              (dir / (name + "-config")).string() + "' '" +
                              std::string(DINER_GAME_BINARY) + "' --data-dir '" + (data.empty() ? dir / (name + "-data") : data).string() +
                              "' --width " + std::to_string(kWindow.x) + " --height " + std::to_string(kWindow.y) + " " + presses +
                              " --screenshot '" + png.string() + "' --after " + std::to_string(after) + " > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  Shot shot;
  shot.output = testsupport::ReadTextFile(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shot.output;
  if (std::filesystem::exists(png)) shot.picture = ReadPng(png);
  EXPECT_EQ(shot.picture.size, kWindow) << shot.output;
  return shot;
}

// A new player is first asked about adverts (the local ad network's consent form).
const std::string kPastTheConsent = "--press 'Consent Form/Decline Adverts'";
const std::string kIntoTheDiner = kPastTheConsent + " --press Menu/Play";
const std::string kTrashBagInHand = kIntoTheDiner + " --press 'HUD/Inventory Button' --press 'HUD/Inventory Panel/Tools/Dustbin'";

// A widget's rectangle in the window, from the scene file (the engine's own layout; the game's
// components are unknown to the engine alone and are skipped).
struct Box {
  int x0, y0, x1, y1;
};
Box WidgetRect(const char* scene, const char* widget) {
  World world;
  {
    log::ScopedCapture quiet;
    LoadSceneFile(world, kResources / "scenes" / scene);
  }
  SceneObject* o = world.FindIncludingHidden(widget);
  EXPECT_NE(o, nullptr) << widget;
  const auto r = o ? ScreenRect(*o, glm::vec2(kWindow)) : std::nullopt;
  EXPECT_TRUE(r) << widget;
  if (!r) return {0, 0, 1, 1};
  return {static_cast<int>(r->min.x), static_cast<int>(r->min.y), static_cast<int>(r->max().x), static_cast<int>(r->max().y)};
}

float Luma(glm::u8vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

glm::vec3 Mean(const Picture& p, Box b) {
  glm::vec3 sum(0.0f);
  int n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x, ++n) sum += glm::vec3(p.At(x, y));
  return n ? sum / static_cast<float>(n) : sum;
}

// Not one flat colour: the spread of brightness over the whole picture.
float Spread(const Picture& p) {
  double sum = 0.0, square = 0.0;
  const int n = p.size.x * p.size.y;
  for (int y = 0; y < p.size.y; ++y)
    for (int x = 0; x < p.size.x; ++x) {
      const double l = Luma(p.At(x, y));
      sum += l;
      square += l * l;
    }
  const double mean = sum / n;
  return static_cast<float>(std::sqrt(std::max(0.0, square / n - mean * mean)));
}

// The share of a box's pixels that are much brighter than the box's own mean: text on a panel.
float BrightShare(const Picture& p, Box b) {
  const float mean = Luma(glm::u8vec4(glm::vec4(Mean(p, b), 255.0f)));
  int bright = 0, n = 0;
  for (int y = b.y0; y < b.y1; ++y)
    for (int x = b.x0; x < b.x1; ++x, ++n)
      if (Luma(p.At(x, y)) > mean + 80.0f) ++bright;
  return n ? static_cast<float>(bright) / static_cast<float>(n) : 0.0f;
}

TEST(GameScreensTest, MainMenuShowsItsButtons) {
  for (const std::string& display : {kOffscreen, kUnderXvfb}) {
    SCOPED_TRACE(display);
    if (display == kUnderXvfb && std::system("command -v xvfb-run > /dev/null 2>&1") != 0) {
      ADD_FAILURE() << "xvfb-run is missing (scripts/deps.sh installs it)";
      continue;
    }
    testsupport::TempDir dir;
    const Shot menu = TakeShot(dir, "menu", kPastTheConsent, 1.5, {}, display);
    if (menu.picture.size != kWindow) continue;
    EXPECT_GT(Spread(menu.picture), 10.0f) << "a blank picture";
    // The play button: its green, with its light caption on it.
    const Box play = WidgetRect("main_menu.json", "Menu/Play");
    const glm::vec3 green = Mean(menu.picture, play);
    EXPECT_GT(green.g, green.r + 40.0f) << menu.output;
    EXPECT_GT(green.g, green.b + 40.0f);
    EXPECT_GT(BrightShare(menu.picture, play), 0.008f) << "the PLAY caption";
  }
}

TEST(GameScreensTest, DinerShowsTheCashAndTheActionButtonOnceAToolIsInHand) {
  testsupport::TempDir dir;
  const Shot diner = TakeShot(dir, "diner", kIntoTheDiner, 3.0);
  const Shot bag = TakeShot(dir, "bag", kTrashBagInHand, 3.0);
  ASSERT_EQ(diner.picture.size, kWindow);
  ASSERT_EQ(bag.picture.size, kWindow);
  ASSERT_NE(bag.output.find("pressing HUD/Inventory Panel/Tools/Dustbin"), std::string::npos) << bag.output;
  EXPECT_GT(Spread(diner.picture), 10.0f) << "a blank picture";

  // The cash: light digits on the dark cash panel.
  const Box cash = WidgetRect("gameplay.json", "HUD/Top Cash/Cash Text");
  EXPECT_GT(BrightShare(diner.picture, cash), 0.01f) << diner.output;
  EXPECT_LT(Luma(glm::u8vec4(glm::vec4(Mean(diner.picture, WidgetRect("gameplay.json", "HUD/Top Cash")), 255.0f))), 110.0f)
      << "the panel behind the digits is dark";

  // The action button appears with the trash bag in hand, over what was the diner there.
  const Box action = WidgetRect("gameplay.json", "HUD/Action Button");
  const glm::vec3 before = Mean(diner.picture, action), after = Mean(bag.picture, action);
  EXPECT_GT(after.r, after.b + 60.0f) << "its amber";
  EXPECT_GT(glm::length(after - before), 60.0f) << "rgb before " << before.r << "," << before.g << "," << before.b << " after "
                                               << after.r << "," << after.g << "," << after.b;
}

// Touch alone, as a new player on a phone: a tap on PLAY, on the tools, on the trash bag; then
// the thumb pushes the joystick forward while another finger drags the look pad. The events go
// through SDL's queue and the game's own event loop (--input).
glm::vec2 Centre(Box b) { return {(b.x0 + b.x1) * 0.5f / kWindow.x, (b.y0 + b.y1) * 0.5f / kWindow.y}; }

std::string Tap(double at, glm::vec2 p) {
  const std::string xy = std::to_string(p.x) + " " + std::to_string(p.y);
  return std::to_string(at) + " finger-down 1 " + xy + "\n" + std::to_string(at + 0.1) + " finger-up 1 " + xy + "\n";
}

TEST(GameScreensTest, TouchAloneTakesANewPlayerIntoTheDinerWithTheTrashBag) {
  testsupport::TempDir dir;
  // The consent form's Decline sits right of the middle, below it (the ad network lays it out on
  // a 1920x1080 canvas: 360x110 at +220, -120 from the centre).
  const std::string taps = Tap(0.3, {(960.0f + 220.0f) / 1920.0f, (540.0f + 120.0f) / 1080.0f}) +
                           Tap(1.0, Centre(WidgetRect("main_menu.json", "Menu/Play"))) +
                           Tap(2.5, Centre(WidgetRect("gameplay.json", "HUD/Inventory Button"))) +
                           Tap(3.2, Centre(WidgetRect("gameplay.json", "HUD/Inventory Panel/Tools/Dustbin")));
  // The joystick rests 220 canvas units from the lower left corner: a third of that here.
  const glm::vec2 stick(220.0f / 3.0f / kWindow.x, 1.0f - 220.0f / 3.0f / kWindow.y);
  const std::string walk = "3.5 finger-down 2 " + std::to_string(stick.x) + " " + std::to_string(stick.y) + "\n" +
                           "3.6 finger-move 2 " + std::to_string(stick.x) + " " + std::to_string(stick.y - 0.08f) + "\n" +
                           "3.6 finger-down 3 0.75 0.4\n3.7 finger-move 3 0.72 0.4\n3.8 finger-move 3 0.69 0.4\n"
                           "4.5 finger-up 2 0.1 0.7\n4.5 finger-up 3 0.69 0.4\n";
  testsupport::WriteTextFile(dir / "taps.txt", taps);
  testsupport::WriteTextFile(dir / "walk.txt", taps + walk);
  const Shot stood = TakeShot(dir, "stood", "--input '" + (dir / "taps.txt").string() + "'", 4.8);
  const Shot walked = TakeShot(dir, "walked", "--input '" + (dir / "walk.txt").string() + "'", 4.8);
  ASSERT_EQ(stood.picture.size, kWindow);
  ASSERT_EQ(walked.picture.size, kWindow);

  // The bag is in hand: the action button is there, in its amber.
  const glm::vec3 action = Mean(stood.picture, WidgetRect("gameplay.json", "HUD/Action Button"));
  EXPECT_GT(action.r, 150.0f) << stood.output;
  EXPECT_GT(action.r, action.b + 60.0f) << stood.output;
  // The thumb and the look pad moved the view: the middle of the picture is another one.
  const Box middle{kWindow.x / 4, kWindow.y / 4, kWindow.x * 3 / 4, kWindow.y * 3 / 4};
  float changed = 0.0f;
  for (int y = middle.y0; y < middle.y1; ++y)
    for (int x = middle.x0; x < middle.x1; ++x)
      changed += glm::length(glm::vec3(walked.picture.At(x, y)) - glm::vec3(stood.picture.At(x, y))) > 40.0f ? 1.0f : 0.0f;
  EXPECT_GT(changed / static_cast<float>((middle.x1 - middle.x0) * (middle.y1 - middle.y0)), 0.2f) << walked.output;
}

// The mouse and the keyboard: clicks on the same buttons, then Esc, which brings up the pause menu
// over the diner.
TEST(GameScreensTest, MouseClicksIntoTheDinerAndEscPausesIt) {
  testsupport::TempDir dir;
  auto click = [](double at, glm::vec2 fraction) {
    const std::string xy = std::to_string(static_cast<int>(fraction.x * kWindow.x)) + " " +
                           std::to_string(static_cast<int>(fraction.y * kWindow.y));
    return std::to_string(at) + " mouse-move " + xy + "\n" + std::to_string(at) + " mouse-down left " + xy + "\n" +
           std::to_string(at + 0.1) + " mouse-up left " + xy + "\n";
  };
  const std::string script = click(0.3, {(960.0f + 220.0f) / 1920.0f, (540.0f + 120.0f) / 1080.0f}) +
                             click(1.0, Centre(WidgetRect("main_menu.json", "Menu/Play"))) +
                             click(2.5, Centre(WidgetRect("gameplay.json", "HUD/Inventory Button"))) +
                             click(3.2, Centre(WidgetRect("gameplay.json", "HUD/Inventory Panel/Tools/Dustbin"))) +
                             "3.8 key-down Escape\n3.9 key-up Escape\n";
  testsupport::WriteTextFile(dir / "mouse.txt", script);
  const Shot paused = TakeShot(dir, "paused", "--input '" + (dir / "mouse.txt").string() + "'", 4.5);
  ASSERT_EQ(paused.picture.size, kWindow);
  const glm::vec3 resume = Mean(paused.picture, WidgetRect("gameplay.json", "HUD/Pause Menu/Box/Resume"));
  EXPECT_GT(resume.g, resume.r + 40.0f) << "the green Resume button\n" << paused.output;
  EXPECT_GT(BrightShare(paused.picture, WidgetRect("gameplay.json", "HUD/Pause Menu/Box/Resume")), 0.01f) << "its caption";
  // Behind the dimmed screen, the action button is there for the trash bag, darkened.
  const glm::vec3 action = Mean(paused.picture, WidgetRect("gameplay.json", "HUD/Action Button"));
  EXPECT_GT(action.r, action.b + 30.0f) << paused.output;
}

// A data folder whose restaurant save has every wall and every ceiling panel in one finish (an
// item id, or -1 for none), written by the save tool.
std::filesystem::path FinishedSave(const testsupport::TempDir& dir, const std::string& name, int wallItem, int ceilingItem) {
  const auto data = dir / (name + "-data");
  std::filesystem::create_directories(data / "RestaurantData");
  const auto ids = [](int item, int count) {
    std::string list;
    for (int i = 0; item >= 0 && i < count; ++i) list += (i ? ", " : "") + std::to_string(item);
    return list;
  };
  const auto json = dir / (name + ".json");
  testsupport::WriteTextFile(json, R"({"Walls": {"itemIds": [)" + ids(wallItem, 200) + R"(]}, "Floors": {"itemIds": []},
      "Ceilings": {"itemIds": [)" + ids(ceilingItem, 200) + R"(]}, "PlacedItems": {"itemIds": []}, "KitchenEquipment": {"itemIds": []}})");
  const auto tool = std::filesystem::path(DINER_GAME_BINARY).parent_path() / "diner_save" / "diner-save";
  EXPECT_TRUE(std::filesystem::exists(tool)) << tool;
  const std::string write = "'" + tool.string() + "' write restaurant-data --json '" + json.string() + "' '" +
                            (data / "RestaurantData" / "RestaurantData.meta").string() + "'";
  EXPECT_EQ(std::system(write.c_str()), 0);
  return data;
}

TEST(GameScreensTest, TheWallsTakeTheColourOfTheirFinish) {
  testsupport::TempDir dir;
  // Cherry red paint (the walls' item 2) on every wall.
  const auto data = FinishedSave(dir, "painted", 2, -1);

  const Shot plain = TakeShot(dir, "plain", kIntoTheDiner, 2.0);
  const Shot painted = TakeShot(dir, "painted", kIntoTheDiner, 2.0, data);
  ASSERT_EQ(plain.picture.size, kWindow);
  ASSERT_EQ(painted.picture.size, kWindow);
  // Where the walls are seen, the picture turned red: count the pixels that did.
  int turnedRed = 0;
  for (int y = 0; y < kWindow.y; ++y)
    for (int x = 0; x < kWindow.x; ++x) {
      const glm::vec3 a(plain.picture.At(x, y)), b(painted.picture.At(x, y));
      if (glm::length(b - a) > 50.0f && b.r > b.g + 60.0f && b.r > b.b + 50.0f) ++turnedRed;
    }
  EXPECT_GT(turnedRed, kWindow.x * kWindow.y / 10) << painted.output;
}

// The ceiling is lit from below as well (the light the floor throws back up): a white ceiling
// looks white under the diner's lights, and each finish keeps its own colour.
TEST(GameScreensTest, TheCeilingsTakeTheColourOfTheirFinish) {
  testsupport::TempDir dir;
  // The ceiling panels seen above the counter as the player walks in, below the HUD's top row.
  const Box ceiling{kWindow.x * 25 / 64, kWindow.y / 6, kWindow.x * 40 / 64, kWindow.y * 95 / 360};
  struct Finish {
    const char* name;
    int item;
    glm::vec3 mean{0.0f};
  };
  std::vector<Finish> finishes{{"white", 0}, {"sky-blue", 1}, {"warm-grey", 2}};
  for (Finish& f : finishes) {
    const Shot shot = TakeShot(dir, f.name, kIntoTheDiner, 2.0, FinishedSave(dir, f.name, -1, f.item));
    ASSERT_EQ(shot.picture.size, kWindow);
    f.mean = Mean(shot.picture, ceiling);
  }
  const glm::vec3 white = finishes[0].mean;
  EXPECT_GT(std::min({white.r, white.g, white.b}), 185.0f) << "the white ceiling reads " << white.r << " " << white.g << " " << white.b;
  EXPECT_GT(finishes[1].mean.b, finishes[1].mean.r + 15.0f) << "the sky blue ceiling is not blue";
  for (std::size_t a = 0; a < finishes.size(); ++a)
    for (std::size_t b = a + 1; b < finishes.size(); ++b)
      EXPECT_GT(glm::length(finishes[a].mean - finishes[b].mean), 20.0f) << finishes[a].name << " and " << finishes[b].name;
}

}  // namespace
}  // namespace platform::render
