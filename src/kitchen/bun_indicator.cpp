/*
 * Receives a bun in any of its forms. OnIntract queues a usable item for the machines, while
 * OnOccupyIndicator deals with halves: cold ones start warming and warm ones turn into a plate
 * layer. A whole bun matches neither branch there and simply occupies the slot.
 */
#include "kitchen/bun_indicator.h"

#include "kitchen/burger.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/machines.h"
#include "kitchen/plate.h"
#include "kitchen/stove.h"
#include "platform/scene/world.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

}  // namespace

void BunIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  platform::SceneObject* bun = held->object();
  kitchen::SetColliderEnabled(bun, false);
  OnOccupyIndicator(bun);
  if (held->isUseableItem) {
    if (BurgerRecipe* recipe = Recipe()) recipe->DisableBurgerBunCollider();
    if (Machines::instance) Machines::instance->AddToWorkList(bun);
  }
  kitchen::SetColliderEnabled(bun, false);
  kitchen::LayDown(*held);
  // Placing switches every collider of the item back on; the bun must lie here unpickable.
  kitchen::SetColliderEnabled(bun, false);
}

void BunIndicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  auto* bun = _placedItem ? _placedItem->GetComponent<Burger>() : nullptr;
  BurgerRecipe* recipe = Recipe();
  if (!bun || !recipe) return;
  // Tested first because halves that have been on the stove carry both flags; the other order
  // would send them back to warming.
  if (bun->isBurgerBunWarm) {
    Plate* plate = recipe->CurrentPlate();
    if (plate && recipe->cookedBeefCutlet) kitchen::SetChildActive(plate->object(), 1, true);
    // Added before AllIngredientPlaced, which compares the number of recorded ids with the total.
    recipe->burgerIngredients.push_back(bun->ItemId);
    recipe->AllIngredientPlaced();
    if (plate) plate->burgerPlateState = BurgerPlateState::Burger;
    platform::Destroy(_placedItem);
  } else if (bun->isBurgerIntoPieces) {
    kitchen::SetColliderEnabled(_placedItem, false);
    // Recorded before StartBurgerWarm, so the recipe already names the bun when warming begins.
    recipe->warmBurgerBun = _placedItem;
    // Unpickable until warming switches the collider back on.
    bun->isBurgerBunWarm = true;
    // Lets ResetStoveIndicator release the stove slot when the bun is lifted again.
    bun->placeOnStove = true;
    if (Stove::instance) Stove::instance->StartBurgerWarm();
  }
}

}  // namespace game
