#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/scene/fields.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class ComponentRegistry;
class Joystick;
class Slider;
class Text;
}  // namespace platform

namespace game {

// The player's settings beside the sound toggle and the look sensitivity: separate music and
// effects volumes, invert look, a floating movement joystick and its dead zone, a left-handed
// layout that mirrors the touch controls, the size of the touch buttons and a 30 or 60
// frames-per-second cap. Each is a named integer of the settings store; with none stored the
// game plays as it does without these settings. A value a hand-edited file holds outside its
// range is read as the nearest allowed one.
class GameOptions : public platform::Component {
 public:
  static constexpr const char* kInvertLookKey = "InvertLook";              // 0 or 1
  static constexpr const char* kFloatingJoystickKey = "FloatingJoystick";  // 0 or 1
  static constexpr const char* kDeadZoneKey = "JoystickDeadZone";          // per cent of the handle's range
  static constexpr const char* kLeftHandedKey = "LeftHanded";              // 0 or 1
  static constexpr const char* kButtonScaleKey = "ButtonScale";            // per cent
  static constexpr const char* kFrameRateCapKey = "FrameRateCap";          // 30 or 60
  static constexpr int kDefaultDeadZone = 10, kMinDeadZone = 0, kMaxDeadZone = 40;
  static constexpr int kDefaultButtonScale = 100, kMinButtonScale = 75, kMaxButtonScale = 150;
  static constexpr int kDefaultFrameRateCap = 60;

  // The stored values, brought into range.
  static int StoredInvertLook();
  static int StoredFloatingJoystick();
  static int StoredDeadZone();
  static int StoredLeftHanded();
  static int StoredButtonScale();
  // Anything but 30 is the default 60.
  static int StoredFrameRateCap();

  // Widgets, authored.
  platform::ObjectRef<platform::Slider> musicVolumeSlider;
  platform::ObjectRef<platform::Text> musicVolumeTxt;
  platform::ObjectRef<platform::Slider> effectsVolumeSlider;
  platform::ObjectRef<platform::Text> effectsVolumeTxt;
  platform::ObjectRef<platform::Text> invertLookBtnTxt;
  platform::ObjectRef<platform::Text> floatingJoystickBtnTxt;
  platform::ObjectRef<platform::Slider> deadZoneSlider;
  platform::ObjectRef<platform::Text> deadZoneTxt;
  platform::ObjectRef<platform::Text> leftHandedBtnTxt;
  platform::ObjectRef<platform::Slider> buttonScaleSlider;
  platform::ObjectRef<platform::Text> buttonScaleTxt;
  platform::ObjectRef<platform::Text> frameRateBtnTxt;
  platform::AudioClipRef buttonClickedSound;
  // The on/off switches' colours, authored.
  platform::Color switchOnColor, switchOffColor;
  // What the layout settings move: the touch buttons (mirrored left to right and scaled) and
  // the movement joystick (its side, floating, dead zone and size).
  std::vector<platform::ObjectRef<platform::SceneObject>> touchButtons;
  platform::ObjectRef<platform::Joystick> joystick;

  void Start() override;

  // Slider listeners read their slider; button listeners flip their setting.
  void OnMusicVolumeChanged();
  void OnEffectsVolumeChanged();
  void OnInvertLookBtnClick();
  void OnFloatingJoystickBtnClick();
  void OnDeadZoneChanged();
  void OnLeftHandedBtnClick();
  void OnButtonScaleChanged();
  void OnFrameRateBtnClick();

 private:
  struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  void ApplyAll();
  void ApplyLook();
  void ApplyJoystick();
  void ApplyLayout();
  void ShowValues();
  void PlayButtonSound();

  bool captured_ = false;
  std::vector<Placement> authored_;  // the touch buttons as authored (right-handed, 100 %)
  glm::vec2 joystickCenter_{0.0f};
  float joystickRange_ = 0.0f;
};

// Shows an on/off switch's value: its label reads ON or OFF and the switch (the image on the
// label's parent) takes the matching colour. Two equal colours (none authored) leave the
// switch's colour as it is.
void ShowSwitch(platform::Text* label, bool on, const platform::Color& onColor, const platform::Color& offColor);

void RegisterGameOptions(platform::ComponentRegistry& registry);

}  // namespace game
