/*
 * Shows the shortcut offers and ties each panel's video button to the trigger that opened it.
 * OpenPanel activates the panel, finds the button by its place in the hierarchy and gives it a
 * listener that calls OnWatchedPressed on the trigger's RvRequest. CloseRVPanels hides whichever
 * panels are set.
 */
#include "renovation/rv_panels.h"

#include "platform/log/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"
#include "renovation/rv_request.h"

namespace game {

void ShortcutPanels::Awake() { platform::ClaimSingleInstance(this, instance); }

platform::Button* ShortcutPanels::WatchButton(platform::SceneObject* panel) {
  platform::SceneObject* content = panel && panel->childCount() > 0 ? panel->GetChild(0) : nullptr;
  platform::SceneObject* holder = content && content->childCount() > 2 ? content->GetChild(2) : nullptr;
  platform::Button* button = holder ? holder->GetComponent<platform::Button>() : nullptr;
  if (!button && panel)
    platform::log::Warn(panel->path() + ": a shortcut panel needs its video button as the third child of its first child");
  return button;
}

void ShortcutPanels::OpenPanel(const platform::ObjectRef<platform::SceneObject>& panel, platform::SceneObject* adRef) {
  if (!panel) {
    platform::log::Warn(object()->name() + ": a shortcut panel is not set; the offer cannot be opened");
    return;
  }
  panel->SetActive(true);
  platform::Button* button = WatchButton(panel.get());
  if (!button) return;
  // The panel is reused by every trigger of its kind, so without this a press would also run the
  // listeners of earlier openings.
  button->onClick.RemoveAllListeners();
  // The listener holds an object reference and resolves it at the press, so a missing RvRequest
  // makes the press do nothing.
  const platform::ObjectRef<RvRequest> trigger(adRef ? adRef->GetComponent<RvRequest>() : nullptr);
  button->onClick.AddListener([trigger] {
    if (RvRequest* t = trigger.get()) t->OnWatchedPressed();
  });
}

void ShortcutPanels::CloseRVPanels() {
  for (const auto* panel : {&floorRvPanel, &wallRvPanel, &ceillingRvPanel, &trashRvPanel, &stainsRvPanel})
    if (*panel) (*panel)->SetActive(false);
}

}  // namespace game
