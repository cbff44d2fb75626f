/*
 * Applies the player's saved control options to the look controls, the joystick and the touch
 * buttons, and shows every option on the panel. The settings store holds the state: a handler
 * writes its value, reruns the Apply steps that depend on it, then calls ShowValues, which reads
 * everything back. Start has to capture the authored layout first, because ApplyJoystick and
 * ApplyLayout compute from that capture. Volumes go through SoundController instead, and the frame
 * rate cap is just saved and shown here.
 */
#include "ui/game_options.h"

#include <algorithm>
#include <cmath>

#include "core/sound_controller.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/touch_controls.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"

namespace game {
namespace {

using platform::SetText;

platform::storage::Settings& Store() { return platform::storage::Settings::Shared(); }

// Clamped on reading as well as on writing, so a number saved outside the range cannot reach the
// controls: with a range of 0 to 50, a stored 80 reads as 50.
int Stored(const char* key, int fallback, int low, int high) { return std::clamp(Store().GetInt(key, fallback), low, high); }

// Any non-zero number reads as 1, which the toggles rely on when they save 1 minus the current
// value: a stored 5 flips to 0, not to -4.
int Flag(const char* key) { return Store().GetInt(key, 0) != 0 ? 1 : 0; }


// Rounds instead of truncating, so a slider resting at 6.999 counts as 7. An unset slider gives 0.
int SliderInt(const platform::ObjectRef<platform::Slider>& slider) {
  return slider ? static_cast<int>(std::lround(slider->value())) : 0;
}

// Set without notifying, because the change handlers call ShowValues themselves and would
// otherwise be triggered again by their own refresh.
void ShowSlider(const platform::ObjectRef<platform::Slider>& slider, int value) {
  if (slider) slider->SetValueWithoutNotify(static_cast<float>(value));
}

std::string Percent(int value) { return std::to_string(value) + "%"; }

}  // namespace

// The label has to be a direct child of the button, since the tint goes to the image on the
// label's parent. Equal colours turn tinting off and leave the image as it is; the text still
// changes.
void ShowSwitch(platform::Text* label, bool on, const platform::Color& onColor, const platform::Color& offColor) {
  if (!label) return;
  label->text = on ? "ON" : "OFF";
  if (onColor == offColor) return;
  if (platform::SceneObject* button = label->object()->parent())
    if (auto* image = button->GetComponent<platform::Image>()) image->color = on ? onColor : offColor;
}

int GameOptions::StoredInvertLook() { return Flag(kInvertLookKey); }
int GameOptions::StoredFloatingJoystick() { return Flag(kFloatingJoystickKey); }
int GameOptions::StoredDeadZone() { return Stored(kDeadZoneKey, kDefaultDeadZone, kMinDeadZone, kMaxDeadZone); }
int GameOptions::StoredLeftHanded() { return Flag(kLeftHandedKey); }
int GameOptions::StoredButtonScale() { return Stored(kButtonScaleKey, kDefaultButtonScale, kMinButtonScale, kMaxButtonScale); }
// Anything but 30 reads as 60, so a stored 45 shows as 60 and the next press saves 30.
int GameOptions::StoredFrameRateCap() { return Store().GetInt(kFrameRateCapKey, kDefaultFrameRateCap) == 30 ? 30 : 60; }

void GameOptions::Start() {
  // The authored layout is the right-handed one at 100 %: every later layout is made from it,
  // so switching back and forth never drifts.
  if (!captured_) {
    // Without this guard a repeated Start would append a second set of placements and take the
    // joystick's already scaled values as the authored ones.
    captured_ = true;
    for (const auto& button : touchButtons) {
      const auto* r = button ? button->GetComponent<platform::RectTransform>() : nullptr;
      // A button that is unset or has no rectangle still gets an empty entry, keeping authored_[i]
      // matched to touchButtons[i].
      authored_.push_back(r ? Placement{r->anchorMin, r->anchorMax, r->pivot, r->anchoredPosition, r->sizeDelta} : Placement{});
    }
    if (joystick) {
      joystickCenter_ = joystick->center;
      joystickRange_ = joystick->handleRange;
    }
  }
  ApplyAll();
}

void GameOptions::ApplyAll() {
  if (SoundController* hub = SoundController::instance.get()) hub->ApplyVolumeSettings();
  ApplyLook();
  ApplyJoystick();
  ApplyLayout();
  ShowValues();
}

void GameOptions::ApplyLook() {
  if (platform::FirstPersonController* body = platform::FirstPersonController::instance()) body->invertLook = StoredInvertLook() != 0;
}

void GameOptions::ApplyJoystick() {
  if (!joystick) return;
  joystick->floating = StoredFloatingJoystick() != 0;
  // Stored as a whole percentage, used as a fraction: 20 becomes 0.2.
  joystick->deadZone = static_cast<float>(StoredDeadZone()) / 100.0f;
  joystick->mirrored = StoredLeftHanded() != 0;
  const float scale = static_cast<float>(StoredButtonScale()) / 100.0f;
  // Scaled from the captured values, not the current ones, so repeated calls do not compound: a
  // captured range of 80 at 150 % is 120 however often this runs.
  joystick->center = joystickCenter_ * scale;
  joystick->handleRange = joystickRange_ * scale;
}

void GameOptions::ApplyLayout() {
  const bool mirrored = StoredLeftHanded() != 0;
  const float scale = static_cast<float>(StoredButtonScale()) / 100.0f;
  // The second bound makes this a no-op before Start has captured anything, and skips buttons
  // added to the list afterwards.
  for (std::size_t i = 0; i < touchButtons.size() && i < authored_.size(); ++i) {
    auto* r = touchButtons[i] ? touchButtons[i]->GetComponent<platform::RectTransform>() : nullptr;
    if (!r) continue;
    const Placement& a = authored_[i];
    // Scaled about its corner of the screen: a bigger button keeps its distance from the edges
    // in proportion, so neighbours grow apart instead of into each other.
    r->anchoredPosition = a.anchoredPosition * scale;
    r->sizeDelta = a.sizeDelta * scale;
    r->anchorMin = a.anchorMin;
    r->anchorMax = a.anchorMax;
    r->pivot = a.pivot;
    // Mirroring swaps the two anchors, so both are computed from the authored copy; using the
    // rectangle's own would read a value just overwritten. Anchors 0.8 to 1.0 become 0.0 to 0.2, a
    // pivot of 1 becomes 0, and an offset of -120 becomes 120. Vertical values stay as they are.
    if (mirrored) {
      r->anchorMin.x = 1.0f - a.anchorMax.x;
      r->anchorMax.x = 1.0f - a.anchorMin.x;
      r->pivot.x = 1.0f - a.pivot.x;
      r->anchoredPosition.x = -r->anchoredPosition.x;
    }
  }
}

void GameOptions::ShowValues() {
  const int music = SoundController::StoredVolume(SoundController::kMusicVolumeKey);
  const int effects = SoundController::StoredVolume(SoundController::kEffectsVolumeKey);
  ShowSlider(musicVolumeSlider, music);
  // Volumes are kept in steps of ten percent, so 7 shows as "70%".
  SetText(musicVolumeTxt, std::to_string(music * 10) + "%");
  ShowSlider(effectsVolumeSlider, effects);
  SetText(effectsVolumeTxt, std::to_string(effects * 10) + "%");
  ShowSwitch(invertLookBtnTxt.get(), StoredInvertLook() != 0, switchOnColor, switchOffColor);
  ShowSwitch(floatingJoystickBtnTxt.get(), StoredFloatingJoystick() != 0, switchOnColor, switchOffColor);
  ShowSlider(deadZoneSlider, StoredDeadZone());
  SetText(deadZoneTxt, Percent(StoredDeadZone()));
  ShowSwitch(leftHandedBtnTxt.get(), StoredLeftHanded() != 0, switchOnColor, switchOffColor);
  ShowSlider(buttonScaleSlider, StoredButtonScale());
  SetText(buttonScaleTxt, Percent(StoredButtonScale()));
  SetText(frameRateBtnTxt, std::to_string(StoredFrameRateCap()));
}

void GameOptions::PlayButtonSound() {
  if (SoundController::instance) SoundController::instance->OnPlayInteractionSound(buttonClickedSound);
}

void GameOptions::OnMusicVolumeChanged() {
  // Without a SoundController nothing is changed, not even the label.
  if (!musicVolumeSlider || !SoundController::instance) return;
  SoundController::instance->OnMusicVolumeChanged(SliderInt(musicVolumeSlider));
  ShowValues();
}

void GameOptions::OnEffectsVolumeChanged() {
  if (!effectsVolumeSlider || !SoundController::instance) return;
  SoundController::instance->OnEffectsVolumeChanged(SliderInt(effectsVolumeSlider));
  ShowValues();
  PlayButtonSound();  // heard at the new level
}

void GameOptions::OnInvertLookBtnClick() {
  Store().SetInt(kInvertLookKey, 1 - StoredInvertLook());
  ApplyLook();
  ShowValues();
  PlayButtonSound();
}

void GameOptions::OnFloatingJoystickBtnClick() {
  Store().SetInt(kFloatingJoystickKey, 1 - StoredFloatingJoystick());
  ApplyJoystick();
  ShowValues();
  PlayButtonSound();
}

void GameOptions::OnDeadZoneChanged() {
  if (!deadZoneSlider) return;
  // The saved value is a whole percentage, and ShowValues then moves the slider onto it: 17.6 is
  // saved and shown as 18, if the range allows it.
  Store().SetInt(kDeadZoneKey, std::clamp(SliderInt(deadZoneSlider), kMinDeadZone, kMaxDeadZone));
  ApplyJoystick();
  ShowValues();
}

void GameOptions::OnLeftHandedBtnClick() {
  Store().SetInt(kLeftHandedKey, 1 - StoredLeftHanded());
  // Both steps are needed: the joystick and the buttons each take their side from this option, and
  // skipping one would leave it on the old side.
  ApplyJoystick();
  ApplyLayout();
  ShowValues();
  PlayButtonSound();
}

void GameOptions::OnButtonScaleChanged() {
  if (!buttonScaleSlider) return;
  Store().SetInt(kButtonScaleKey, std::clamp(SliderInt(buttonScaleSlider), kMinButtonScale, kMaxButtonScale));
  // The scale also sets the joystick's centre and handle range, so it is reapplied along with the
  // buttons.
  ApplyJoystick();
  ApplyLayout();
  ShowValues();
}

void GameOptions::OnFrameRateBtnClick() {
  Store().SetInt(kFrameRateCapKey, StoredFrameRateCap() == 60 ? 30 : 60);
  ShowValues();
  PlayButtonSound();
}

// Handlers are registered by name next to the fields. A new option needs its entries here, a line
// in ShowValues to display it and, if it acts on a control, a step reached from ApplyAll so that
// it takes effect at start.
void RegisterGameOptions(platform::ComponentRegistry& registry) {
  registry.Register<GameOptions>("GameOptions")
      .Field("musicVolumeSlider", &GameOptions::musicVolumeSlider)
      .Field("musicVolumeTxt", &GameOptions::musicVolumeTxt)
      .Field("effectsVolumeSlider", &GameOptions::effectsVolumeSlider)
      .Field("effectsVolumeTxt", &GameOptions::effectsVolumeTxt)
      .Field("invertLookBtnTxt", &GameOptions::invertLookBtnTxt)
      .Field("floatingJoystickBtnTxt", &GameOptions::floatingJoystickBtnTxt)
      .Field("deadZoneSlider", &GameOptions::deadZoneSlider)
      .Field("deadZoneTxt", &GameOptions::deadZoneTxt)
      .Field("leftHandedBtnTxt", &GameOptions::leftHandedBtnTxt)
      .Field("buttonScaleSlider", &GameOptions::buttonScaleSlider)
      .Field("buttonScaleTxt", &GameOptions::buttonScaleTxt)
      .Field("frameRateBtnTxt", &GameOptions::frameRateBtnTxt)
      .Field("buttonClickedSound", &GameOptions::buttonClickedSound)
      .Field("switchOnColor", &GameOptions::switchOnColor)
      .Field("switchOffColor", &GameOptions::switchOffColor)
      .Field("touchButtons", &GameOptions::touchButtons)
      .Field("joystick", &GameOptions::joystick)
      .Method("OnMusicVolumeChanged", &GameOptions::OnMusicVolumeChanged)
      .Method("OnEffectsVolumeChanged", &GameOptions::OnEffectsVolumeChanged)
      .Method("OnInvertLookBtnClick", &GameOptions::OnInvertLookBtnClick)
      .Method("OnFloatingJoystickBtnClick", &GameOptions::OnFloatingJoystickBtnClick)
      .Method("OnDeadZoneChanged", &GameOptions::OnDeadZoneChanged)
      .Method("OnLeftHandedBtnClick", &GameOptions::OnLeftHandedBtnClick)
      .Method("OnButtonScaleChanged", &GameOptions::OnButtonScaleChanged)
      .Method("OnFrameRateBtnClick", &GameOptions::OnFrameRateBtnClick);
}

}  // namespace game
