#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The tomato's slots: on the cutting board a whole tomato is queued for the cutting machine; on
// the burger plate the chopped tomato becomes the plate's tomato layer.
class Tomatoindicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

}  // namespace game
