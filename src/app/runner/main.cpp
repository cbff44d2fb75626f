// The game's executable: the desktop game in a window when there is a display, else (or with
// --headless) the headless runner: plain frames, a script, the autoplay bot or a replay, at a fixed
// frame time and as fast as the machine allows.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>

#include "wiring/game_components.h"
#include "desktop/bake_icons.h"
#include "desktop/desktop_game.h"
#include "platform/ads/local_ad_network.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/world.h"
#include "platform/storage/data_dir.h"
#include "runner/run.h"

int main(int argc, char** argv) {
  CLI::App app{"Diner Revival: renovate a run-down diner, then cook and serve."};
  bool headless = false;
  std::string dataDir;
  runner::RunOptions run;
  app.add_flag("--headless", headless, "run without a window or sound");
  app.add_option("--data-dir", dataDir, "folder for save files (default: $XDG_DATA_HOME/diner-revival)");
  app.add_option("--frames", run.frames, "number of frames to run (overrides --seconds)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--seconds", run.seconds, "game time to run, in seconds (default 5)")->check(CLI::NonNegativeNumber);
  auto* frameTime = app.add_option("--frame-time", run.frameTime, "fixed frame time in seconds (default 1/60)")
                        ->check(CLI::Range(1e-4, 1.0));
  app.add_option("--seed", run.seed, "seed of the game's random draws (default 0)");
  app.add_option("--state-json", run.stateJson, "write the game's state as JSON to FILE at the end");
  app.add_option("--script", run.script, "run a script of player actions and checks (see docs/scripting.md)");
  app.add_option("--record", run.record, "write the seed and every input of the run to FILE");
  app.add_option("--replay", run.replay, "play back a run written with --record");
  app.add_flag("--autoplay", run.autoplay, "let the bot play a fresh save to the end of the loop");
  app.add_option("--customers", run.customers, "autoplay: stop after N paid customers (default 5)")
      ->check(CLI::NonNegativeNumber);
  app.add_flag("--career", run.career, "play Career whatever the settings say (autoplay: --days days)");
  app.add_option("--days", run.days, "autoplay --career: days to play, each of --customers paying customers (default 1)")
      ->check(CLI::PositiveNumber);
  app.add_flag("--json", run.json, "print the summary as JSON");
  app.add_option("--journal", run.journal,
                 "write the player's progress (cash, purchases, finishes, placements, cleaning) to FILE, "
                 "a JSON line every 0.1 s of game time");
  app.add_option("--pace", run.pace, "run game time at most X times as fast as real time (default: unpaced)")
      ->check(CLI::PositiveNumber);
  app.add_flag("--benchmark", run.benchmark,
               "measure start to main menu, autoplay frames per second, frame tick and peak memory");
  bool quiet = false;
  app.add_flag("--quiet", quiet, "no progress bar or milestone lines on standard error");
  std::string adsScript;
  app.add_option("--ads", adsScript,
                 "script the local ad network, e.g. fill, no-fill, fail-load, fail-show, slow, "
                 "consent=granted, auto-close (comma-separated)");
  std::string bakeIcons;
  app.add_option("--bake-icons", bakeIcons,
                 "render the pictures of the store's items and of the dishes into DIR as PNGs, then quit");
  desktop::DesktopOptions desktopOptions;
  desktop::AddDesktopOptions(app, desktopOptions);
  CLI11_PARSE(app, argc, argv);
  run.frameTimeGiven = frameTime->count() > 0;
  run.progress = !quiet;

  if (!dataDir.empty()) platform::storage::SetDataDirectoryOverride(dataDir);
  if (!adsScript.empty()) {
    if (auto error = platform::ads::SetCommandLineScript(adsScript)) {
      std::fprintf(stderr, "diner-revival: --ads: %s\n", error->c_str());
      return 2;
    }
  }
  platform::analytics::SetSink(std::make_shared<platform::analytics::JsonLinesAnalyticsSink>());
  game::RegisterGameComponents();

  if (!bakeIcons.empty()) return desktop::BakeIcons(bakeIcons, 256);

  // The bot, scripts, replays and state dumps are headless whatever the display.
  const bool runnerOnly = run.autoplay || run.benchmark || !run.script.empty() || !run.replay.empty() ||
                          !run.record.empty() || !run.stateJson.empty();
  if (!headless && !runnerOnly && desktop::DisplayAvailable()) {
    platform::World world;
    world.SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
    if (!world.LoadSceneNow(0)) return 1;
    const int code = desktop::RunDesktop(world, desktopOptions);
    if (code != desktop::kNoDesktop) return code;
    // No window or no OpenGL after all: the run goes on headless.
  }
  return runner::Run(run);
}
