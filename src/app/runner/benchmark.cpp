/*
 * Measures the game in three timed stages that share one harness and driver: loading the main
 * menu, letting the autoplay furnish the diner, then stepping that diner 600 times. Their order
 * matters, since each stage works on the state the one before it left. The figures gather in one
 * JSON object, which is printed as it is or as a short text. A failed load or autoplay returns 1
 * with a message on err and prints nothing to out.
 */
#include "runner/benchmark.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "platform/harness/harness.h"
#include "runner/autoplay.h"
#include "runner/driver.h"
#include "runner/game_start.h"
#include "runner/memory.h"
#include "runner/run.h"

namespace runner {
namespace {

using Clock = std::chrono::steady_clock;
// Tick times are divided by this, so a 4 ms tick shows as 0.24.
constexpr double kFrameBudget = 1.0 / 60.0;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

}  // namespace

int RunBenchmark(const RunOptions& options, std::FILE* out, std::FILE* err) {
  nlohmann::json figures;
  platform::Harness::Options harnessOptions;
  harnessOptions.frameSeconds = static_cast<float>(options.frameTime);
  platform::Harness harness(harnessOptions);
  Driver driver(harness);
  ApplySeed(options.seed);
  UseGameScenes(driver);

  // Start: the main menu loaded, its data in and its play button shown.
  const auto start = Clock::now();
  if (!driver.LoadScene("MainMenu")) {
    std::fprintf(err, "diner-revival: --benchmark: %s\n", driver.lastError().c_str());
    return 1;
  }
  // A loaded scene is not yet a usable menu, hence the wait for data and button. The ten seconds
  // are simulated time.
  driver.StepUntil(
      [&] {
        return game::GameManager::instance && game::GameManager::instance->isDataLoaded && harness.IsShown("Menu/Play");
      },
      10.0);
  figures["startToMenuSeconds"] = Seconds(start);
  figures["startToMenuFrames"] = driver.frame();

  // The bot renovating and furnishing the diner.
  const auto played = Clock::now();
  // The driver's count already includes the menu's frames, so they are subtracted below.
  const std::uint64_t before = driver.frame();
  const AutoplayReport report = RunAutoplay(
      driver, {.customers = 0}, [](const std::string&) {}, [](double, const std::string&) {});
  if (!report.reached) {
    std::fprintf(err, "diner-revival: --benchmark: the autoplay stopped: %s\n", report.failure.c_str());
    return 1;
  }
  const double wall = Seconds(played);
  figures["autoplayFrames"] = driver.frame() - before;
  figures["autoplayFramesPerSecond"] = static_cast<double>(driver.frame() - before) / wall;
  // Simulated seconds per wall second: 6000 frames of 1/60 s played in 10 s give 10.
  figures["autoplayRealTimeFactor"] = static_cast<double>(driver.frame() - before) * options.frameTime / wall;

  // The furnished diner's frame tick, standing still.
  std::vector<double> ticks;
  for (int i = 0; i < 600; ++i) {
    const auto t = Clock::now();
    // Stepped on the harness directly, which keeps the driver's own work per frame out of the
    // measured time.
    harness.Step();
    ticks.push_back(Seconds(t));
  }
  std::sort(ticks.begin(), ticks.end());
  // With 600 sorted ticks, the median is read at index 300 and the 99th percentile at 594, which
  // leaves five slower ticks above it.
  figures["frameTickMedianOfBudget"] = ticks[ticks.size() / 2] / kFrameBudget;
  figures["frameTickP99OfBudget"] = ticks[ticks.size() * 99 / 100] / kFrameBudget;
  figures["peakMemoryMB"] = PeakResidentMegabytes();
  harness.Quit();

  if (options.json) {
    std::fprintf(out, "%s\n", figures.dump(2).c_str());
  } else {
    std::fprintf(out,
                 "start to main menu: %.3f s (%d frames)\n"
                 "autoplay: %.0f frames per wall second (%.1f x real time)\n"
                 "furnished diner frame tick: median %.4f, 99th percentile %.4f of a 16.7 ms frame\n"
                 "peak memory: %.1f MB\n",
                 figures["startToMenuSeconds"].get<double>(), figures["startToMenuFrames"].get<int>(),
                 figures["autoplayFramesPerSecond"].get<double>(), figures["autoplayRealTimeFactor"].get<double>(),
                 figures["frameTickMedianOfBudget"].get<double>(), figures["frameTickP99OfBudget"].get<double>(),
                 figures["peakMemoryMB"].get<double>());
  }
  return 0;
}

}  // namespace runner
