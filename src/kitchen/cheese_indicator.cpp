/*
 * Turns a held cheese slice into a burger layer: OnIntract accepts the item that has this slot as
 * its target, and OnOccupyIndicator records the layer and destroys the slice.
 */
#include "kitchen/cheese_indicator.h"

#include "kitchen/burger_recipe.h"
#include "kitchen/cheese.h"
#include "kitchen/cutting_object.h"
#include "kitchen/plate.h"
#include "platform/scene/world.h"

namespace game {

void CheeseIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  OnOccupyIndicator(held->object());
  // Comes last because it looks for the pending destruction before reopening the hands.
  kitchen::LayDown(*held);
}

void CheeseIndicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* cheese = _placedItem ? _placedItem->GetComponent<Cheese>() : nullptr;
  if (!cheese) return;
  kitchen::SetColliderEnabled(_placedItem, false);
  kitchen::AddBurgerLayer(5, BurgerPlateState::CheeseSlice, cheese->ItemId);
  platform::Destroy(_placedItem);
}

}  // namespace game
