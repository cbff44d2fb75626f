#pragma once

#include "player/placable_item.h"
#include "player/table_info.h"

namespace game {

// The component of every furniture and kitchen-equipment item. Bought, it glides into the hands
// (faster than other items) and is carried to a slot; thrown, it can be picked up again with an
// empty hand.
class Furniture : public PlacableItem {
 public:
  // A shelf whose child items fall under physics once the shelf stands in its slot.
  bool isCrockeryShelf = false;
  // Seating data when the item is a dining table.
  TableInfo tables;

  // Picks a loose item (one that was thrown) up again.
  void OnIntract() override;
  void Update() override { Glide(); }
};

}  // namespace game
