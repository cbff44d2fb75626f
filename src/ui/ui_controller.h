#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "store/ui_controller_store.h"

namespace platform {
class Button;
class ComponentRegistry;
class InputActionBinding;
class Slider;
class Text;
}  // namespace platform

namespace game {

// The gameplay scene's on-screen interface: its start-up, the HUD (cash, hover label, action
// button, tool panel, settings with the sound toggle and the look sensitivity, the ad countdown),
// the instruction line, the steps panel, the start-task text and the recipe guide.
class UIController : public UIControllerStore {
 public:
  static inline platform::ObjectRef<UIController> instance;
  static constexpr float kInstructionShowSeconds = 2.0f;
  // A notice about the player's saves stays up longer.
  static constexpr float kNoticeShowSeconds = 8.0f;
  static constexpr const char* kSensitivityKey = "senstivity";
  static constexpr int kDefaultSensitivity = 6;
  // The slider's range: (v - 1) / 4 must stay within the three labels.
  static constexpr int kMinSensitivity = 0;
  static constexpr int kMaxSensitivity = 12;
  static constexpr std::array<std::string_view, 3> sensitivityLabels{"Low", "Medium", "High"};

  // Steps panel, instruction line and start-task text.
  platform::ObjectRef<platform::Text> instructionPanelText;
  platform::ObjectRef<platform::Text> instructionText;
  platform::ObjectRef<platform::Text> initializeTaskTxt;
  // Recipe guide: the button, the panel, and the category buttons with their sub-panels.
  platform::ObjectRef<platform::SceneObject> recipePanelButton;
  platform::ObjectRef<platform::SceneObject> recipeMainPanel;
  std::vector<platform::ObjectRef<platform::SceneObject>> recipeButtons;
  std::vector<platform::ObjectRef<platform::SceneObject>> recipePanels;
  platform::AudioClipRef buttonClickedSound;
  // HUD.
  platform::ObjectRef<platform::Text> topPlayerCashTxt;
  platform::ObjectRef<platform::Text> playerCashInProductPanel;
  platform::ObjectRef<platform::Text> adTimerText;
  int val = 0;
  platform::ObjectRef<platform::SceneObject> actionHandBtn;
  // Child 0 holds one button per hand state, in value order.
  platform::ObjectRef<platform::SceneObject> playerInventoryPanel;
  platform::ObjectRef<platform::Button> playerInventoryBtn;
  bool isInventoryOpen = false;
  platform::ObjectRef<platform::Text> hoverItemNameText;
  std::string interactButtonSprite;
  std::string defaultButtonSprite;
  // The use control hosted by the action button while a tool is in hand: a held binding that is
  // switched on only then.
  platform::ObjectRef<platform::InputActionBinding> useControl;
  // Settings.
  platform::ObjectRef<platform::SceneObject> settingPanel;
  platform::ObjectRef<platform::Slider> senSitivitySlider;
  platform::ObjectRef<platform::Text> sensitivityTxt;
  int musicCounter = 1;
  platform::ObjectRef<platform::Text> soundBtnTxt;
  platform::ObjectRef<platform::SceneObject> soundButton;
  // The sound switch's colours, authored.
  platform::Color switchOnColor, switchOffColor;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

  // After the restaurant is built.
  void InitializeUIController() override;
  void SetValueAtTopCashTxt() override;
  void UpdateAdsTimer(int v) override;

  // Settings.
  void SettingBtnClick();
  void HideSettingPanel();
  void OnChangeMusic();
  void SoundBtnClick();
  void OnUpdateSensitivityGamePlay();
  // The label of a sensitivity value: 1 to 4 "Low", 5 to 8 "Medium", 9 to 12 "High".
  static std::string_view SensitivityLabel(int value);

  // Hover label and action button.
  void DisplayHoverObjectName(const std::string& name, bool show) override;
  void ShowActionHandBtn(int unused) override;
  void HideActionHandBtn() override;
  void TempActionBtnTxt(const std::string& text) override;
  void OnInteractBtnPressed();
  void SetInteractButtonSprite(const std::string& sprite) override { interactButtonSprite = sprite; }
  void PlayButtonSound() override;

  // Tool panel.
  void EnablePlayeBtn(bool enable);
  void ShowPlayerInventoryBtn(bool show) override;
  void PlayerInventoryPanelBtnClick();
  void HidePlayerInventoryPanel();
  void MakeInteractablePlayerInventoryBtn(bool interactable) override;
  void PlayerInventoryObjectBtnClick(PlayerState state) override;
  bool PlayerInventoryObjectSelected(PlayerState state) override;

  // Guidance.
  void DisplayInstructions(const std::string& _instruction) override;
  void UpdateStepsInstructions(const std::string& _text) override;
  void ShowInitializeTaskTxt(bool _res);
  void UpdateInitializeTaskTxt(const std::string& _res);
  void EnableRecipePanelButton() override;
  void OnRecipeButtonClicked();
  void RecipeMainPanelCloseButtton();
  void OnRecipeButtonClicked(int buttonIndex);

  bool isInstructionHidePending() const { return hideInstructionRoutine.has_value(); }

 private:
  platform::Routine HideInstruction();
  void ApplySoundSetting();
  void ShowSoundState();
  void ApplySensitivitySetting();
  platform::Button* ToolButton(PlayerState state) const;

  std::optional<platform::RoutineId> hideInstructionRoutine;
  float instructionSeconds_ = kInstructionShowSeconds;
  // Whether the last frame kept the action button up for the water shower or the trash bag.
  bool actionButtonKept_ = false;
};

void RegisterUiGameComponents(platform::ComponentRegistry& registry);

}  // namespace game
