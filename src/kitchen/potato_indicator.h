#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The potato's slot on the cutting board: the potato waits there for the peeler.
class Potato_Indicator : public Indicator {
 public:
  void OnIntract() override;
};

}  // namespace game
