/*
 * Runs the menu scene's behaviour: start-up puts the stored sound and mode choices on the widgets,
 * then a routine keeps the loading screen up until the game manager reports its data loaded and
 * shows the cash. After that the scene's buttons call the handlers by their registered names, and
 * a handler that changes a setting redraws it through the same helper start-up used. musicCounter
 * carries the sound state between them, with 1 meaning on. The sound, ad and profile singletons
 * are tested before use, so the menu also works in a scene that lacks them.
 */
#include "ui/main_menu.h"

#include <cctype>
#include <string>

#include "ads/ads_mediation_manager.h"
#include "core/career.h"
#include "core/game_manager.h"
#include "core/sound_controller.h"
#include "persistence/player_data.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/widgets.h"
#include "ui/game_options.h"

namespace game {
namespace {

// In bytes and inclusive: an address of 2048 characters may pass, one of 2049 is refused.
constexpr std::size_t kMaxAddressLength = 2048;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

void MainMenu::Start() {
  // With nothing stored the sound is on. The value then goes to the sound controller or, where
  // there is none, straight into the settings under the same key.
  musicCounter = platform::storage::Settings::Shared().GetInt(SoundController::kSoundKey, 1);
  if (SoundController::instance)
    SoundController::instance->OnMusicChanged(musicCounter);
  else
    platform::storage::Settings::Shared().SetInt(SoundController::kSoundKey, musicCounter);
  ShowSoundState();
  ShowGameMode();
  StartRoutine(WaitForData());
}

// Counts scene time from zero, so opening the settings in the first 90 seconds shows no
// interstitial.
void MainMenu::Update() { interstitialAdTimer += world().deltaTime(); }

// Looks every 0.1 seconds until the manager exists and has its data. The loop tests both, which is
// why the lines after it use the instance without a check. If the manager appears only during the
// wait, the loading screen is not raised here, but it is still lowered at the end.
platform::Routine MainMenu::WaitForData() {
  if (GameManager::instance) GameManager::instance->EnableLoadingScreen(true);
  while (!GameManager::instance || !GameManager::instance->isDataLoaded) co_await platform::Seconds{kDataPollSeconds};
  ShowCash();
  GameManager::instance->EnableLoadingScreen(false);
}

// Leaves the label as it was when there is no profile to read.
void MainMenu::ShowCash() {
  if (playerCash && PlayerData::instance) playerCash->text = std::to_string(PlayerData::instance->GetPlayerCash());
}

void MainMenu::ShowSoundState() {
  const bool on = musicCounter == 1;
  if (soundButton)
    if (auto* image = soundButton->GetComponent<platform::Image>()) {
      // Index 1 of the controller's images is the "on" picture and index 0 the "off" one; without
      // a controller the sprites are picked by name.
      if (SoundController::instance)
        image->sprite = SoundController::instance->soundImages[on ? 1 : 0];
      else
        image->sprite = on ? "sound_on" : "sound_off";
    }
  ShowSwitch(soundBtnTxt.get(), on, switchOnColor, switchOffColor);
}

void MainMenu::PlayButtonSound() {
  if (SoundController::instance && buttonClickSound) SoundController::instance->OnPlayInteractionSound(buttonClickSound);
}

void MainMenu::OnPressPlay(int scene) {
  PlayButtonSound();
  GameManager::CallAnalyticsEvent("PlayBtn_gameStrt");
  if (GameManager::instance) GameManager::instance->EnableLoadingScreen(true);
  // The loading screen stays up until the gameplay scene has built the restaurant.
  if (!world().LoadScene(scene)) {
    // A refused load leaves the player in the menu, so the loading screen raised above has to come
    // down again or it would cover the buttons.
    platform::log::Error("main menu: there is no scene with build index " + std::to_string(scene));
    if (GameManager::instance) GameManager::instance->EnableLoadingScreen(false);
  }
}

void MainMenu::OnpressSettings() {
  PlayButtonSound();
  GameManager::CallAnalyticsEvent("MainMenu_setting_opn");
  if (settingPanel) settingPanel->SetActive(true);
  // Opened at 40 seconds, the settings show no ad and the timer runs on; opened at 95, they ask
  // for one and the count restarts from zero.
  if (interstitialAdTimer >= interstitialAdInterval) {
    if (AdsMediationManager::instance) AdsMediationManager::instance->ShowInterstitial();
    interstitialAdTimer = 0.0f;
  }
}

void MainMenu::OnpressRevert() {
  GameManager::CallAnalyticsEvent("MainMenu_setting_close");
  if (settingPanel) settingPanel->SetActive(false);
}

void MainMenu::OnChangeMusic() {
  // Flips between the two values: (1 + 1) % 2 is 0 and (0 + 1) % 2 is 1. The click sound is
  // requested last, once the controller has the new value.
  musicCounter = (musicCounter + 1) % 2;
  ShowSoundState();
  if (SoundController::instance)
    SoundController::instance->OnMusicChanged(musicCounter);
  else
    platform::storage::Settings::Shared().SetInt(SoundController::kSoundKey, musicCounter);
  PlayButtonSound();
}

void MainMenu::OnChangeGameMode() {
  // Decided from the stored mode, not from the label. ShowGameMode reads the store again, so
  // StoreMode has to come before it.
  const GameMode next = career::StoredMode() == GameMode::Career ? GameMode::Classic : GameMode::Career;
  career::StoreMode(next);
  GameManager::CallAnalyticsEvent(std::string("GameMode_") + career::ModeName(next));
  ShowGameMode();
  PlayButtonSound();
}

void MainMenu::ShowGameMode() {
  const bool isCareer = career::StoredMode() == GameMode::Career;
  if (gameModeTxt) gameModeTxt->text = isCareer ? "MODE: CAREER" : "MODE: CLASSIC";
  if (gameModeHint)
    gameModeHint->text = isCareer ? "Days that end, patient customers, levels and unlocks"
                                  : "Open the diner and serve for as long as you like";
}

void MainMenu::EnableQuitPanel() {
  if (quitPanel) quitPanel->SetActive(true);
}

void MainMenu::CloseQuitPanel() {
  PlayButtonSound();
  if (quitPanel) quitPanel->SetActive(false);
}

void MainMenu::QuitGame() {
  PlayButtonSound();
  GameManager::CallAnalyticsEvent("MainMenu_QuitGame");
  world().Quit();
}

bool MainMenu::IsWebAddress(std::string_view address) {
  if (address.empty() || address.size() > kMaxAddressLength) return false;
  std::size_t scheme = 0;
  if (StartsWithNoCase(address, "https://"))
    scheme = 8;
  else if (StartsWithNoCase(address, "http://"))
    scheme = 7;
  else
    return false;
  // A host must follow; the address may hold no spaces, no control bytes and nothing that is not
  // plain ASCII, so that the browser gets exactly the page named.
  if (address.size() == scheme || address[scheme] == '/' || address[scheme] == '?' || address[scheme] == '#')
    return false;
  for (const char ch : address) {
    // Without the cast, bytes from 0x80 up could be negative and the comparison would depend on
    // the platform's char. Characters 0x21 to 0x7e pass; the space (0x20) and DEL (0x7f) do not.
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c >= 0x7f) return false;
  }
  return true;
}

void MainMenu::OpenMoreGames(const std::string& address) {
  GameManager::CallAnalyticsEvent("MoreGame_btn_clicked");
  if (address.empty()) {
    platform::log::Diag("main menu: no more-games address is set");
    return;
  }
  if (!IsWebAddress(address)) {
    // Only the first 200 characters are logged, which keeps an overlong address from filling the
    // log.
    platform::log::Warn("main menu: the more-games address \"" + address.substr(0, 200) +
                        "\" is not an http or https address; it is not opened");
    return;
  }
  world().OpenURL(address);
}

// No cash is granted here: that waits for OnRewardSuccess, which is handed over together with
// OnRewardFailure. A false result puts the message line up at once.
void MainMenu::OnRewardedCashAd() {
  GameManager::CallAnalyticsEvent("RvBtn_clicked");
  if (!AdsMediationManager::instance) {
    platform::log::Warn("main menu: no ad front end; the rewarded video cannot be shown");
    return;
  }
  // The menu has no HUD to say so: it says it itself.
  if (!AdsMediationManager::instance->ShowRewardedVideo(BindResponse(this, &MainMenu::OnRewardSuccess),
                                                        BindResponse(this, &MainMenu::OnRewardFailure)))
    ShowMessage(AdsMediationManager::kAdNotLoaded);
}

void MainMenu::ShowMessage(const std::string& message) {
  if (!messageText) {
    platform::log::Diag("main menu message: " + message);
    return;
  }
  messageText->object()->SetActive(true);
  messageText->text = message;
  // The stored id marks a pending hide, so only one runs at a time. A message arriving 1.5 seconds
  // into the 2 takes over the line for the remaining half second.
  if (!hideMessageRoutine_ && isActiveAndEnabled()) hideMessageRoutine_ = StartRoutine(HideMessage());
}

platform::Routine MainMenu::HideMessage() {
  co_await platform::Seconds{kMessageShowSeconds};
  // The label is tested again because it may have gone during the wait. Resetting the id at the
  // end lets the next message start its own hide.
  if (messageText) {
    messageText->object()->SetActive(false);
    messageText->text.clear();
  }
  hideMessageRoutine_.reset();
}

void MainMenu::OnRewardSuccess(const std::string& message) {
  platform::log::Diag("Rewarded ad successfully shown: " + message);
  GameManager::CallAnalyticsEvent("RvBtn_RvGranted");
  if (PlayerData::instance) PlayerData::instance->SetPlayerCash(kRewardedCash);
  // Redrawn from the profile after the grant, so the label shows the balance held there.
  ShowCash();
}

void MainMenu::OnRewardFailure(const std::string& message) {
  platform::log::Diag("Failed to show rewarded ad: " + message);
  GameManager::CallAnalyticsEvent("RvBtn_Grantedfail");
}

// Scene content refers to these strings, so renaming one breaks the scenes that use it. The casts
// pick the overloads without arguments, which take their value from the menu's own fields.
void RegisterMainMenu(platform::ComponentRegistry& registry) {
  registry.Register<MainMenu>("MainMenu")
      .Field("settingPanel", &MainMenu::settingPanel)
      .Field("quitPanel", &MainMenu::quitPanel)
      .Field("buttonClickSound", &MainMenu::buttonClickSound)
      .Field("soundButton", &MainMenu::soundButton)
      .Field("soundBtnTxt", &MainMenu::soundBtnTxt)
      .Field("switchOnColor", &MainMenu::switchOnColor)
      .Field("switchOffColor", &MainMenu::switchOffColor)
      .Field("playerCash", &MainMenu::playerCash)
      .Field("gameModeTxt", &MainMenu::gameModeTxt)
      .Field("gameModeHint", &MainMenu::gameModeHint)
      .Field("messageText", &MainMenu::messageText)
      .Field("playSceneIndex", &MainMenu::playSceneIndex)
      .Field("moreGamesAddress", &MainMenu::moreGamesAddress)
      .Method("OnPressPlay", static_cast<void (MainMenu::*)()>(&MainMenu::OnPressPlay))
      .Method("OnpressSettings", &MainMenu::OnpressSettings)
      .Method("OnpressRevert", &MainMenu::OnpressRevert)
      .Method("OnChangeMusic", &MainMenu::OnChangeMusic)
      .Method("OnChangeGameMode", &MainMenu::OnChangeGameMode)
      .Method("EnableQuitPanel", &MainMenu::EnableQuitPanel)
      .Method("QuitGame", &MainMenu::QuitGame)
      .Method("CloseQuitPanel", &MainMenu::CloseQuitPanel)
      .Method("OpenMoreGames", static_cast<void (MainMenu::*)()>(&MainMenu::OpenMoreGames))
      .Method("OnRewardedCashAd", &MainMenu::OnRewardedCashAd);
}

}  // namespace game
