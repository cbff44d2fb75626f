#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The fried basket's slot: laying the basket on it pours the fries onto the fries plate.
class Basket_Indicator : public Indicator {
 public:
  void OnIntract() override;
  void ProcessItem() override;
};

}  // namespace game
