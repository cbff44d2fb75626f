/*
 * Puts the held fries into the bowl on the table and readies the bowl for its next trip, leaving
 * this slot free for another portion.
 */
#include "kitchen/fries_indicator.h"

#include "kitchen/bowl.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "platform/scene/world.h"

namespace game {

void fries_Indicator::OnIntract() {
  FriesRecipe* recipe = FriesRecipe::friesRecipe.get();
  if (!recipe || !recipe->isBowlPlaced) return;
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  platform::SceneObject* bowl = recipe->bowl.get();
  if (bowl)
    if (platform::SceneObject* holder = bowl->GetChild(0)) kitchen::SetChildActive(holder, 0, true);
  OnOccupyIndicator(held->object());
  kitchen::LayDown(*held);
  if (bowl) {
    kitchen::SetColliderEnabled(bowl, true);
    // Sends the bowl to its slot 1 on the next pick.
    if (auto* item = bowl->GetComponent<Bowl>()) item->currentIndicator = 1;
  }
  recipe->isBowlPlaced = false;
}

void fries_Indicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  kitchen::SetRendererEnabled(object(), true);
  kitchen::SetColliderEnabled(object(), true);
  // Freed at once because the fries are destroyed here and would otherwise leave the slot
  // occupied.
  kitchen::FreeSlot(*this);
  platform::Destroy(_placedItem);
}

}  // namespace game
