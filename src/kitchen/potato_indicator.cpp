/*
 * Lays a potato on its slot and tells the peeler about it, which is what makes the peeler pickable
 * and opens its slot.
 */
#include "kitchen/potato_indicator.h"

#include "core/kitchen_inventory.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/peeler.h"

namespace game {

void Potato_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  FriesRecipe* recipe = FriesRecipe::friesRecipe.get();
  // Only a slot numbered 0 registers the potato with the recipe and the peeler; others just hold
  // the item.
  if (currentIndicator == 0) {
    if (recipe) recipe->ptato = held->object();
    const KitchenInventory* inventory = KitchenInventory::kitchenInventory.get();
    Peeler* peeler = inventory && inventory->PtatoPeeler ? inventory->PtatoPeeler->GetComponent<Peeler>() : nullptr;
    if (peeler) {
      if (Indicator* peelerSlot = kitchen::ItemSlot(*peeler, 0)) peelerSlot->EnableIndicator();
      peeler->potato = held->object();
    }
  }
  OnOccupyIndicator(held->object());
  kitchen::LayDown(*held);
  // Done after LayDown, which would otherwise leave the potato pickable.
  if (recipe && recipe->ptato) kitchen::SetColliderEnabled(recipe->ptato.get(), false);
}

}  // namespace game
