#include "ui/pause_menu.h"

#include "core/sound_controller.h"
#include "platform/input/input_actions.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "ui/ui_controller.h"

namespace game {

void PauseMenu::PlayButtonSound() {
  if (SoundController::instance) SoundController::instance->OnPlayInteractionSound(buttonClickedSound);
}

void PauseMenu::Open() {
  if (paused_) return;
  paused_ = true;
  // Whatever scale the game ran at comes back on resume.
  resumeTimeScale_ = world().clock().timeScale;
  world().SetTimeScale(0.0f);
  // A control held when the menu opened (the spray's Space) ends now rather than on a release
  // that the switched-off bindings would not hear.
  platform::InputActions::Of(world()).ReleaseAll();
  if (gameplayControls) gameplayControls->SetActive(false);
  if (pausePanel) pausePanel->SetActive(true);
}

void PauseMenu::Close() {
  if (!paused_) return;
  paused_ = false;
  world().SetTimeScale(resumeTimeScale_);
  if (gameplayControls) gameplayControls->SetActive(true);
  if (pausePanel) pausePanel->SetActive(false);
}

void PauseMenu::PauseBtnClick() {
  if (!paused_) {
    PlayButtonSound();
    Open();
    return;
  }
  UIController* hud = UIController::instance.get();
  if (hud && hud->settingPanel && hud->settingPanel->activeSelf()) {
    hud->HideSettingPanel();
    return;
  }
  ResumeBtnClick();
}

void PauseMenu::ResumeBtnClick() {
  PlayButtonSound();
  Close();
}

void PauseMenu::PauseSettingsBtnClick() {
  if (UIController* hud = UIController::instance.get()) hud->SettingBtnClick();
}

void PauseMenu::QuitToMenuBtnClick() {
  PlayButtonSound();
  // Leaving the diner is closing it for now: the same pause as the app's goes first, so every
  // save-on-pause runs before the scene is gone.
  world().SetPaused(true);
  world().SetPaused(false);
  Close();
  world().LoadScene(menuSceneIndex);
}

void PauseMenu::OnApplicationFocus(bool focused) {
  if (!focused && isActiveAndEnabled()) Open();
}

void PauseMenu::OnDisable() {
  // A scene change or a hidden HUD must not leave the clock stopped. The panels go with the
  // scene; only the clock outlives it.
  if (!paused_) return;
  paused_ = false;
  world().SetTimeScale(resumeTimeScale_);
}

void RegisterPauseMenu(platform::ComponentRegistry& registry) {
  registry.Register<PauseMenu>("PauseMenu")
      .Field("pausePanel", &PauseMenu::pausePanel)
      .Field("gameplayControls", &PauseMenu::gameplayControls)
      .Field("buttonClickedSound", &PauseMenu::buttonClickedSound)
      .Field("menuSceneIndex", &PauseMenu::menuSceneIndex)
      .Method("PauseBtnClick", &PauseMenu::PauseBtnClick)
      .Method("ResumeBtnClick", &PauseMenu::ResumeBtnClick)
      .Method("PauseSettingsBtnClick", &PauseMenu::PauseSettingsBtnClick)
      .Method("QuitToMenuBtnClick", &PauseMenu::QuitToMenuBtnClick);
}

}  // namespace game
