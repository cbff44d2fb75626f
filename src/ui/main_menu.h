#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {
class ComponentRegistry;
class Text;
}  // namespace platform

namespace game {

// The menu scene: waits behind the loading screen until the catalogue and the profile are in,
// shows the player's cash, and offers play, settings (the sound toggle), quit with confirmation,
// the more-games page and a rewarded video that grants cash. Interstitials opened from the
// settings button are at least interstitialAdInterval apart.
class MainMenu : public platform::Component {
 public:
  static constexpr float kDataPollSeconds = 0.1f;
  static constexpr float interstitialAdInterval = 90.0f;
  static constexpr int kRewardedCash = 50;
  // How long a message line (such as "Ad not loaded") stays up.
  static constexpr float kMessageShowSeconds = 2.0f;

  platform::ObjectRef<platform::SceneObject> settingPanel;
  platform::ObjectRef<platform::SceneObject> quitPanel;
  int musicCounter = 1;
  platform::AudioClipRef buttonClickSound;
  platform::ObjectRef<platform::SceneObject> soundButton;
  platform::ObjectRef<platform::Text> soundBtnTxt;
  // The sound switch's colours, authored.
  platform::Color switchOnColor, switchOffColor;
  platform::ObjectRef<platform::Text> playerCash;
  // The mode chosen before play (Classic or Career): the button's label and the line under it
  // that says what the mode is.
  platform::ObjectRef<platform::Text> gameModeTxt;
  platform::ObjectRef<platform::Text> gameModeHint;
  // A short-lived line for what the menu has to tell the player (hidden while empty).
  platform::ObjectRef<platform::Text> messageText;
  float interstitialAdTimer = 0.0f;
  // The build index the play button loads (the gameplay scene).
  int playSceneIndex = 1;
  // The more-games page (scene content; empty: the button does nothing). Only an http or https
  // address is opened.
  std::string moreGamesAddress;

  void Start() override;
  void Update() override;

  void OnPressPlay(int scene);
  // The play button's authored call: plays the scene set on the menu.
  void OnPressPlay() { OnPressPlay(playSceneIndex); }
  void OnpressSettings();
  void OnpressRevert();
  void OnChangeMusic();
  // Switches between Classic and Career and keeps the choice in the settings.
  void OnChangeGameMode();
  void EnableQuitPanel();
  void QuitGame();
  void CloseQuitPanel();
  void OpenMoreGames(const std::string& address);
  // The more-games button's authored call: the address set on the menu.
  void OpenMoreGames() { OpenMoreGames(moreGamesAddress); }
  void OnRewardedCashAd();
  // Shows the message line for kMessageShowSeconds; a message while one shows replaces its text
  // and does not extend the time.
  void ShowMessage(const std::string& message);

  platform::Routine WaitForData();

  // Whether an address may be handed to the system's browser: http or https, a host, and no
  // spaces or control characters.
  static bool IsWebAddress(std::string_view address);

 private:
  void OnRewardSuccess(const std::string& message);
  void OnRewardFailure(const std::string& message);
  void ShowSoundState();
  void ShowGameMode();
  void ShowCash();
  void PlayButtonSound();
  platform::Routine HideMessage();

  std::optional<platform::RoutineId> hideMessageRoutine_;
};

void RegisterMainMenu(platform::ComponentRegistry& registry);

}  // namespace game
