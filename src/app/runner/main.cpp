// The game's executable: the desktop game in a window when there is a display, else (or with
// --headless, or any option of a headless run) the headless runner: plain frames, a script, the
// autoplay bot or a replay, at a fixed frame time and as fast as the machine allows.
#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/command_line.h"
#include "wiring/game_components.h"
#include "desktop/bake_icons.h"
#include "desktop/desktop_game.h"
#include "platform/ads/local_ad_network.h"
#include "platform/analytics/analytics.h"
#include "platform/scene/world.h"
#include "platform/storage/data_dir.h"
#include "runner/run.h"

namespace {

constexpr const char* kFooter =
    "Environment:\n"
    "  DINER_DATA_DIR      the saves folder when --data-dir is not given\n"
    "  DINER_CONFIG_DIR    the settings folder when --config-dir is not given\n"
    "  DINER_RESOURCE_DIR  the game's resources (default: the installed ones,\n"
    "                      or the source tree's)\n"
    "  XDG_DATA_HOME       saves in $XDG_DATA_HOME/diner-revival (default\n"
    "                      ~/.local/share/diner-revival)\n"
    "  XDG_CONFIG_HOME     settings in $XDG_CONFIG_HOME/diner-revival (default\n"
    "                      ~/.config/diner-revival)\n"
    "  XDG_STATE_HOME      analytics in $XDG_STATE_HOME/diner-revival (default\n"
    "                      ~/.local/state/diner-revival)\n"
    "  HOME                the home of the defaults above\n"
    "  DISPLAY             an X display for the window\n"
    "  WAYLAND_DISPLAY     a Wayland display for the window\n"
    "  SDL_VIDEODRIVER     SDL's video driver (offscreen: a window without a\n"
    "                      display server)\n"
    "  SDL_AUDIODRIVER     SDL's sound driver (dummy: no sound device)\n"
    "\n"
    "Folders:\n"
    "  A run with a data folder of its own (--data-dir or DINER_DATA_DIR) writes\n"
    "  its analytics there. A headless one keeps its settings there too, unless\n"
    "  --config-dir or DINER_CONFIG_DIR says otherwise: it never changes a\n"
    "  player's settings. Both folders must take files, or the game exits 2.\n"
    "\n";

// Every option the program has, as parsed.
struct CommandLine {
  // Holds the flag alone. The run may be headless without it, which main works out from the other
  // options and the display.
  bool headless = false;
  // Empty means not given on the command line; the environment variables are looked at separately.
  std::string dataDir, configDir;
  // Options write straight into these two. What both need (seed, scene, quiet) is parsed once and
  // copied across in main.
  runner::RunOptions run;
  desktop::DesktopOptions desktop;
  bool quiet = false;
  std::string adsScript;
  // When not empty, main renders the pictures and quits, without the conflict and folder checks.
  std::string bakeIcons;
};

// Options that main must ask about after parsing, because a value alone does not tell whether it
// was typed or is the default. The CLI::App owns them, so the pointers last as long as it does.
struct Groups {
  std::vector<CLI::Option*> window;    // need a window
  // Leaves out --headless itself, which Conflict and main test through the flag.
  std::vector<CLI::Option*> headless;  // make the run headless
  CLI::Option* scene = nullptr;
  CLI::Option* seed = nullptr;
  CLI::Option* frameTime = nullptr;
};

const std::string kWindow = "Window (the game on a display)";
const std::string kHeadless = "Headless runs (any of these runs the game without a window)";
const std::string kFolders = "Files and folders";

// Binds the options to fields of `c` by reference, so `c` must stay in place until parsing is
// over.
Groups AddOptions(CLI::App& app, CommandLine& c) {
  Groups g;
  app.set_help_flag("-h,--help", "print this help and exit");
  app.set_version_flag("--version", cli::VersionLine("diner-revival"), "print the version and exit");
  app.add_flag("--quiet", c.quiet, "only warnings, errors and the result: no progress bar, milestones or banner lines");
  // In neither group: a seed alone does not make a run headless and does not need a window.
  g.seed = app.add_option("--seed", c.run.seed, "seed of the customers' random draws (default 0)")->type_name("N");
  // Stored with the desktop options even for headless runs; main copies it to the run options.
  g.scene = app.add_option("--scene", c.desktop.scene,
                           "start on this scene (MainMenu, Gameplay, a name under resources/scenes or a .json file) "
                           "instead of the main menu; headless, with plain frames only")
                ->type_name("NAME");
  app.add_option("--ads", c.adsScript,
                 "script the local ad network, e.g. fill, no-fill, fail-load, fail-show, slow, consent=granted, "
                 "auto-close (comma-separated)")
      ->type_name("LIST");

  app.add_option("--data-dir", c.dataDir, "folder for the save files (default: $XDG_DATA_HOME/diner-revival)")
      ->type_name("DIR")
      ->group(kFolders);
  app.add_option("--config-dir", c.configDir, "folder for settings.json (default: $XDG_CONFIG_HOME/diner-revival)")
      ->type_name("DIR")
      ->group(kFolders);
  app.add_option("--bake-icons", c.bakeIcons,
                 "render the pictures of the store's items and of the dishes into DIR as PNGs, then quit")
      ->type_name("DIR")
      ->group(kFolders);

  g.window = desktop::AddDesktopOptions(app, c.desktop, kWindow);

  runner::RunOptions& r = c.run;
  // Gives an option its help heading and also puts it in the list that forces a headless run. One
  // added without this would show under the heading but could still open a window.
  const auto add = [&](CLI::Option* o) {
    o->group(kHeadless);
    g.headless.push_back(o);
    return o;
  };
  // Added without `add`, so that Conflict can tell the flag itself from an option that implies it.
  app.add_flag("--headless", c.headless, "run without a window or sound (plain frames of the main menu or --scene)")
      ->group(kHeadless);
  add(app.add_option("--frames", r.frames, "number of frames to run (overrides --seconds)")
          ->type_name("N")
          ->check(cli::NumberIn(0, 2147483647, "a count of frames, 0 or more")));
  add(app.add_option("--seconds", r.seconds, "game time to run, in seconds (default 5)")
          ->type_name("SECONDS")
          ->check(cli::NumberIn(0, 1e9, "a number of seconds, 0 or more")));
  // The engine never steps more than this at once; a longer frame would be cut without a word.
  const double longest = platform::Clock{}.maximumDeltaTime;
  char frameTimeRange[96];
  // The limit in the message comes from the engine's clock, like the one in the check below, so
  // the two cannot drift apart.
  std::snprintf(frameTimeRange, sizeof frameTimeRange, "a number of seconds from 0.0001 to %.4f (the engine's longest step)",
                longest);
  g.frameTime = add(app.add_option("--frame-time", r.frameTime, "fixed frame time in seconds (default 1/60, at most 1/3)")
                        ->type_name("SECONDS")
                        ->check(cli::NumberIn(1e-4, longest, frameTimeRange)));
  add(app.add_option("--state-json", r.stateJson, "write the game's state as JSON to FILE at the end")->type_name("FILE"));
  add(app.add_option("--script", r.script, "run a script of player actions and checks (see docs/scripting.md)")
          ->type_name("FILE"));
  add(app.add_option("--record", r.record, "write the seed and every input of the run to FILE")->type_name("FILE"));
  add(app.add_option("--replay", r.replay, "play back a run written with --record")->type_name("FILE"));
  // Kept in a variable because --customers names it as a requirement: parsing fails when
  // --customers comes without --autoplay.
  CLI::Option* autoplay = add(app.add_flag("--autoplay", r.autoplay, "let the bot play a fresh save to the end of the loop"));
  add(app.add_option("--customers", r.customers, "with --autoplay: stop after N paid customers (default 5)")
          ->option_text("N")  // (CLI11 would add "Needs: --autoplay" here; the text says it)
          ->check(cli::NumberIn(0, 1e6, "a count of customers, 0 or more"))
          ->needs(autoplay));
  // Kept for --days, which requires it in the same way.
  CLI::Option* career =
      add(app.add_flag("--career", r.career, "play Career whatever the settings say (with --autoplay: --days days)"));
  add(app.add_option("--days", r.days, "with --autoplay --career: days to play, each of --customers paying customers "
                                       "(default 1)")
          ->option_text("N")
          ->check(cli::NumberIn(1, 1e6, "a count of days, 1 or more"))
          ->needs(career));
  add(app.add_flag("--json", r.json, "print the summary as JSON"));
  add(app.add_option("--journal", r.journal,
                     "write the player's progress (cash, purchases, finishes, placements, cleaning) to FILE, a JSON "
                     "line every 0.1 s of game time")
          ->type_name("FILE"));
  // The lower bound keeps out zero, at which game time would stand still.
  add(app.add_option("--pace", r.pace, "run game time at most X times as fast as real time (default: unpaced)")
          ->type_name("X")
          ->check(cli::NumberIn(1e-6, 1e9, "a positive number")));
  add(app.add_flag("--benchmark", r.benchmark,
                   "measure start to main menu, autoplay frames per second, frame tick and peak memory"));
  app.footer(std::string(kFooter) + cli::ExitCodesHelp());
  cli::WrapDescriptions(app);
  return g;
}

// Counts appearances, not values: `--seed 0` is given although 0 is the default.
bool Given(const CLI::Option* o) { return o->count() > 0; }

// The first of `options` on the command line, or null.
const CLI::Option* FirstGiven(const std::vector<CLI::Option*>& options) {
  // Goes by the order the options were added in, not the order typed: "--script a --frames 10"
  // yields --frames.
  for (const CLI::Option* o : options)
    if (Given(o)) return o;
  return nullptr;
}

// Why the options cannot go together, or nothing.
std::optional<std::string> Conflict(const CommandLine& c, const Groups& g, bool display) {
  // An option that forces a headless run is no conflict by itself; it becomes one beside a window
  // option.
  const CLI::Option* forcing = FirstGiven(g.headless);
  if (const CLI::Option* windowOption = FirstGiven(g.window)) {
    const std::string name = windowOption->get_name();
    // The causes are tried from the most explicit to the least: the flag, an option that implies
    // it, then the lack of a display. The message names the one the user can change.
    if (c.headless) return name + " needs a window, and --headless has none";
    if (forcing) return name + " needs a window, and " + forcing->get_name() + " runs headless";
    if (!display)
      return name + " needs a window, and there is no display (set DISPLAY or WAYLAND_DISPLAY, or SDL_VIDEODRIVER=offscreen)";
  }
  const runner::RunOptions& r = c.run;
  // --scene with --frames or --seconds passes, as those are plain frames.
  if (Given(g.scene) && (r.autoplay || r.benchmark || !r.script.empty() || !r.replay.empty())) {
    // When several modes are given, the first in this order is named. --replay is what remains
    // after the other three.
    const char* mode = r.autoplay ? "--autoplay" : r.benchmark ? "--benchmark" : !r.script.empty() ? "--script" : "--replay";
    return std::string("--scene goes with plain frames or a window; ") + mode + " starts on the main menu";
  }
  return std::nullopt;
}

// Whether the program can write in `folder` (made if missing): a file is made there and removed.
std::optional<std::string> Unwritable(const std::filesystem::path& folder) {
  // The overload with an error code reports failure without throwing, and a folder that already
  // exists is no error.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return ec.message();
  // mkstemp replaces the six X's in place, so this must be a string it can change, and the removal
  // below then uses the real name. The unique name keeps the test off existing files.
  std::string probe = (folder / ".write-check-XXXXXX").string();
  const int fd = ::mkstemp(probe.data());
  // errno is read at once, before another call can change it.
  if (fd < 0) return std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return std::nullopt;
}

// A variable set to nothing counts as not set, so `DINER_DATA_DIR=` does not make a data folder of
// the run's own.
bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The folders the run writes in: the settings beside a headless run's own data, the analytics
// beside any run's own data.
void ChooseFolders(const CommandLine& c, bool headless) {
  namespace storage = platform::storage;
  // Comes first because the lines below ask DataDirectory() for the folder to share.
  if (!c.dataDir.empty()) storage::SetDataDirectoryOverride(c.dataDir);
  // A data folder named by option or variable is the run's own. In a window it moves the analytics
  // but not the settings; a headless run moves both, unless a settings folder was named.
  const bool ownData = !c.dataDir.empty() || EnvSet("DINER_DATA_DIR");
  if (!c.configDir.empty())
    storage::SetConfigDirectoryOverride(c.configDir);
  else if (headless && ownData && !EnvSet("DINER_CONFIG_DIR"))
    storage::SetConfigDirectoryOverride(storage::DataDirectory());
  // Without a data folder of its own the run leaves the analytics where the storage code puts
  // them.
  if (ownData) storage::SetStateDirectoryOverride(storage::DataDirectory());
}

// The saves and the settings folders take files (said on standard error when not).
bool FoldersWritable(const CommandLine& c) {
  namespace storage = platform::storage;
  // Returns true without a word when the folder takes files. Testing also creates a missing
  // folder, as Unwritable makes it first.
  const auto check = [](const std::filesystem::path& folder, const char* option, const char* variable, const char* what) {
    const auto why = Unwritable(folder);
    if (!why) return true;
    // Names the source of the folder so the user knows what to change: the option if typed, else
    // the variable if set, else the plain description. With both --data-dir and DINER_DATA_DIR,
    // the option is named.
    const std::string from = option ? option : EnvSet(variable) ? std::string(variable) : std::string(what);
    std::fprintf(stderr, "diner-revival: %s %s: cannot write there (%s)\n", from.c_str(), folder.string().c_str(),
                 why->c_str());
    return false;
  };
  // Stops at the first failure, so a bad saves folder is reported without testing the settings
  // folder.
  return check(storage::DataDirectory(), c.dataDir.empty() ? nullptr : "--data-dir", "DINER_DATA_DIR", "the saves folder") &&
         check(storage::ConfigDirectory(), c.configDir.empty() ? nullptr : "--config-dir", "DINER_CONFIG_DIR",
               "the settings folder");
}

}  // namespace

// The order matters: parse, settle the mode, choose the folders, test them, then set up ads,
// analytics and components before anything is rendered or run. Wrong options and folders thus end
// the program before a scene is loaded.
int main(int argc, char** argv) {
  CLI::App app{"Diner Revival: renovate a run-down diner, then cook and serve."};
  app.name("diner-revival");
  CommandLine c;
  const Groups groups = AddOptions(app, c);
  // A negative result means carry on; zero or more is the exit code to end with.
  if (const int code = cli::Parse(app, argc, argv); code >= 0) return code;

  runner::RunOptions& run = c.run;
  // Passed on separately, since a typed frame time may equal the default.
  run.frameTimeGiven = Given(groups.frameTime);
  run.progress = !c.quiet;
  run.quiet = c.quiet;
  // Set whatever the mode, so a plain start that finds no window and goes on headless keeps its
  // scene.
  run.scene = c.desktop.scene;
  c.desktop.quiet = c.quiet;
  // Copied only when typed, so the desktop options otherwise keep their own initial seed.
  if (Given(groups.seed)) c.desktop.seed = run.seed;

  const bool display = desktop::DisplayAvailable();
  // Baking quits before a game starts, so how the other options fit together does not matter to
  // it.
  if (c.bakeIcons.empty()) {
    if (const auto conflict = Conflict(c, groups, display)) {
      std::fprintf(stderr, "diner-revival: %s\n", conflict->c_str());
      return cli::kUnusable;
    }
  }
  // Any of three causes is enough: "--frames 100" runs headless even where there is a display.
  // Conflict has already refused window options beside them, except when baking.
  const bool headless = c.headless || FirstGiven(groups.headless) || !display;
  ChooseFolders(c, headless);
  // After ChooseFolders, so that the folders tested are those the run will use.
  if (c.bakeIcons.empty() && !FoldersWritable(c)) return cli::kUnusable;

  if (!c.adsScript.empty()) {
    // The call returns an error text when it refuses the script, and nothing when it takes it.
    if (auto error = platform::ads::SetCommandLineScript(c.adsScript)) {
      std::fprintf(stderr, "diner-revival: --ads: %s\n", error->c_str());
      return cli::kUnusable;
    }
  }
  // Made after ChooseFolders has settled where analytics go.
  platform::analytics::SetSink(std::make_shared<platform::analytics::JsonLinesAnalyticsSink>());
  // Ahead of baking, the window and the headless run alike, as all three lie below.
  game::RegisterGameComponents();

  if (!c.bakeIcons.empty()) return desktop::BakeIcons(c.bakeIcons, 256);

  if (!headless) {
    platform::World world;
    world.SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
    // Loads by position in the list above, so the main menu must stay first.
    if (!world.LoadSceneNow(0)) return cli::kFailed;
    const int code = desktop::RunDesktop(world, c.desktop);
    // kNoDesktop is the one result that does not end the program; other codes are the game's own
    // exit code.
    if (code != desktop::kNoDesktop) return code;
    // No window or no OpenGL after all. A plain start goes on headless (it said so); what needed
    // the window cannot be done.
    if (const CLI::Option* o = FirstGiven(groups.window)) {
      std::fprintf(stderr, "diner-revival: %s needs a window, and none could be opened\n", o->get_name().c_str());
      return cli::kUnusable;
    }
  }
  // Reached by headless runs and by a plain start whose window failed. In the second case the
  // world above has been destroyed at the end of its block, before this run begins.
  return runner::Run(run);
}
