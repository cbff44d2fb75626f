#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "player/player_state.h"

namespace platform {
class Text;
}

namespace platform {
class ComponentRegistry;
}

namespace game {

// The gameplay scene's on-screen interface. This file holds its start-up, the instruction line,
// the steps panel, the start-task text, the recipe guide, the ad countdown and the parts of the
// HUD that start-up and the task list need.
class UIController : public platform::Component {
 public:
  static inline platform::ObjectRef<UIController> instance;
  static constexpr float kInstructionShowSeconds = 2.0f;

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
  platform::ObjectRef<platform::SceneObject> playerInventoryPanel;
  bool isInventoryOpen = false;

  void Awake() override;
  void Start() override;
  void OnDisable() override;

  // After the restaurant is built.
  void InitializeUIController();
  void SetValueAtTopCashTxt();
  void UpdateAdsTimer(int v);
  void HideActionHandBtn();
  void PlayerInventoryObjectBtnClick(PlayerState state);
  void HidePlayerInventoryPanel();

  // Guidance.
  void DisplayInstructions(const std::string& _instruction);
  void UpdateStepsInstructions(const std::string& _text);
  void ShowInitializeTaskTxt(bool _res);
  void UpdateInitializeTaskTxt(const std::string& _res);
  void EnableRecipePanelButton();
  void OnRecipeButtonClicked();
  void RecipeMainPanelCloseButtton();
  void OnRecipeButtonClicked(int buttonIndex);

  bool isInstructionHidePending() const { return hideInstructionRoutine.has_value(); }

 private:
  platform::Routine HideInstruction();
  void PlayButtonSound();

  std::optional<platform::RoutineId> hideInstructionRoutine;
};

void RegisterUiGameComponents(platform::ComponentRegistry& registry);

}  // namespace game
