/*
 * Takes a patty laid on a slot and acts on its cooked flag. OnIntract reaches that choice through
 * the overridden OnOccupyIndicator, so occupying the slot by another route has the same effect.
 */
#include "kitchen/beef_indicator.h"

#include "kitchen/beef.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/plate.h"
#include "kitchen/stove.h"
#include "platform/scene/world.h"

namespace game {

void BeefIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  OnOccupyIndicator(held->object());
  kitchen::LayDown(*held);
  kitchen::SetColliderEnabled(held->object(), false);
}

void BeefIndicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* patty = _placedItem ? _placedItem->GetComponent<Beef>() : nullptr;
  if (!patty) return;
  if (!patty->isCookedbeef) {
    kitchen::SetColliderEnabled(_placedItem, false);
    if (Stove::instance) Stove::instance->StartBeefCooking();
    return;
  }
  // The plate's own child 2 stands in for the patty from here on, so the carried object can go.
  kitchen::AddBurgerLayer(2, BurgerPlateState::CookedBeefCutlet, patty->ItemId);
  kitchen::SetColliderEnabled(_placedItem, false);
  // Freed before the destruction, because the slot is reached through the patty's own list.
  if (Indicator* first = kitchen::ItemSlot(*patty, 0)) kitchen::FreeSlot(*first);
  platform::Destroy(_placedItem);
}

}  // namespace game
