#pragma once

#include <string>

#include "platform/scene/component.h"
#include "platform/ui/ui_event.h"

namespace platform {

// Base of the widgets a player works: a button, a toggle, a slider. The player can use one only
// while it is interactable, enabled and shown.
class Selectable : public Component {
 public:
  bool interactable = true;

  bool IsUsable() const { return WhyNotUsable().empty(); }
  // Empty when usable; otherwise why not, for messages ("is hidden", "is not interactable", ...).
  std::string WhyNotUsable() const;
  // The widget's scene path, for messages.
  std::string Describe() const;
};

// A push button. The desktop app turns a click or a touch on it into Press(); headless, the
// harness and tests press it by name.
class Button : public Selectable {
 public:
  UiEvent<> onClick;

  // Runs the click listeners when the button is usable; returns whether they ran.
  bool Press();
};

// An on/off switch; pressing it flips the value and tells the listeners.
class Toggle : public Selectable {
 public:
  bool isOn = false;
  UiEvent<bool> onValueChanged;

  bool Press();
  // Sets the value by code; listeners hear of a change only.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on) { isOn = on; }
};

}  // namespace platform
