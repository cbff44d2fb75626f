#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The cut fries' slot at the bowl standing on the table: the fries go into the bowl.
class fries_Indicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

}  // namespace game
