// The headless runner's figures: the time from start to an interactive main menu, the simulated
// frames per wall-clock second of the autoplay, the frame tick of the diner in service (median and
// 99th percentile as a share of a 60 Hz frame, "budget_ratio") and the peak memory of the process.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "wiring/game_components.h"
#include "core/game_manager.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "platform/harness/harness.h"
#include "platform/log/log.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/save_writer.h"
#include "runner/autoplay.h"
#include "runner/driver.h"
#include "runner/game_start.h"

namespace {

constexpr double kBudgetSeconds = 1.0 / 60.0;

// A fresh save and settings folder for each run.
class FreshSave {
 public:
  FreshSave() {
    root_ = std::filesystem::temp_directory_path() /
            ("diner-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories(root_ / "data");
    std::filesystem::create_directories(root_ / "config");
    platform::storage::SetDataDirectoryOverride(root_ / "data");
    platform::storage::SetConfigDirectoryOverride(root_ / "config");
  }
  ~FreshSave() {
    // The run's last saves land before their folder goes.
    if (auto* writer = platform::storage::SaveWriter::SharedIfStarted()) writer->Flush();
    platform::storage::SetDataDirectoryOverride({});
    platform::storage::SetConfigDirectoryOverride({});
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  std::filesystem::path root_;
};

// The game from its main menu on a fresh save, driven by the runner's player inputs.
struct FreshGame {
  FreshGame() {
    runner::UseGameScenes(driver);
    driver.LoadScene("MainMenu");
  }
  FreshSave save;
  platform::Harness harness;
  runner::Driver driver{harness};
};

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void Setup() {
  game::RegisterGameComponents();
  platform::log::SetDiagnosticsEnabled(false);
}

// From nothing to the main menu's play button shown with the catalogue and profile loaded.
void BM_StartToInteractiveMainMenu(benchmark::State& state) {
  Setup();
  int frames = 0;
  for (auto _ : state) {
    FreshGame game;
    platform::Harness& harness = game.harness;
    runner::Driver& driver = game.driver;
    while (
        !(game::GameManager::instance && game::GameManager::instance->isDataLoaded && harness.IsShown("Menu/Play")) &&
        driver.frame() < 600)
      driver.Step();
    frames = static_cast<int>(driver.frame());
  }
  state.counters["frames"] = frames;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_StartToInteractiveMainMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

// The bot renovating and furnishing a fresh diner; "frames_per_second" is simulated frames per
// wall-clock second (the game runs that many times faster than real time over 60).
void BM_AutoplayRenovation(benchmark::State& state) {
  Setup();
  double framesPerSecond = 0.0, gameSeconds = 0.0;
  bool reached = false;
  for (auto _ : state) {
    FreshGame game;
    platform::Harness& harness = game.harness;
    runner::Driver& driver = game.driver;
    const auto start = std::chrono::steady_clock::now();
    const auto report = runner::RunAutoplay(
        driver, {.customers = 0}, [](const std::string&) {}, [](double, const std::string&) {});
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    reached = report.reached;
    framesPerSecond = static_cast<double>(driver.frame()) / wall;
    gameSeconds = harness.world().time();
  }
  if (!reached) state.SkipWithError("the autoplay did not reach its goal");
  state.counters["frames_per_second"] = framesPerSecond;
  state.counters["game_seconds"] = gameSeconds;
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_AutoplayRenovation)->Unit(benchmark::kMillisecond)->Iterations(1);

// The game's frame tick (the bot's own work left out) while the bot serves eight paying customers
// in the furnished diner, with the number of customers in the diner at the busiest frame.
void BM_ServiceFrameTick(benchmark::State& state) {
  Setup();
  std::vector<double> ticks;
  std::size_t busiest = 0;
  bool reached = false;
  for (auto _ : state) {
    FreshGame game;
    platform::Harness& harness = game.harness;
    runner::Driver& driver = game.driver;
    driver.onFrame = [&] {
      const auto* customers = game::CustomerManager::instance.get();
      if (!customers || !customers->canSpawnCustomers) return;
      ticks.push_back(driver.lastTickSeconds());
      busiest = std::max(busiest, harness.world().FindObjectsOfType<game::Customer>().size());
    };
    reached = runner::RunAutoplay(
                  driver, {.customers = 8}, [](const std::string&) {}, [](double, const std::string&) {})
                  .reached;
  }
  if (!reached || ticks.empty()) {
    state.SkipWithError("the autoplay did not serve its customers");
    return;
  }
  std::sort(ticks.begin(), ticks.end());
  state.counters["median_budget_ratio"] = ticks[ticks.size() / 2] / kBudgetSeconds;
  state.counters["p99_budget_ratio"] = ticks[std::min(ticks.size() - 1, ticks.size() * 99 / 100)] / kBudgetSeconds;
  state.counters["frames"] = static_cast<double>(ticks.size());
  state.counters["customers_at_busiest"] = static_cast<double>(busiest);
  state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_ServiceFrameTick)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
