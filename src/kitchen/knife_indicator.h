#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The knife's slot on the cutting board: with the knife on it the cutting machine can cut.
class Knife_Indicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
  void ProcessItem() override;
};

}  // namespace game
