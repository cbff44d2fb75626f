#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The burger plate's cheese slot: the slice becomes the plate's cheese layer.
class CheeseIndicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

}  // namespace game
