/*
 * Steps a driver from the main menu into a built store, each wait having a time limit that ends in
 * a failure with its reason, and hands the run its scene list and random seed.
 */
#include "runner/game_start.h"

#include "core/game_manager.h"
#include "customers/customer_random.h"
#include "runner/driver.h"
#include "ui/ui_controller.h"

namespace runner {

const std::vector<platform::SceneInfo>& GameScenes() {
  static const std::vector<platform::SceneInfo> scenes{{"MainMenu", "scenes/main_menu.json"},
                                                       {"Gameplay", "scenes/gameplay.json"}};
  return scenes;
}

void UseGameScenes(Driver& driver) { driver.world().SetSceneList(GameScenes()); }

bool StartGame(Driver& driver) {
  platform::Harness& harness = driver.harness();
  // Tests the instance first, since the controller may not exist yet while steps run.
  const auto storeBuilt = [] { return game::UIController::instance && game::UIController::instance->isStoreBuilt(); };
  if (driver.world().activeSceneName() != "Gameplay") {
    if (!driver.StepUntil([] { return game::GameManager::instance && game::GameManager::instance->isDataLoaded; }, 5.0))
      return driver.Fail("the main menu did not get ready (catalogue not loaded)");
    // Loaded data does not mean the button is up, so it gets its own wait before the press.
    if (!driver.StepUntil([&] { return harness.IsShown("Menu/Play"); }, 5.0))
      return driver.Fail("the main menu's play button is not shown");
    if (!driver.PressButton("Menu/Play")) return false;
  }
  if (!driver.StepUntil(storeBuilt, 10.0)) return driver.Fail("the diner did not get ready (store not built)");
  // Looked for once the store is built; no form means no press.
  if (harness.IsShown("Consent Form") && !driver.PressButton("Decline Adverts")) return false;
  // This last step runs even when the diner was already open.
  driver.Step();
  return true;
}

// The customer flow's draws (arrival times, places, dishes) are the game's only random ones.
void ApplySeed(std::uint64_t seed) { game::customer_random::Seed(static_cast<std::uint32_t>(seed)); }

}  // namespace runner
