#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The slot a plate is laid on: a worktop slot (the plate is being filled) or one of a serving
// tray's two plate slots (isPlaceOnTrayIndicator).
class Plate_Indicator : public Indicator {
 public:
  bool isPlaceOnTrayIndicator = false;  // authored

  void OnIntract() override;
  // 0.7 s after a plate is laid on a tray: the plate goes back under the tray and travels with it.
  void Wait();

 private:
  platform::ObjectRef<platform::SceneObject> _plate;
  platform::ObjectRef<platform::SceneObject> waitTray_;
};

}  // namespace game
