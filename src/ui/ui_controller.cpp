#include "ui/ui_controller.h"

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "persistence/player_data.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widgets.h"
#include "renovation/restaurant_manager.h"
#include "ui/main_menu.h"

namespace game {
namespace {

void SetText(const platform::ObjectRef<platform::Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void Show(const platform::ObjectRef<platform::SceneObject>& object, bool show) {
  if (object) object->SetActive(show);
}

}  // namespace

void UIController::Awake() { platform::ClaimSingleInstance(this, instance); }

void UIController::Start() {
  // The category buttons pass their own index, which an authored call cannot carry.
  for (std::size_t i = 0; i < recipeButtons.size(); ++i) {
    if (!recipeButtons[i]) continue;
    if (auto* button = recipeButtons[i]->GetComponent<platform::Button>()) {
      const int index = static_cast<int>(i);
      button->onClick.AddListener([this, index] { OnRecipeButtonClicked(index); });
    }
  }
}

void UIController::OnDisable() {
  // Hiding the interface stops its routines; the next message must start a fresh hide.
  hideInstructionRoutine.reset();
}

void UIController::InitializeUIController() { SetValueAtTopCashTxt(); }

void UIController::SetValueAtTopCashTxt() {
  if (!PlayerData::instance) return;
  const std::string cash = std::to_string(PlayerData::instance->GetPlayerCash());
  SetText(topPlayerCashTxt, cash);
  SetText(playerCashInProductPanel, cash);
}

void UIController::UpdateAdsTimer(int v) {
  val = v;
  if (!adTimerText) return;
  adTimerText->text = v > 0 ? "Displaying Ad in : " + std::to_string(v) + " seconds" : std::string();
  if (platform::SceneObject* parent = adTimerText->object()->parent()) parent->SetActive(v > 0);
}

void UIController::HideActionHandBtn() { Show(actionHandBtn, false); }

void UIController::PlayerInventoryObjectBtnClick(PlayerState state) {
  PlayButtonSound();
  if (GameController::instance) {
    GameController::instance->ChangePaintableObjectLayer(state);
    if (GameController::instance->activeRestaurant) GameController::instance->activeRestaurant->DisableActiveRvTriggers();
  }
  HidePlayerInventoryPanel();
}

void UIController::HidePlayerInventoryPanel() {
  Show(playerInventoryPanel, false);
  isInventoryOpen = false;
}

void UIController::DisplayInstructions(const std::string& _instruction) {
  if (!instructionText) {
    platform::log::Diag("instruction line: " + _instruction);
    return;
  }
  instructionText->object()->SetActive(true);
  instructionText->text = _instruction;
  // A message during a burst replaces the text but does not extend the time.
  if (!hideInstructionRoutine && isActiveAndEnabled()) hideInstructionRoutine = StartRoutine(HideInstruction());
}

platform::Routine UIController::HideInstruction() {
  co_await platform::Seconds{kInstructionShowSeconds};
  if (instructionText) {
    instructionText->object()->SetActive(false);
    instructionText->text.clear();
  }
  hideInstructionRoutine.reset();
}

void UIController::UpdateStepsInstructions(const std::string& _text) { SetText(instructionPanelText, _text); }

void UIController::ShowInitializeTaskTxt(bool _res) {
  if (initializeTaskTxt) initializeTaskTxt->object()->SetActive(_res);
}

void UIController::UpdateInitializeTaskTxt(const std::string& _res) { SetText(initializeTaskTxt, _res); }

void UIController::EnableRecipePanelButton() { Show(recipePanelButton, true); }

void UIController::OnRecipeButtonClicked() {
  PlayButtonSound();
  GameManager::CallAnalyticsEvent("Recipebtn_clicked");
  Show(recipeMainPanel, true);
}

void UIController::RecipeMainPanelCloseButtton() {
  PlayButtonSound();
  GameManager::CallAnalyticsEvent("close_Recipebtn_clicked");
  Show(recipeMainPanel, false);
}

void UIController::OnRecipeButtonClicked(int buttonIndex) {
  PlayButtonSound();
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(recipeButtons.size())) {
    platform::log::Diag("Invalid button index!");
    return;
  }
  const auto& button = recipeButtons[static_cast<std::size_t>(buttonIndex)];
  GameManager::CallAnalyticsEvent("RecipePanel_cataBtn_" + (button ? button->name() : std::string()));
  for (std::size_t i = 0; i < recipePanels.size(); ++i) {
    Show(recipePanels[i], static_cast<int>(i) == buttonIndex);
    GameManager::CallAnalyticsEvent("RecipePanel_open_" + std::to_string(i));
  }
}

void UIController::PlayButtonSound() {
  if (!buttonClickedSound) return;
  if (auto* source = object()->GetComponent<platform::AudioSource>()) source->PlayOneShot(buttonClickedSound);
}

void RegisterUiGameComponents(platform::ComponentRegistry& registry) {
  registry.Register<UIController>("UIController")
      .Field("instructionPanelText", &UIController::instructionPanelText)
      .Field("instructionText", &UIController::instructionText)
      .Field("initializeTaskTxt", &UIController::initializeTaskTxt)
      .Field("recipePanelButton", &UIController::recipePanelButton)
      .Field("recipeMainPanel", &UIController::recipeMainPanel)
      .Field("recipeButtons", &UIController::recipeButtons)
      .Field("recipePanels", &UIController::recipePanels)
      .Field("buttonClickedSound", &UIController::buttonClickedSound)
      .Field("topPlayerCashTxt", &UIController::topPlayerCashTxt)
      .Field("playerCashInProductPanel", &UIController::playerCashInProductPanel)
      .Field("adTimerText", &UIController::adTimerText)
      .Field("actionHandBtn", &UIController::actionHandBtn)
      .Field("playerInventoryPanel", &UIController::playerInventoryPanel)
      .Method("OnRecipeButtonClicked", static_cast<void (UIController::*)()>(&UIController::OnRecipeButtonClicked))
      .Method("RecipeMainPanelCloseButtton", &UIController::RecipeMainPanelCloseButtton)
      .Method("EnableRecipePanelButton", &UIController::EnableRecipePanelButton)
      .Method("HidePlayerInventoryPanel", &UIController::HidePlayerInventoryPanel);
  RegisterMainMenu(registry);
}

}  // namespace game
