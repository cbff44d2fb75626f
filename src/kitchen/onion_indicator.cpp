/*
 * Handles an onion laid on its slot: the touch queues a useable onion for the cutting machine and
 * records it in the recipe, then OnOccupyIndicator decides whether it stays or is turned into a
 * plate layer and destroyed.
 */
#include "kitchen/onion_indicator.h"

#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/machines.h"
#include "kitchen/onion.h"
#include "kitchen/plate.h"
#include "platform/scene/world.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

}  // namespace

void OnionIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  if (held->isUseableItem && Machines::instance) Machines::instance->AddToWorkList(held->object());
  if (BurgerRecipe* recipe = Recipe()) recipe->onion = held->object();
  platform::SceneObject* onion = held->object();
  OnOccupyIndicator(onion);
  kitchen::LayDown(*held);
  // Must follow LayDown, since placing an item switches its colliders back on.
  kitchen::SetColliderEnabled(onion, false);
}

void OnionIndicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* onion = _placedItem ? _placedItem->GetComponent<Onion>() : nullptr;
  // Items without an Onion component get only the base class handling.
  if (!onion) return;
  BurgerRecipe* recipe = Recipe();
  if (isChopedIndicator) {
    kitchen::FreeSlot(*this);
    kitchen::SetColliderEnabled(object(), true);
    if (recipe && recipe->CurrentPlate()) kitchen::SetChildActive(recipe->CurrentPlate()->object(), 4, true);
    platform::Destroy(_placedItem);
  }
  if (onion->onionChoopedIntoPieces) {
    kitchen::SetColliderEnabled(_placedItem, false);
    // The first argument is the plate's child index, not the state value: child 4 is shown while
    // ChopedOnion is 3.
    kitchen::AddBurgerLayer(4, BurgerPlateState::ChopedOnion, onion->ItemId);
    platform::Destroy(_placedItem);
  }
}

}  // namespace game
