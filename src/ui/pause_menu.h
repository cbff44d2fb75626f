#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class ComponentRegistry;
}

namespace game {

// The gameplay scene's pause menu: opened from the HUD's pause button or the "Pause" control
// (Esc, a controller's Start). While it is open the game clock stands still, so nothing in the
// diner moves, cooks or counts down. It offers resume, the settings panel and a way back to the
// main menu that saves the diner first, as closing the app does.
class PauseMenu : public platform::Component {
 public:
  platform::ObjectRef<platform::SceneObject> pausePanel;  // authored
  // The gameplay's key and controller bindings (act, use, tools, store): off while paused, so
  // nothing happens in the diner behind the menu.
  platform::ObjectRef<platform::SceneObject> gameplayControls;  // authored
  platform::AudioClipRef buttonClickedSound;              // authored
  int menuSceneIndex = 0;                                 // authored: the main menu's build index

  bool isPaused() const { return paused_; }

  // The pause button and the "Pause" control: opens the menu; pressed again it closes the
  // settings panel if that is open on top, else resumes.
  void PauseBtnClick();
  void ResumeBtnClick();
  void PauseSettingsBtnClick();
  void QuitToMenuBtnClick();

  void OnDisable() override;
  // A window that loses focus leaves the diner paused behind the menu, so that nothing goes on
  // while the player is away; coming back, the player resumes when ready.
  void OnApplicationFocus(bool focused) override;

 private:
  void Open();
  void Close();
  void PlayButtonSound();

  bool paused_ = false;
  float resumeTimeScale_ = 1.0f;
};

void RegisterPauseMenu(platform::ComponentRegistry& registry);

}  // namespace game
