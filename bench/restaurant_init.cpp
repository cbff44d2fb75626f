// Restaurant start-up of a large restaurant: 500 saved surface finishes (300 walls, 100 floors,
// 100 ceilings) and 100 occupied slots, restored at most 11 entries a frame. Reports the median
// and the longest frame of the start-up; a frame of a 60 Hz display is 16.7 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

// The fixture helpers find the test catalogue next to themselves.
#define DINER_TEST_FIXTURES (std::filesystem::path(__FILE__).parent_path().parent_path())
#include "../tests/fixtures/game/restaurant_fixture.h"
#include "core/game_controller.h"
#include "persistence/serialization_manager.h"
#include "platform/log/log.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/save_writer.h"
#include "renovation/restaurant_manager.h"
#include "wiring/game_components.h"

namespace {

// Writes one save whose list lengths come from the same layout the scene is built from, so each
// slot has an entry.
void SaveEverything(const gametest::RestaurantLayout& l) {
  // Makes a list of n entries and sets each of them to the same id.
  auto all = [](int n, int id) {
    game::RestaurantPlacedItems list(n);
    for (int i = 0; i < n; ++i) list.itemIds.Set(static_cast<std::size_t>(i), id);
    return list;
  };
  game::RestaurantDataMap map;
  map.Add("Walls", all(l.walls, 0));
  map.Add("Floors", all(l.floors, 0));
  map.Add("Ceilings", all(l.ceilings, 0));
  map.Add("PlacedItems", all(l.tableSlots, 1));
  map.Add("KitchenEquipment", all(l.kitchenSlots, 0));
  game::SerializationManager::Save(game::kRestaurantDirectory, game::kRestaurantDataItem, map);
}

void BM_RestaurantInitialisation(benchmark::State& state) {
  game::RegisterGameComponents();
  platform::log::SetSink([](platform::log::Level, std::string_view) {});
  // mkdtemp writes the chosen name into this array, so it has to be writable and not a pointer to
  // a literal.
  char pattern[] = "/tmp/diner-bench-XXXXXX";
  const std::filesystem::path data = mkdtemp(pattern);
  platform::storage::SetDataDirectoryOverride(data);
  platform::resources::SetResourceRoot(gametest::CatalogueFixtureRoot());

  const gametest::RestaurantLayout layout{.walls = 300, .floors = 100, .ceilings = 100, .tableSlots = 60,
                                          .kitchenSlots = 40, .trash = 30, .stains = 10};
  // Saved once, after the data folder is redirected, so it lands in the temporary folder and each
  // iteration starts from it.
  SaveEverything(layout);

  std::vector<double> frames;
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<platform::World>();
    gametest::StartGameManager(*world);
    gametest::BuildRestaurant(*world, layout);
    state.ResumeTiming();
    // 600 entries at 11 a frame need at least 55 frames. The cap of 1000 ends the loop if start-up
    // never completes.
    for (int i = 0; i < 1000; ++i) {
      const auto start = std::chrono::steady_clock::now();
      world->Step(1.0f / 60.0f);
      frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      const auto* r = game::ActiveRestaurant();
      // A task list of 8 entries marks the end of start-up. The frame that fills it has already
      // been recorded.
      if (r->taskManager && r->taskManager->restaurantTasks.size() == 8) break;
    }
    state.PauseTiming();
    // The world is destroyed while timing is paused, so teardown does not count as start-up.
    world.reset();
    state.ResumeTiming();
  }
  // The frames of all iterations are pooled here, so the median and the longest frame span the
  // whole run, while "frames" is an average per iteration.
  std::sort(frames.begin(), frames.end());
  if (!frames.empty()) {
    state.counters["median_frame_ms"] = frames[frames.size() / 2];
    state.counters["longest_frame_ms"] = frames.back();
    state.counters["frames"] = static_cast<double>(frames.size()) / static_cast<double>(state.iterations());
    // A share of a 60 Hz frame: a median of 8.35 ms reads as 0.5.
    state.counters["median_per_16.7ms"] = frames[frames.size() / 2] / 16.7;
  }
  platform::resources::SetResourceRoot({});
  // Pending background writes must finish before the override is cleared and the folder removed. A
  // writer that was never started is not started for this.
  if (auto* writer = platform::storage::SaveWriter::SharedIfStarted()) writer->Flush();
  platform::storage::SetDataDirectoryOverride({});
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_RestaurantInitialisation)->Unit(benchmark::kMillisecond);

}  // namespace
