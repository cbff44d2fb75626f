/*
 * Runs the gameplay HUD: settings panel, action button, tool panel, cash, recipe pages and the
 * short instruction line. Awake publishes the single instance, Start wires the buttons that need
 * an index and applies the sound setting, and a separate InitializeUIController call brings in
 * sensitivity, the store panel and the cash. Update keeps the use control and the action button in
 * step with the hand, whose state is read from PlayerController and not kept here. Picking a tool
 * either puts it in the hand or, for a paint tool, opens the store on matching finishes.
 * interactButtonSprite carries the chosen tool's icon from the tool panel to the action button.
 */
#include "ui/career_hud.h"
#include "ui/ui_controller.h"

#include <algorithm>
#include <cmath>

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/interstitial_ads.h"
#include "core/sound_controller.h"
#include "persistence/player_data.h"
#include "persistence/serialization_manager.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"
#include "player/player_controller.h"
#include "player/player_intraction.h"
#include "player/player_inventory.h"
#include "renovation/restaurant_manager.h"
#include "ui/game_options.h"
#include "ui/main_menu.h"
#include "ui/pause_menu.h"

namespace game {
namespace {

using platform::SetText;
using platform::Show;

void ShowButton(const platform::ObjectRef<platform::Button>& button, bool show) {
  if (button) button->object()->SetActive(show);
}

// With no player in the scene the hand counts as empty, so callers need no null check of their
// own.
PlayerState HandState() {
  return PlayerController::instance ? PlayerController::instance->GetPlayerState() : PlayerState::EmptyHand;
}

// The water shower and the trash bag keep the action button: it is their use control.
bool HandHoldsUseTool() {
  const PlayerState state = HandState();
  return state == PlayerState::waterShower || state == PlayerState::Dustbin;
}

// Every tool works the use control: held, it plays the hands' "Apply" and the tool's sound. The
// paint tools still show the action button only while the ray is on a surface.
bool HandWorksUseControl() { return HandState() != PlayerState::EmptyHand; }

}  // namespace

// A second HUD that fails the claim leaves Hud::instance alone, so the interface keeps pointing at
// the first.
void UIController::Awake() {
  // The rest of the game reaches the HUD through its interface.
  if (platform::ClaimSingleInstance(this, instance)) Hud::instance = this;
}

void UIController::Start() {
  // A save file that could not be read is left alone; the player hears why their progress is
  // missing, long enough to read it.
  for (const std::string& notice : SerializationManager::TakePlayerNotices()) {
    // Set before the call because the hide routine takes its waiting time from this field; the
    // routine puts the usual time back afterwards.
    instructionSeconds_ = kNoticeShowSeconds;
    DisplayInstructions(notice);
  }
  // The category buttons and the tool buttons pass their own index, which an authored call
  // cannot carry.
  for (std::size_t i = 0; i < recipeButtons.size(); ++i) {
    if (!recipeButtons[i]) continue;
    if (auto* button = recipeButtons[i]->GetComponent<platform::Button>()) {
      // Captured by value, since the listener runs long after the loop has ended. Button i opens
      // recipe panel i, so the two authored lists must keep the same order.
      const int index = static_cast<int>(i);
      button->onClick.AddListener([this, index] { OnRecipeButtonClicked(index); });
    }
  }
  for (std::size_t i = 0; i < kPlayerStateNames.size(); ++i) {
    const auto state = static_cast<PlayerState>(i);
    // A state without a button in the panel gives null and is passed over.
    if (platform::Button* button = ToolButton(state)) button->onClick.AddListener([this, state] { PlayerInventoryObjectBtnClick(state); });
  }
  // Only the sound setting is applied here; the look sensitivity waits for InitializeUIController.
  ApplySoundSetting();
}

void UIController::Update() {
  if (!useControl) return;
  const bool host = HandWorksUseControl();
  // The comparison limits SetEnabled to the frames where the hand goes from empty to full or back.
  if (useControl->enabled() != host) useControl->SetEnabled(host);
  // The water shower's and the trash bag's use control must be reachable from the moment the
  // tool is in hand, not only once the player has looked at something.
  const bool keepButton = HandHoldsUseTool();
  // Acts only on the frame such a tool comes into the hand, by comparing with the previous frame's
  // answer. Once is enough, because HideActionHandBtn refuses to hide the button while the tool is
  // held.
  if (keepButton && !actionButtonKept_) ShowActionHandBtn(0);
  actionButtonKept_ = keepButton;
}

// The panel's first child holds the tool buttons in the order of PlayerState, so a state's number
// is its button's child index. Reordering either side alone would pair tools with the wrong
// buttons. A missing panel or an index outside the children gives null, so callers must test the
// result.
platform::Button* UIController::ToolButton(PlayerState state) const {
  if (!playerInventoryPanel || playerInventoryPanel->childCount() == 0) return nullptr;
  const platform::SceneObject* buttons = playerInventoryPanel->GetChild(0);
  const int index = static_cast<int>(state);
  if (index < 0 || index >= buttons->childCount()) return nullptr;
  return buttons->GetChild(index)->GetComponent<platform::Button>();
}

// --- Settings ---------------------------------------------------------------------------------

void UIController::ApplySoundSetting() {
  // Only 1 is on; anything else a settings file holds reads as off, so the toggle always flips
  // what the player sees.
  musicCounter = platform::storage::Settings::Shared().GetInt(SoundController::kSoundKey, 1) == 1 ? 1 : 0;
  // The controller gets the normalized value, not the stored one: a stored 7 reaches it as 0.
  if (SoundController::instance) SoundController::instance->OnMusicChanged(musicCounter);
  ShowSoundState();
  GameManager::CallAnalyticsEvent(musicCounter != 0 ? "Sound_on" : "Sound_off");
}

void UIController::ShowSoundState() {
  const bool on = musicCounter != 0;
  // The first-person body has a footstep flag of its own, so the toggle has to be passed on to it
  // here for footsteps to follow the setting.
  if (platform::FirstPersonController* body = platform::FirstPersonController::instance()) body->isMusicOnFootStep = on;
  if (soundButton && SoundController::instance)
    if (auto* image = soundButton->GetComponent<platform::Image>())
      image->sprite = SoundController::instance->soundImages[on ? 1 : 0];
  ShowSwitch(soundBtnTxt.get(), on, switchOnColor, switchOffColor);
}

void UIController::OnChangeMusic() {
  // ApplySoundSetting has already reduced the counter to 0 or 1, so this always switches to the
  // other one. The click is requested last, after the controller has the new value.
  musicCounter = (musicCounter + 1) % 2;
  ShowSoundState();
  GameManager::CallAnalyticsEvent(musicCounter != 0 ? "Sound_on" : "Sound_off");
  if (SoundController::instance) SoundController::instance->OnMusicChanged(musicCounter);
  SoundBtnClick();
}

void UIController::SoundBtnClick() { PlayButtonSound(); }

// Also reached from the pause menu's settings button. The panel opens whatever comes of the
// interstitial request.
void UIController::SettingBtnClick() {
  PlayButtonSound();
  GameManager::CallAnalyticsEvent("SettingBtn_Clicked");
  ShowInterstitial();
  Show(settingPanel, true);
  GameManager::CallAnalyticsEvent("Setting_Openbtn");
}

// The pause menu calls this too, when pause is pressed while the settings lie open on top of it.
void UIController::HideSettingPanel() {
  PlayButtonSound();
  Show(settingPanel, false);
  GameManager::CallAnalyticsEvent("Setting_closebtn");
}

// Each label covers four values: 1 to 4 give index 0, as (4 - 1) / 4 is 0, and 5 to 8 give index
// 1. The last label also takes everything above its own four.
std::string_view UIController::SensitivityLabel(int value) {
  // Truncated toward zero, so 0 reads "Low" too; values a settings file may hold beyond the
  // slider's range read as the nearest label.
  const int index = std::clamp((value - 1) / 4, 0, static_cast<int>(sensitivityLabels.size()) - 1);
  return sensitivityLabels[static_cast<std::size_t>(index)];
}

void UIController::ApplySensitivitySetting() {
  // A stored value outside the slider's range (an edited file) is brought back into it.
  const int v = std::clamp(platform::storage::Settings::Shared().GetInt(kSensitivityKey, kDefaultSensitivity),
                           kMinSensitivity, kMaxSensitivity);
  SetText(sensitivityTxt, std::string(SensitivityLabel(v)));
  // Set without notifying, so that merely showing the stored value does not come back through the
  // slider's listener as if the player had moved it.
  if (senSitivitySlider) senSitivitySlider->SetValueWithoutNotify(static_cast<float>(v));
  if (platform::FirstPersonController* body = platform::FirstPersonController::instance())
    body->UpdateSensitivity(static_cast<float>(v));
}

void UIController::OnUpdateSensitivityGamePlay() {
  if (!senSitivitySlider) return;
  const float value = senSitivitySlider->value();
  // The body gets the slider's exact value, while the label and the store use the whole part. A
  // slider at 6.8 turns the view at 6.8, shows the label for 6, index (6 - 1) / 4 = 1, and stores
  // 6.
  const int v = static_cast<int>(std::trunc(value));
  SetText(sensitivityTxt, std::string(SensitivityLabel(v)));
  if (platform::FirstPersonController* body = platform::FirstPersonController::instance()) body->UpdateSensitivity(value);
  platform::storage::Settings::Shared().SetInt(kSensitivityKey, v);
}

// --- Hover label and action button ------------------------------------------------------------

void UIController::DisplayHoverObjectName(const std::string& name, bool show) {
  if (!hoverItemNameText) return;
  hoverItemNameText->object()->SetActive(show);
  hoverItemNameText->text = name;
}

// The argument is ignored, so callers may pass any number.
void UIController::ShowActionHandBtn(int /*unused*/) {
  if (!actionHandBtn) return;
  actionHandBtn->SetActive(true);
  // An empty hand replaces the remembered icon itself, not just the picture on show. The default
  // then stays until PlayerInventoryObjectSelected stores another tool's icon.
  if (interactButtonSprite.empty() || HandState() == PlayerState::EmptyHand) interactButtonSprite = defaultButtonSprite;
  if (actionHandBtn->childCount() > 0)
    if (auto* icon = actionHandBtn->GetChild(0)->GetComponent<platform::Image>()) icon->sprite = interactButtonSprite;
}

// Requests to hide are ignored while the water shower or the trash bag is held, since the player
// would lose the button that works the tool.
void UIController::HideActionHandBtn() {
  if (HandHoldsUseTool()) return;
  Show(actionHandBtn, false);
}

void UIController::TempActionBtnTxt(const std::string& text) {
  if (!actionHandBtn || actionHandBtn->childCount() == 0) return;
  // The label is searched for beneath the same first child that carries the icon.
  if (auto* label = actionHandBtn->GetChild(0)->GetComponentInChildren<platform::Text>(true)) label->text = text;
}

void UIController::OnInteractBtnPressed() {
  if (PlayerIntraction::instance) PlayerIntraction::instance->OnInteract();
}

// --- Tool panel -------------------------------------------------------------------------------

void UIController::EnablePlayeBtn(bool enable) {
  ShowButton(playerInventoryBtn, enable);
  ShowButton(restStoreBtn, enable);
}

void UIController::PlayerInventoryPanelBtnClick() {
  // The same button opens and closes the panel, with isInventoryOpen deciding which. Closing goes
  // through HidePlayerInventoryPanel, which clears the flag; hiding the panel in some other way
  // would leave the flag set, and the next press would only clear it.
  if (isInventoryOpen) {
    HidePlayerInventoryPanel();
    return;
  }
  PlayButtonSound();
  GameManager::CallAnalyticsEvent("inventoryBtn_clicked");
  Show(playerInventoryPanel, true);
  isInventoryOpen = true;
}

void UIController::ShowPlayerInventoryBtn(bool show) {
  if (playerInventoryBtn) playerInventoryBtn->object()->SetActive(show);
}

void UIController::MakeInteractablePlayerInventoryBtn(bool interactable) {
  if (playerInventoryBtn) playerInventoryBtn->interactable = interactable;
  if (restStoreBtn) restStoreBtn->interactable = interactable;
}

void UIController::OnDisable() {
  // Hiding the interface stops its routines; the next message must start a fresh hide.
  hideInstructionRoutine.reset();
}

// Second half of the set-up, apart from Start. The store panel is prepared in a routine, so its
// work may still be going on when this returns.
void UIController::InitializeUIController() {
  ApplySensitivitySetting();
  StartRoutine(SetGameStorePanel());
  SetValueAtTopCashTxt();
}

// Two labels show the same balance, and both are written here so that they cannot differ. Without
// a profile they keep their old text.
void UIController::SetValueAtTopCashTxt() {
  if (!PlayerData::instance) return;
  const std::string cash = std::to_string(PlayerData::instance->GetPlayerCash());
  SetText(topPlayerCashTxt, cash);
  SetText(playerCashInProductPanel, cash);
}

void UIController::UpdateAdsTimer(int v) {
  // The count is kept even when there is no label to show it. With 5 the line reads "Displaying Ad
  // in : 5 seconds"; at zero or below the text is emptied and the label's parent is hidden with
  // it.
  val = v;
  if (!adTimerText) return;
  adTimerText->text = v > 0 ? "Displaying Ad in : " + std::to_string(v) + " seconds" : std::string();
  if (platform::SceneObject* parent = adTimerText->object()->parent()) parent->SetActive(v > 0);
}


void UIController::PlayerInventoryObjectBtnClick(PlayerState state) {
  PlayButtonSound();
  GameController* controller = GameController::instance.get();
  if (controller) {
    controller->ChangePaintableObjectLayer(state);
    if (controller->activeRestaurant) controller->activeRestaurant->DisableActiveRvTriggers();
  }
  // The order of PlayerState carries meaning: whatever comes after Dustbin is treated as a paint
  // tool. A new state added there would open the store instead of going to the hand.
  if (static_cast<int>(state) > static_cast<int>(PlayerState::Dustbin)) {
    // A paint tool needs a finish first: the store opens on the paints of that kind of surface,
    // and buying or choosing one there selects the tool.
    if (controller) controller->ChangePaintableObjectLayer(state);
    StoreCategorySelected(CategoryName::RestaurantPaint);
    // The sub-category is worked out from the state's number, so the paint sub-categories must run
    // in the same order as the paint states. Both selections come before the panel is shown, so it
    // opens on the right page.
    StoreSubCategorySelected(static_cast<int>(state) - 3);
    ShowRestaurantStorePanel();
  } else {
    PlayerInventoryObjectSelected(state);
  }
  HidePlayerInventoryPanel();
}

// Returns false, with nothing changed, when the tool is already in the hand; true means the switch
// was carried out.
bool UIController::PlayerInventoryObjectSelected(PlayerState state) {
  const PlayerState current = HandState();
  if (state == current) return false;
  // Uses the state read at the top, before DoPlayerHandStateChange, because it has to name the
  // tool being put away. Its button becomes pressable again so that the player can go back to it.
  if (platform::Button* previous = ToolButton(current)) previous->interactable = true;
  if (PlayerInventory* inventory = PlayerInventory::instance.get()) {
    // The icon is only remembered here; ShowActionHandBtn puts it on the button. A tool without a
    // record leaves the earlier icon in place.
    if (const InventoryItem* tool = inventory->ToolRecord(state)) interactButtonSprite = tool->displayImage;
  }
  if (PlayerController::instance) PlayerController::instance->DoPlayerHandStateChange(state);
  if (PlayerInventory::instance) PlayerInventory::instance->SpawnItemsFromCollectedIds(static_cast<int>(state));
  if (GameController::instance) GameController::instance->ChangePaintableObjectLayer(state);
  GameManager::CallAnalyticsEvent("InventoryItemSelected_" + std::to_string(static_cast<int>(state)));
  return true;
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
  // The longer time set for a save notice serves a single wait: the next line restores the usual
  // length for later messages.
  co_await platform::Seconds{instructionSeconds_};
  instructionSeconds_ = kInstructionShowSeconds;
  // Tested again because the label may have gone during the wait.
  if (instructionText) {
    instructionText->object()->SetActive(false);
    instructionText->text.clear();
  }
  // While this id is set, DisplayInstructions starts no further hide, so it has to be cleared for
  // the next message to disappear as well.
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
  // The index is checked before it is used on the button list; an invalid one leaves the open page
  // as it is.
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(recipeButtons.size())) {
    platform::log::Diag("Invalid button index!");
    return;
  }
  const auto& button = recipeButtons[static_cast<std::size_t>(buttonIndex)];
  // An empty slot in the list is reported with an empty name, since there is no button to ask.
  GameManager::CallAnalyticsEvent("RecipePanel_cataBtn_" + (button ? button->name() : std::string()));
  for (std::size_t i = 0; i < recipePanels.size(); ++i) {
    // Shows the page whose position matches the button and hides the others, so at most one is
    // open. If there are fewer pages than buttons, a button past the last page closes them all.
    Show(recipePanels[i], static_cast<int>(i) == buttonIndex);
    GameManager::CallAnalyticsEvent("RecipePanel_open_" + std::to_string(i));
  }
}

void UIController::PlayButtonSound() {
  if (SoundController::instance) SoundController::instance->OnPlayInteractionSound(buttonClickedSound);
}

// Scene content finds fields and methods by these strings, so they must stay as they are. The cast
// picks the OnRecipeButtonClicked that opens the recipe panel; the one taking an index is attached
// in Start.
void RegisterUiGameComponents(platform::ComponentRegistry& registry) {
  registry.Register<UIController>("UIController")
      .Inherits<UIControllerStore>()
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
      .Field("playerInventoryBtn", &UIController::playerInventoryBtn)
      .Field("restStoreBtn", &UIController::restStoreBtn)
      .Field("hoverItemNameText", &UIController::hoverItemNameText)
      .Field("defaultButtonSprite", &UIController::defaultButtonSprite)
      .Field("useControl", &UIController::useControl)
      .Field("settingPanel", &UIController::settingPanel)
      .Field("senSitivitySlider", &UIController::senSitivitySlider)
      .Field("sensitivityTxt", &UIController::sensitivityTxt)
      .Field("soundBtnTxt", &UIController::soundBtnTxt)
      .Field("switchOnColor", &UIController::switchOnColor)
      .Field("switchOffColor", &UIController::switchOffColor)
      .Field("soundButton", &UIController::soundButton)
      .Method("SettingBtnClick", &UIController::SettingBtnClick)
      .Method("HideSettingPanel", &UIController::HideSettingPanel)
      .Method("OnChangeMusic", &UIController::OnChangeMusic)
      .Method("SoundBtnClick", &UIController::SoundBtnClick)
      .Method("OnUpdateSensitivityGamePlay", &UIController::OnUpdateSensitivityGamePlay)
      .Method("OnInteractBtnPressed", &UIController::OnInteractBtnPressed)
      .Method("PlayerInventoryPanelBtnClick", &UIController::PlayerInventoryPanelBtnClick)
      .Method("OnRecipeButtonClicked", static_cast<void (UIController::*)()>(&UIController::OnRecipeButtonClicked))
      .Method("RecipeMainPanelCloseButtton", &UIController::RecipeMainPanelCloseButtton)
      .Method("EnableRecipePanelButton", &UIController::EnableRecipePanelButton)
      .Method("HidePlayerInventoryPanel", &UIController::HidePlayerInventoryPanel);
  // The other interface components and the sound controller are registered along with the HUD, so
  // one call from outside covers them all.
  RegisterMainMenu(registry);
  RegisterCareerHud(registry);
  RegisterSoundController(registry);
  RegisterPauseMenu(registry);
  RegisterGameOptions(registry);
}

}  // namespace game
