#pragma once

#include "core/player_state.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace game {

struct ItemData;

// What the layers below the renovation ask of the restaurant the gameplay scene plays in
// (renovation/RestaurantManager, the one implementation): the gameplay controller starts it and
// switches which of its surfaces the interaction ray hits, a finished task withdraws its shortcut
// offers, and an item taken into the hands shows the slots it fits. The rest of the restaurant's
// record is read through RestaurantManager itself (`ActiveRestaurant()`), from the layers above it.
class Diner : public platform::Component {
 public:
  // Rebuilds the restaurant from its save over a few frames.
  virtual platform::Routine InitializeRestaurant() = 0;
  // Puts the surfaces that the tool in hand works on into the layer the interaction ray hits and
  // every other surface out of it.
  virtual void SetPaintableSurfaceLayers(PlayerState state) = 0;
  virtual void DisableActiveRvTriggers() = 0;
  virtual void OnSelectItem(const ItemData& item) = 0;
};

}  // namespace game
