#pragma once

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class Button;
class SceneObject;
}  // namespace platform

namespace game {

// The five panels of the gameplay HUD that offer a rewarded shortcut. Each panel has, as the third
// child of its first child, the button that starts the video; opening a panel binds that button to
// the trigger volume the player walked into (the newest one).
class ShortcutPanels : public platform::Component {
 public:
  static inline platform::ObjectRef<ShortcutPanels> instance;

  platform::ObjectRef<platform::SceneObject> wallRvPanel;
  platform::ObjectRef<platform::SceneObject> floorRvPanel;
  platform::ObjectRef<platform::SceneObject> ceillingRvPanel;
  platform::ObjectRef<platform::SceneObject> trashRvPanel;
  platform::ObjectRef<platform::SceneObject> stainsRvPanel;

  void Awake() override;

  void OpenWallRvPanel(platform::SceneObject* _adRef) { OpenPanel(wallRvPanel, _adRef); }
  void OpenFloorRVPanel(platform::SceneObject* _adRef) { OpenPanel(floorRvPanel, _adRef); }
  void OpenCeillingRvPanel(platform::SceneObject* _adRef) { OpenPanel(ceillingRvPanel, _adRef); }
  void OpenTrashRvPanel(platform::SceneObject* _adRef) { OpenPanel(trashRvPanel, _adRef); }
  void OpenStainsRvPanel(platform::SceneObject* _adRef) { OpenPanel(stainsRvPanel, _adRef); }
  void CloseRVPanels();

  // The panel's video button, or none (with a warning naming the panel).
  static platform::Button* WatchButton(platform::SceneObject* panel);

 private:
  void OpenPanel(const platform::ObjectRef<platform::SceneObject>& panel, platform::SceneObject* adRef);
};

}  // namespace game
