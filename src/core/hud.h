#pragma once

#include <string>

#include "core/catalogue.h"
#include "core/player_state.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

// What the game's subsystems ask of the gameplay scene's on-screen interface: the instruction
// line, the hover label and the action button, the tool panel, the cash on top, the store panel.
// The HUD (ui/UIController, with its store half store/UIControllerStore) is the one that does
// it; the kitchen, the customers, the player's hands and the renovation call it through
// `Hud::instance` and so never include the interface folders. Where there is no HUD (the main
// menu, a test world without one) `instance` is empty and callers skip the call; a HUD built of
// only its store half shows nothing for the calls it does not own.
class Hud : public platform::Component {
 public:
  static inline platform::ObjectRef<Hud> instance;

  // After the restaurant is built.
  virtual void InitializeUIController() {}
  virtual void SetValueAtTopCashTxt() {}
  // Seconds left before an advert, or -1 to hide the countdown.
  virtual void UpdateAdsTimer(int /*v*/) {}

  // Instruction line and steps panel.
  virtual void DisplayInstructions(const std::string& /*_instruction*/) {}
  virtual void UpdateStepsInstructions(const std::string& /*_text*/) {}
  virtual void EnableRecipePanelButton() {}

  // Hover label and action button.
  virtual void DisplayHoverObjectName(const std::string& /*name*/, bool /*show*/) {}
  virtual void ShowActionHandBtn(int /*unused*/) {}
  virtual void HideActionHandBtn() {}
  virtual void TempActionBtnTxt(const std::string& /*text*/) {}
  // The picture the action button shows while a tool is in hand.
  virtual void SetInteractButtonSprite(const std::string& /*sprite*/) {}

  // Tool panel.
  virtual void ShowPlayerInventoryBtn(bool /*show*/) {}
  virtual void MakeInteractablePlayerInventoryBtn(bool /*interactable*/) {}
  virtual void PlayerInventoryObjectBtnClick(PlayerState /*state*/) {}
  virtual bool PlayerInventoryObjectSelected(PlayerState /*state*/) { return false; }

  // The click of an interface button.
  virtual void PlayButtonSound() {}

  // Store panel.
  virtual void StoreCategorySelected(CategoryName /*category*/) {}
  virtual void ShowRestaurantStorePanel() {}
  // The store entry being bought, or null.
  virtual const ItemData* SelectedStoreItem() const { return nullptr; }
};

}  // namespace game
