/*
 * Takes the held tomato into the slot, recording it in BurgerRecipe and queueing a useable one
 * with Machines; a chopped one is turned into a burger layer and destroyed.
 */
#include "kitchen/tomatoindicator.h"

#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/machines.h"
#include "kitchen/plate.h"
#include "kitchen/tomato.h"
#include "platform/scene/world.h"

namespace game {

void Tomatoindicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  if (held->isUseableItem && Machines::instance) Machines::instance->AddToWorkList(held->object());
  if (BurgerRecipe* recipe = BurgerRecipe::burgerRecipe.get()) recipe->tomato = held->object();
  platform::SceneObject* tomato = held->object();
  // This comes before LayDown, which opens the hands again if the slot has just destroyed the
  // item.
  OnOccupyIndicator(tomato);
  kitchen::LayDown(*held);
  kitchen::SetColliderEnabled(tomato, false);
}

void Tomatoindicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* tomato = _placedItem ? _placedItem->GetComponent<Tomato>() : nullptr;
  // A whole tomato stays on the slot as it is.
  if (!tomato || !tomato->tomatoChooped) return;
  kitchen::SetColliderEnabled(_placedItem, false);
  kitchen::AddBurgerLayer(3, BurgerPlateState::ChopedTomato, tomato->ItemId);
  platform::Destroy(_placedItem);
}

}  // namespace game
