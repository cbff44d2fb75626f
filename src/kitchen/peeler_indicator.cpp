#include "kitchen/peeler_indicator.h"

#include "core/game_controller.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/peeler.h"
#include "kitchen/potato.h"

namespace game {

void PeelerIndicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  const GameController* controller = GameController::instance.get();
  platform::SceneObject* peeler = held->object();
  if (!controller || !controller->friesOrder) {
    // Nothing to peel for yet. The peeler is put down where the player can take it again: with
    // its collider off it would be lost for the rest of the day, and the slot's ghost would
    // stand in front of it.
    kitchen::LayDown(*held);
    object()->SetActive(false);
    return;
  }
  if (Peeler* tool = peeler->GetComponent<Peeler>()) tool->isPtatoPeeled = true;
  const FriesRecipe* recipe = FriesRecipe::friesRecipe.get();
  if (recipe && recipe->ptato)
    if (auto* potato = recipe->ptato->GetComponent<Potato>()) potato->AdditemCuttingBoard();
  OnOccupyIndicator(peeler);
  ProcessItem();
  kitchen::LayDown(*held);
  kitchen::SetColliderEnabled(peeler, false);
}

void PeelerIndicator::ProcessItem() {
  if (!placedItem) return;
  if (auto* peeler = placedItem->GetComponent<Peeler>()) peeler->ProcessingPeeler();
}

}  // namespace game
