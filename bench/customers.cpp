// The frame tick of the authored diner in service with 0, 1, 8, 16 or 24 customers at once (the
// first argument): some walking in or out, some waiting at the counter, some eating at their
// tables; beyond eight, the ones who find no table or counter place wait their turn. Every waiting customer is
// served its order 3 seconds after it shows it, so the mix keeps turning over. Customers that
// have given their place back and walk out are counted in "customers" too.
// "budget_ratio" is the frame's cost over a 60 Hz frame (16.7 ms); read its median.
// The second argument 1 adds saves as a busy service makes them: a cash change every 10 frames
// (the profile) and a change of the restaurant every frame (its record and props, written at most
// four times a second), all through the background writer to the temporary folder's disk; the
// per-frame median, 99th percentile and worst frame show whether saving ever holds a frame up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <unordered_map>
#include <vector>

#include "wiring/game_components.h"
#include "core/game_manager.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "customers/customer_random.h"
#include "platform/harness/harness.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "persistence/player_data.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/save_writer.h"
#include "platform/ui/widgets.h"
#include "player/furniture.h"
#include "renovation/restaurant_manager.h"
#include "ui/ui_controller.h"

namespace {

constexpr int kCustomers = 8;
constexpr double kBudgetSeconds = 1.0 / 60.0;

using game::Customer;
using game::CustomerStatus;

// Eight tables: the six slots of the diner and two more in the middle of the dining room, and
// eight counter places: the three authored ones and five more stand points in front of them.
void Furnish(platform::World& world, game::CustomerManager& manager) {
  game::RestaurantManager* restaurant = world.FindObjectOfType<game::RestaurantManager>();
  std::vector<glm::vec3> spots;
  for (const auto& slot : restaurant->restaurantData.placableItems) spots.push_back(slot.indicatorPos->position());
  spots.push_back({5.2f, -1.0f, -14.2f});
  spots.push_back({5.2f, -1.0f, -15.6f});
  for (const glm::vec3& at : spots) {
    platform::SceneObject* table = world.Instantiate(world.GetTemplate("TableDiner"), at, glm::quat(1, 0, 0, 0));
    manager.availableTables.emplace_back(table);
  }
  for (int i = 0; i < 5; ++i) {
    platform::SceneObject* stand = world.CreateObject("Extra Stand Point " + std::to_string(i), manager.object());
    stand->SetPosition({4.6f + 1.0f * static_cast<float>(i), -1.0f, -16.0f});
    game::CustomerTray place;
    place.customerStandPoint = stand;
    manager.trays.push_back(place);
  }
  manager.maxCustomers = kCustomers;
  manager.minCustomerDelay = 1.0f;
  manager.maxCustomerDelay = 2.0f;
}

void BM_DinerFrameWithCustomers(benchmark::State& state) {
  game::RegisterGameComponents();
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("diner-bench-customers-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  platform::storage::SetDataDirectoryOverride(data);
  game::customer_random::Seed(8);
  {
    platform::Harness harness;
    platform::World& world = harness.world();
    world.SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
    world.LoadSceneNow(0);
    harness.StepUntil([] { return game::GameManager::instance && game::GameManager::instance->isDataLoaded; }, 2.0f);
    harness.PressButton("Menu/Play");
    harness.StepUntil([] { return game::UIController::instance && game::UIController::instance->isStoreBuilt(); }, 3.0f);
    if (harness.IsShown("Consent Form")) harness.PressButton("Decline Adverts");
    platform::log::SetDiagnosticsEnabled(false);
    game::CustomerManager& manager = *game::CustomerManager::instance;
    Furnish(world, manager);
    const int wanted = static_cast<int>(state.range(0));
    manager.maxCustomers = wanted;
    if (wanted > 0) manager.StartToPlaceOrder();

    std::unordered_map<const Customer*, double> shownAt;
    auto serve = [&] {
      for (Customer* c : world.FindObjectsOfType<Customer>()) {
        if (c->status != CustomerStatus::waitForOrder || !c->orderitemSprites->object()->activeSelf()) continue;
        auto [it, fresh] = shownAt.emplace(c, world.time());
        if (fresh || world.time() - it->second < 3.0) continue;
        std::vector<int> tray = c->orderItemIds;
        c->OnDeliverOrder(&tray);
        shownAt.erase(it);
      }
    };
    // Fill the diner, then let the visits spread out over their stages.
    harness.StepUntil([&] { return manager.customerCount == wanted; }, 60.0f);
    for (int f = 0; f < 60 * 20; ++f) {
      serve();
      harness.Step();
    }

    const bool saving = state.range(1) != 0;
    game::RestaurantManager* restaurant = world.FindObjectOfType<game::RestaurantManager>();
    auto& writer = platform::storage::SaveWriter::Shared();
    writer.Flush();
    const auto writesBefore = writer.stats().written;
    double seconds = 0.0;
    std::int64_t frames = 0;
    std::vector<double> frameMs;
    double present = 0, walking = 0, waiting = 0, eating = 0;
    for (auto _ : state) {
      state.PauseTiming();
      serve();
      state.ResumeTiming();
      const auto start = std::chrono::steady_clock::now();
      if (saving) {
        // The changes happen inside the frame, as a payment or a grocery taken would.
        if (frames % 10 == 0) game::PlayerData::instance->SetPlayerCash(1);
        restaurant->OnAddGrocery(1, 1);
      }
      harness.Step();
      const double frameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      seconds += frameSeconds;
      frameMs.push_back(frameSeconds * 1000.0);
      ++frames;
      state.PauseTiming();
      for (const Customer* c : world.FindObjectsOfType<Customer>()) {
        ++present;
        walking += c->status == CustomerStatus::movingIn || c->status == CustomerStatus::movingOut ||
                   c->status == CustomerStatus::moving;
        waiting += c->status == CustomerStatus::waitForOrder;
        eating += c->status == CustomerStatus::eating;
      }
      state.ResumeTiming();
    }
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["budget_ratio"] = seconds / n / kBudgetSeconds;
    state.counters["customers"] = present / n;
    state.counters["walking"] = walking / n;
    state.counters["waiting"] = waiting / n;
    state.counters["eating"] = eating / n;
    std::sort(frameMs.begin(), frameMs.end());
    if (!frameMs.empty()) {
      state.counters["median_ms"] = frameMs[frameMs.size() / 2];
      state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
      state.counters["median_budget"] = state.counters["median_ms"] / (kBudgetSeconds * 1000.0);
      state.counters["p99_budget"] = state.counters["p99_ms"] / (kBudgetSeconds * 1000.0);
      state.counters["worst_ms"] = frameMs.back();
      state.counters["over_2ms"] =
          static_cast<double>(frameMs.end() - std::upper_bound(frameMs.begin(), frameMs.end(), 2.0));
    }
    writer.Flush();
    state.counters["files_written"] = static_cast<double>(writer.stats().written - writesBefore);
  }
  platform::storage::SetDataDirectoryOverride({});
  std::filesystem::remove_all(data);
}
// The empty diner (0) is the base the customers' share is read against.
BENCHMARK(BM_DinerFrameWithCustomers)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({kCustomers, 0})
    ->Args({16, 0})
    ->Args({24, 0})
    ->Args({kCustomers, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
