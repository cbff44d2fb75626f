/*
 * Works out whether the player may use a widget and carries out presses on buttons and toggles. A
 * press first asks WhyNotUsable; a reason is logged and the press returns false, otherwise the
 * widget's event runs.
 */
#include "platform/ui/selectable.h"

#include "platform/log/log.h"
#include "platform/scene/scene_object.h"

namespace platform {

std::string Selectable::WhyNotUsable() const {
  // Tested first because the checks below call through object().
  if (!object() || destroyPending()) return "is destroyed";
  if (object()->isTemplate()) return "is a template, not in the scene";
  if (!object()->activeInHierarchy()) return "is hidden";
  if (!enabled()) return "is disabled";
  if (!interactable) return "is not interactable";
  return {};
}

std::string Selectable::Describe() const { return object() ? object()->path() : std::string("<no object>"); }

bool Button::Press() {
  if (!IsUsable()) {
    log::Diag("button '" + Describe() + "' " + WhyNotUsable() + "; the press is ignored");
    return false;
  }
  onClick.Invoke(Describe());
  return true;
}

bool Toggle::Press() {
  if (!IsUsable()) {
    log::Diag("toggle '" + Describe() + "' " + WhyNotUsable() + "; the press is ignored");
    return false;
  }
  SetIsOn(!isOn);
  return true;
}

void Toggle::SetIsOn(bool on) {
  if (isOn == on) return;
  // Stored before the event runs, so a listener that reads isOn sees the new value.
  isOn = on;
  onValueChanged.Invoke(Describe(), on);
}

}  // namespace platform
