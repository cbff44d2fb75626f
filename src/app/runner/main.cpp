// The headless runner: the game without a window, at a fixed frame time, as fast as the machine
// allows. It starts on the main menu; the autoplay bot and scripted runs come later.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <string>

#include "core/game_components.h"
#include "desktop/desktop_game.h"
#include "platform/ads/local_ad_network.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/world.h"
#include "platform/storage/data_dir.h"

int main(int argc, char** argv) {
  CLI::App app{"Diner Revival: renovate a run-down diner, then cook and serve."};
  bool headless = false;
  std::string dataDir;
  int frames = 0;
  double seconds = 5.0;
  double frameTime = 1.0 / 60.0;
  app.add_flag("--headless", headless, "run without a window or sound");
  app.add_option("--data-dir", dataDir, "folder for save files (default: $XDG_DATA_HOME/diner-revival)");
  app.add_option("--frames", frames, "number of frames to run (overrides --seconds)")->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", seconds, "game time to run, in seconds")->check(CLI::NonNegativeNumber);
  app.add_option("--frame-time", frameTime, "fixed frame time in seconds")->check(CLI::Range(1e-4, 1.0));
  std::string adsScript;
  app.add_option("--ads", adsScript,
                 "script the local ad network, e.g. fill, no-fill, fail-load, fail-show, slow, "
                 "consent=granted, auto-close (comma-separated)");
  desktop::DesktopOptions desktopOptions;
  desktop::AddDesktopOptions(app, desktopOptions);
  CLI11_PARSE(app, argc, argv);

  if (!dataDir.empty()) platform::storage::SetDataDirectoryOverride(dataDir);
  if (!adsScript.empty()) {
    if (auto error = platform::ads::SetCommandLineScript(adsScript)) {
      std::fprintf(stderr, "diner-revival: --ads: %s\n", error->c_str());
      return 2;
    }
  }
  platform::analytics::SetSink(std::make_shared<platform::analytics::JsonLinesAnalyticsSink>());

  if (frames == 0) frames = static_cast<int>(seconds / frameTime + 0.5);
  game::RegisterGameComponents();
  platform::World world;
  world.SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
  if (!world.LoadSceneNow(0)) return 1;

  // The windowed game when there is a display; without one, or without OpenGL, the run goes on headless.
  if (!headless && desktop::DisplayAvailable()) {
    const int code = desktop::RunDesktop(world, desktopOptions);
    if (code != desktop::kNoDesktop) return code;
  }
  std::fprintf(stderr, "diner-revival: headless, scene '%s', %d frames of %.4f s\n", world.activeSceneName().c_str(),
               frames, frameTime);

  const auto start = std::chrono::steady_clock::now();
  const int tick = frames >= 20 ? frames / 20 : 1;
  for (int i = 1; i <= frames && !world.quitRequested(); ++i) {
    world.Step(static_cast<float>(frameTime));
    if (i % tick == 0 || i == frames) {
      const int percent = frames ? i * 100 / frames : 100;
      std::fprintf(stderr, "\r[%-20.*s] %3d%%  frame %d", percent / 5, "####################", percent, i);
    }
  }
  world.Quit();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::fprintf(stderr, "\n");
  std::printf("scene %s: %zu top-level objects, %d frames, %.2f s game time, %.3f s wall time, %.0f frames/s\n",
              world.activeSceneName().c_str(), world.roots().size(), frames, world.time(), wall,
              wall > 0 ? frames / wall : 0.0);
  return 0;
}
