#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The onion's slots: on the cutting board a whole onion is queued for the cutting machine; on
// the burger plate the chopped onion becomes the plate's onion layer.
class OnionIndicator : public Indicator {
 public:
  bool isChopedIndicator = false;  // authored: a plate's chopped-onion slot

  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

}  // namespace game
