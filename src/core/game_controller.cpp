/*
 * Carries the gameplay scene from start-up into play. Start launches InitializeGamePlay, which
 * places the player and hands over to the restaurant's own routine;
 * OnCompleteRestaurantInitialization then prepares the HUD and hides the loading screen. Meanwhile
 * Update runs the advert timer.
 */
#include "core/game_controller.h"

#include <cmath>
#include <string>

#include "core/game_manager.h"
#include "core/hud.h"
#include "core/interstitial_ads.h"
#include "core/player_hands.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/touch_controls.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace game {
void GameController::Awake() { platform::ClaimSingleInstance(this, instance); }

void GameController::Start() {
  world().SetTimeScale(1.0f);
  StartRoutine(InitializeGamePlay());
  // Set without waiting for the routine, so advert time already counts while the restaurant is
  // being built.
  isGameStarted = true;
  canPickItem = true;
}

void GameController::Update() {
  if (isGameStarted) CheckForAd();
}

platform::Routine GameController::InitializeGamePlay() {
  if (player && playerStartingPoint)
    player->SetPositionAndRotation(playerStartingPoint->position(), playerStartingPoint->rotation());
  // The restaurant is checked only after this wait, so a reference set during the first frame
  // still counts.
  co_await platform::NextFrame{};
  if (!activeRestaurant) {
    platform::log::Error("GameController: no activeRestaurant is set; the restaurant is not initialised");
    co_return;
  }
  StartRoutine(activeRestaurant->InitializeRestaurant());
}

void GameController::OnCompleteRestaurantInitialization() {
  if (Hud::instance) Hud::instance->InitializeUIController();
  if (GameManager::instance) GameManager::instance->EnableLoadingScreen(false);
  ShowInterstitial();
}

void GameController::UpdateCurrentPickedItem(platform::SceneObject* _currentPickedItem) {
  currentPickedItem = _currentPickedItem;
  // The ray holds its own reference to the item, so both must change together; null clears both.
  if (InteractionRay::instance) InteractionRay::instance->currentPickedItem = _currentPickedItem;
}

void GameController::ChangePaintableObjectLayer(PlayerState state) {
  platform::log::Diag("ChangePaintableObjectLayer " + std::string(PlayerStateName(state)));
  if (activeRestaurant) activeRestaurant->SetPaintableSurfaceLayers(state);
}

void GameController::CheckForAd() {
  Hud* ui = Hud::instance.get();
  const float frameTime = world().deltaTime();
  if (adTimer < adShowTime - 5.0f) {
    adTimer += frameTime;
    if (ui) ui->UpdateAdsTimer(-1);
    return;
  }
  if (!CanShowInterstitial()) {
    // The timer holds until an ad is ready; then the five-second countdown starts.
    if (ui) ui->UpdateAdsTimer(-1);
    return;
  }
  adTimer += frameTime;
  // With adShowTime 120 the countdown begins at 115: a timer of 115.2 gives floor(4.8) = 4, and
  // 119.1 gives 0, which triggers the advert.
  const int remaining = static_cast<int>(std::floor(adShowTime - adTimer));
  if (ui) ui->UpdateAdsTimer(remaining);
  if (remaining <= 0) {
    // No drag or held tool survives the ad.
    if (platform::FirstPersonController* body = platform::FirstPersonController::instance()) {
      if (body->touchPadRef) body->touchPadRef->OnPointerUpcall();
      if (body->JoystickRef) body->JoystickRef->OnPointerUpcall();
    }
    if (PlayerHands::instance) PlayerHands::instance->PointerUp();
    ShowInterstitial();
    // Without this reset, remaining would stay at 0 or below and the branch would run again on the
    // next frame.
    adTimer = 0.0f;
  }
}

}  // namespace game
