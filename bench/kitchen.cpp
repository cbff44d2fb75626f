// The frame tick of the authored diner, open for service, with every kitchen station at work:
// a patty cooking and bun halves warming on the stove, the cutting machine and the knife cutting,
// the peeler peeling and the basket frying. The same diner with the kitchen idle is the baseline.
// The run is 110 frames, within the two seconds that the cutting machine takes. "budget_ratio" is the frame's cost over a 60 Hz frame (16.7 ms);
// read its median, and compare the two runs for the kitchen's share.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/kitchen_inventory.h"
#include "kitchen/basket.h"
#include "kitchen/burger.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/fryer.h"
#include "kitchen/machines.h"
#include "kitchen/peeler.h"
#include "kitchen/stove.h"
#include "platform/harness/harness.h"
#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/storage/data_dir.h"
#include "renovation/restaurant_manager.h"
#include "ui/ui_controller.h"
#include "wiring/game_components.h"

namespace {

constexpr double kBudgetSeconds = 1.0 / 60.0;
// Long enough that nothing finishes while it is measured.
constexpr float kForever = 1.0e6f;

platform::SceneObject* Held() { return game::GameController::instance->GetCurrentPickedItem(); }

// Picks an item (or takes one off its shelf display), lets the glide end and lays it on its slot.
void PickAndLay(platform::Harness& harness, platform::SceneObject* target) {
  if (!target) return;
  if (auto* item = target->GetComponent<game::InteractableObjects>()) item->OnIntract();
  harness.StepSeconds(0.6f);
  platform::SceneObject* held = Held();
  if (!held) return;
  auto* item = held->GetComponent<game::InteractableObjects>();
  if (item && !item->indicator.empty())
    if (platform::SceneObject* slot = item->indicator[static_cast<std::size_t>(item->currentIndicator)].get())
      if (auto* indicator = slot->GetComponent<game::Indicator>()) indicator->OnIntract();
  harness.StepSeconds(0.6f);
}

bool StartDiner(platform::Harness& harness) {
  const auto data = std::filesystem::temp_directory_path() / "diner_bench_kitchen";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data / "data");
  std::filesystem::create_directories(data / "config");
  platform::storage::SetDataDirectoryOverride(data / "data");
  platform::storage::SetConfigDirectoryOverride(data / "config");
  game::RegisterGameComponents();
  platform::World& world = harness.world();
  world.SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
  if (!world.LoadSceneNow(0)) return false;
  if (!harness.StepUntil([] { return game::GameManager::instance && game::GameManager::instance->isDataLoaded; }, 2.0f))
    return false;
  platform::log::SetDiagnosticsEnabled(false);
  if (!harness.PressButton("Menu/Play")) return false;
  if (!harness.StepUntil([] { return game::UIController::instance && game::UIController::instance->isStoreBuilt(); },
                         3.0f))
    return false;
  if (harness.IsShown("Consent Form")) harness.PressButton("Decline Adverts");
  harness.Step();
  game::RestaurantManager* restaurant = game::ActiveRestaurant();
  if (!restaurant) return false;
  restaurant->restaurantData.allKitchenEquipmentsPlaced = true;
  game::GameController::instance->friesOrder = true;
  for (int id = 1; id <= 6; ++id) restaurant->OnAddGrocery(id, 5);
  return true;
}

void BusyKitchen(platform::Harness& harness) {
  const std::string kitchen = "Restaurant/Kitchen";
  const std::string shelf = kitchen + "/Grocery Shelf/";
  const std::string board = kitchen + "/Cutting Board Place/Cutting Board";
  game::Stove::instance->cookingTime = kForever;
  game::Basket::basket->fryingTime = kForever;
  game::Stove::instance->OnIntract();
  game::Fryer::instance->OnIntract();

  // Stove: a patty cooking; bun halves (from a cut bun) warming.
  PickAndLay(harness, harness.FindIncludingHidden(shelf + "Patty Shelf"));
  PickAndLay(harness, harness.FindIncludingHidden(shelf + "Bun Shelf"));
  PickAndLay(harness, harness.FindIncludingHidden(kitchen + "/Knife"));
  game::Machines::instance->OnIntract();
  harness.StepSeconds(2.5f);
  for (game::Burger* bun : harness.world().FindObjectsOfType<game::Burger>())
    if (bun->isBurgerIntoPieces) PickAndLay(harness, bun->object());

  // Fryer: a portion frying.
  game::Basket::basket->filledWithFries = true;
  game::Basket::basket->StartCooking();

  // Board: onion and tomato queued, the knife on its slot and the machine cutting; a potato under
  // the peeler.
  PickAndLay(harness, harness.FindIncludingHidden(shelf + "Onion Shelf"));
  PickAndLay(harness, harness.FindIncludingHidden(shelf + "Tomato Shelf"));
  PickAndLay(harness, harness.FindIncludingHidden(shelf + "Potato Shelf"));
  // Laid once already, the knife now lives under the placed items.
  PickAndLay(harness, game::KitchenInventory::kitchenInventory->knife.get());
  PickAndLay(harness, harness.FindIncludingHidden(kitchen + "/Peeler"));
  game::Machines::instance->OnIntract();
  harness.Step();
}

void RunFrames(benchmark::State& state, bool busy) {
  platform::Harness harness;
  if (!StartDiner(harness)) {
    state.SkipWithError("the diner did not start");
    return;
  }
  if (busy) BusyKitchen(harness);
  // What is at work when the measuring starts (5 when every station is).
  const game::BurgerRecipe& recipe = *game::BurgerRecipe::burgerRecipe;
  const auto occupied = [](const platform::ObjectRef<platform::SceneObject>& slot) {
    return slot && slot->GetComponent<game::Indicator>()->isOccupied;
  };
  state.counters["stations_at_work"] = static_cast<double>(
      occupied(recipe.uncookedBeefIndicatorStove) + occupied(recipe.placeBurgerOnStoveIndicator) +
      game::Machines::instance->isCutting() + game::Peeler::instacne->isPtatoPeeled +
      game::Basket::basket->filledWithFries);
  double seconds = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    harness.Step();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  state.counters["budget_ratio"] = frames ? seconds / static_cast<double>(frames) / kBudgetSeconds : 0.0;
  platform::storage::SetDataDirectoryOverride({});
  platform::storage::SetConfigDirectoryOverride({});
}

void BM_DinerFrameKitchenIdle(benchmark::State& state) { RunFrames(state, false); }
void BM_DinerFrameKitchenBusy(benchmark::State& state) { RunFrames(state, true); }

BENCHMARK(BM_DinerFrameKitchenIdle)->Unit(benchmark::kMicrosecond)->Iterations(110)->Repetitions(3);
BENCHMARK(BM_DinerFrameKitchenBusy)->Unit(benchmark::kMicrosecond)->Iterations(110)->Repetitions(3);

}  // namespace
