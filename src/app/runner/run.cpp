#include "runner/run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <nlohmann/json.hpp>
#include <vector>

#include "persistence/player_data.h"
#include "platform/harness/harness.h"
#include "platform/storage/save_writer.h"
#include "runner/autoplay.h"
#include "runner/benchmark.h"
#include "runner/driver.h"
#include "runner/game_start.h"
#include "runner/journal.h"
#include "runner/memory.h"
#include "runner/script.h"
#include "runner/state_dump.h"

namespace runner {
namespace {

using Json = nlohmann::json;

// One line, redrawn in place: [#####     ]  42%  what.
void DrawBar(std::FILE* err, double share, const std::string& what) {
  const int percent = static_cast<int>(std::clamp(share, 0.0, 1.0) * 100.0 + 0.5);
  std::fprintf(err, "\r[%-20.*s] %3d%%  %-50.50s", percent / 5, "####################", percent, what.c_str());
  std::fflush(err);
}

}  // namespace

int Run(const RunOptions& options, std::FILE* out, std::FILE* err) {
  if (options.benchmark) return RunBenchmark(options, out, err);
  std::optional<Recording> replay;
  std::optional<Script> script;
  std::string error;
  if (!options.replay.empty()) {
    replay = LoadRecording(options.replay, error);
    if (!replay) {
      std::fprintf(err, "diner-revival: --replay: %s\n", error.c_str());
      return 2;
    }
  }
  if (!options.script.empty()) {
    script = LoadScript(options.script, error);
    if (!script) {
      std::fprintf(err, "diner-revival: --script: %s\n", error.c_str());
      return 2;
    }
  }
  // Another frame time would be another run.
  if (replay && options.frameTimeGiven && std::abs(options.frameTime - replay->frameTime) > 1e-12) {
    std::fprintf(
        err, "diner-revival: --replay: the run was recorded at a frame time of %.6f s; --frame-time cannot change it\n",
        replay->frameTime);
    return 2;
  }
  const int modes = (replay ? 1 : 0) + (script ? 1 : 0) + (options.autoplay ? 1 : 0);
  if (modes > 1) {
    std::fprintf(err, "diner-revival: --replay, --script and --autoplay go one at a time\n");
    return 2;
  }

  if (!std::isfinite(options.frameTime) || !std::isfinite(options.seconds)) {
    std::fprintf(err, "diner-revival: --frame-time and --seconds must be numbers\n");
    return 2;
  }
  if (options.frames <= 0 && options.seconds / options.frameTime + 0.5 > static_cast<double>(INT32_MAX)) {
    std::fprintf(err, "diner-revival: --seconds %g at frames of %g s is more than %d frames\n", options.seconds,
                 options.frameTime, INT32_MAX);
    return 2;
  }
  // A replay runs at the frame time and seed it was recorded with.
  const double frameTime = replay && !options.frameTimeGiven ? replay->frameTime : options.frameTime;
  const std::uint64_t seed = replay ? replay->seed : options.seed;
  platform::Harness::Options harnessOptions;
  harnessOptions.frameSeconds = static_cast<float>(frameTime);
  platform::Harness harness(harnessOptions);
  Driver driver(harness);
  driver.SetSeed(seed);
  driver.KeepRecording(!options.record.empty());
  ApplySeed(seed);
  UseGameScenes(driver);

  if (replay || script || options.autoplay)
    std::fprintf(err, "diner-revival: headless, %s, frames of %.4f s, seed %llu\n",
                 replay   ? "replay"
                 : script ? "script"
                          : "autoplay",
                 frameTime, static_cast<unsigned long long>(seed));
  // Resident memory once a minute of game time, for soak runs.
  std::vector<double> memory{ResidentMegabytes()};
  const auto framesPerMinute = static_cast<std::uint64_t>(60.0 / frameTime + 0.5);
  std::function<void()> progressFrame;
  std::optional<Journal> journal;
  if (!options.journal.empty()) {
    journal.emplace(options.journal);
    if (!journal->ok()) {
      std::fprintf(err, "diner-revival: --journal: cannot write %s\n", options.journal.c_str());
      return 2;
    }
  }
  platform::storage::SaveWriter& writer = platform::storage::SaveWriter::Shared();
  const auto savesBefore = writer.stats();
  const auto paceStart = std::chrono::steady_clock::now();
  driver.onFrame = [&] {
    if (driver.frame() % framesPerMinute == 0) memory.push_back(ResidentMegabytes());
    if (progressFrame) progressFrame();
    if (journal) journal->OnFrame(harness.world(), driver.frame());
    // Paced: game time runs `pace` times as fast as real time, never ahead of it.
    if (options.pace > 0.0)
      std::this_thread::sleep_until(paceStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(harness.world().time() / options.pace)));
  };
  // The bar is redrawn in place: on a terminal only (a log would fill with it). Milestone lines
  // are written either way.
  const bool bar = options.progress && isatty(fileno(err));
  const auto start = std::chrono::steady_clock::now();
  bool ok = true;
  std::string failure;
  Json summary;
  const char* mode = replay ? "replay" : script ? "script" : options.autoplay ? "autoplay" : "frames";
  if (replay) {
    std::size_t next = 0;
    int refused = 0;
    const std::uint64_t tick = std::max<std::uint64_t>(replay->frames / 50, 1);
    for (std::uint64_t f = 0;; ++f) {
      while (next < replay->events.size() && replay->events[next].frame == f)
        if (!driver.Apply(replay->events[next++])) ++refused;
      if (f >= replay->frames || harness.world().quitRequested()) break;
      driver.Step();
      if (bar && (f % tick == 0 || f + 1 == replay->frames))
        DrawBar(err, static_cast<double>(f + 1) / static_cast<double>(replay->frames),
                "frame " + std::to_string(f + 1));
    }
    // An input the game refused now was taken when recorded: the run went another way.
    if (refused > 0) {
      ok = false;
      failure = "the replay went another way: " + std::to_string(refused) +
                " recorded inputs could not be given (last: " + driver.lastError() +
                "); replay from the save and settings the run was recorded with";
    }
  } else {
    if (!driver.LoadScene("MainMenu")) {
      std::fprintf(err, "diner-revival: %s\n", driver.lastError().c_str());
      return 1;
    }
    if (script) {
      ok = RunScript(*script, driver, {.seed = seed}, failure);
    } else if (options.autoplay) {
      std::string current = "starting";
      double share = 0.0;
      const auto milestone = [&](const std::string& line) {
        if (!options.progress) return;
        std::fprintf(err, bar ? "\r%-80s\n" : "%s\n", line.c_str());
        if (bar) DrawBar(err, share, current);
      };
      const auto progress = [&](double s, const std::string& what) {
        share = s;
        current = what;
      };
      std::uint64_t lastDrawn = 0;
      progressFrame = [&] {
        if (bar && driver.frame() - lastDrawn >= 30) {
          lastDrawn = driver.frame();
          DrawBar(err, share, current);
        }
      };
      const AutoplayReport report = RunAutoplay(driver, {.customers = options.customers}, milestone, progress);
      progressFrame = nullptr;
      ok = report.reached;
      failure = report.failure;
      summary["customersServed"] = report.customersServed;
      summary["milestones"] = report.milestones;
    } else {
      const int frames = options.frames > 0 ? options.frames : static_cast<int>(options.seconds / frameTime + 0.5);
      std::fprintf(err, "diner-revival: headless, scene '%s', %d frames of %.4f s\n",
                   harness.world().activeSceneName().c_str(), frames, frameTime);
      const int tick = frames >= 50 ? frames / 50 : 1;
      for (int i = 1; i <= frames && !harness.world().quitRequested(); ++i) {
        driver.Step();
        if (bar && (i % tick == 0 || i == frames))
          DrawBar(err, static_cast<double>(i) / frames, "frame " + std::to_string(i));
      }
    }
  }
  if (bar) std::fprintf(err, "\n");
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  if (!options.record.empty() && !SaveRecording(driver.recording(), options.record, error)) {
    std::fprintf(err, "diner-revival: --record: %s\n", error.c_str());
    ok = false;
  }
  const Json state =
      StateJson(harness, {.seed = seed, .frames = driver.frame(), .customersPaid = driver.customersPaid()});
  if (!options.stateJson.empty() && !WriteStateJson(state, options.stateJson, error)) {
    std::fprintf(err, "diner-revival: --state-json: %s\n", error.c_str());
    ok = false;
  }
  harness.Quit();  // the pause waits for the saves
  // A run whose saves did not all reach the disk has failed, whatever else it did.
  if (const auto saves = writer.stats(); saves.failures > savesBefore.failures || writer.HasPending()) {
    ok = false;
    const std::string why = std::to_string(saves.failures - savesBefore.failures) + " save writes failed (last: " +
                            saves.lastError + ")";
    failure = failure.empty() ? why : failure + "; " + why;
  }

  if (!failure.empty()) std::fprintf(err, "diner-revival: %s\n", failure.c_str());
  summary["mode"] = mode;
  summary["ok"] = ok;
  if (!failure.empty()) summary["failure"] = failure;
  if (!summary.contains("customersServed")) summary["customersServed"] = state["customersServed"];
  summary["cash"] = state["cash"];
  summary["scene"] = state["scene"];
  summary["gameTime"] = state["gameTime"];
  summary["frames"] = driver.frame();
  summary["wallTime"] = wall;
  summary["framesPerSecond"] = wall > 0 ? static_cast<double>(driver.frame()) / wall : 0.0;
  summary["seed"] = seed;
  memory.push_back(ResidentMegabytes());
  summary["memoryMB"] = {{"peak", PeakResidentMegabytes()}, {"perMinute", memory}};
  if (options.json) {
    std::fprintf(out, "%s\n", summary.dump(2).c_str());
  } else {
    std::fprintf(
        out,
        "%s: %s, customers served %d, cash %s, %.2f s game time, %llu frames, %.3f s wall time, %.0f frames/s, "
        "peak memory %.1f MB\n",
        mode, ok ? "done" : "FAILED", summary["customersServed"].get<int>(), state["cash"].dump().c_str(),
        state["gameTime"].get<double>(), static_cast<unsigned long long>(driver.frame()), wall,
        summary["framesPerSecond"].get<double>(), PeakResidentMegabytes());
  }
  std::fflush(out);
  return ok ? 0 : 1;
}

}  // namespace runner
