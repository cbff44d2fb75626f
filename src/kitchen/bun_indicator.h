#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The bun's slots: on the cutting board a whole bun is queued for the cutting machine, on the
// stove the halves start warming, on the burger plate the warm halves become the bottom layer.
class BunIndicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

}  // namespace game
