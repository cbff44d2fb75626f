#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The bowl's slots: its place on the table (waiting for the fries) and the fryer (pouring them
// into the basket).
class Bowl_Indicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
  // Two seconds after the bowl is laid on the fryer: the fries are in the basket, the bowl goes
  // back to its start place and frying begins.
  void BowlProcess();
};

}  // namespace game
