#include "ui/main_menu.h"

#include <string>

#include "core/game_manager.h"
#include "persistence/player_data.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "platform/ui/widgets.h"

namespace game {

void MainMenu::Start() { StartRoutine(WaitForData()); }

platform::Routine MainMenu::WaitForData() {
  if (GameManager::instance) GameManager::instance->EnableLoadingScreen(true);
  while (!GameManager::instance || !GameManager::instance->isDataLoaded) co_await platform::Seconds{kDataPollSeconds};
  if (playerCash && PlayerData::instance) playerCash->text = std::to_string(PlayerData::instance->GetPlayerCash());
  GameManager::instance->EnableLoadingScreen(false);
}

void MainMenu::OnPressPlay(int scene) {
  GameManager::CallAnalyticsEvent("PlayBtn_gameStrt");
  if (GameManager::instance) GameManager::instance->EnableLoadingScreen(true);
  // The loading screen stays up until the gameplay scene has built the restaurant.
  if (!world().LoadScene(scene)) {
    platform::log::Error("main menu: there is no scene with build index " + std::to_string(scene));
    if (GameManager::instance) GameManager::instance->EnableLoadingScreen(false);
  }
}

void RegisterMainMenu(platform::ComponentRegistry& registry) {
  registry.Register<MainMenu>("MainMenu")
      .Field("playerCash", &MainMenu::playerCash)
      .Field("playSceneIndex", &MainMenu::playSceneIndex)
      .Method("OnPressPlay", static_cast<void (MainMenu::*)()>(&MainMenu::OnPressPlay));
}

}  // namespace game
