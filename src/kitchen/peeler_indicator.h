#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The peeler's slot on the potato: laying the peeler there peels the potato and queues it for
// the cutting machine.
class PeelerIndicator : public Indicator {
 public:
  void OnIntract() override;
  void ProcessItem() override;
};

}  // namespace game
