#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The patty's slots: on the stove a raw patty starts cooking; on the burger plate a cooked one
// becomes the plate's patty layer.
class BeefIndicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

}  // namespace game
