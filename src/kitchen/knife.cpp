/*
 * Carries the knife from pick-up through one cutting stroke and back to its home marker. The
 * machine's isKnifePlaced and knife fields are shared state: the knife slot sets them, and
 * RemoveKnifeCuttingBoard clears them when the knife is picked up or its stroke ends. The stroke
 * can be started through ProcessingKnife or directly by the machine's own routine.
 */
#include "kitchen/knife.h"

#include "core/game_controller.h"
#include "core/kitchen_inventory.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/machines.h"
#include "kitchen/peeler.h"
#include "kitchen/potato.h"

namespace game {

void knife::OnEnable() {
  InteractableObjects::OnEnable();
  // The inventory needs to learn of this knife and its slot only once, so later enables skip the
  // step.
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (KitchenInventory* inventory = KitchenInventory::kitchenInventory.get()) {
    inventory->knife = object();
    kitchen::SetFirstSlot(*this, inventory->knifeIndicator.get());
  }
}

void knife::OnIntract() {
  if (kitchen::HandsBusy() || !isPickableItem) return;
  kitchen::StandardPick(*this, false);
  // Taking the knife off the board has to clear the machine's state, or a touch on the machine
  // would start a cut with the knife in the player's hand.
  if (Machines::instance && Machines::instance->isKnifePlaced) RemoveKnifeCuttingBoard();
}

void knife::ProcessingKnife() { StartRoutine(cuttingAnimation()); }

platform::Routine knife::cuttingAnimation() {
  // The routine waits here for the stroke to finish; stopping the sound and moving the knife home
  // any earlier would cut the animation short.
  co_await kitchen::ToolStroke(*this, knifeCuttingSound.get());
  if (knifeCuttingSound) knifeCuttingSound->Stop();
  ResetPosition();
  RemoveKnifeCuttingBoard();
}

void knife::RemoveKnifeCuttingBoard() {
  if (!Machines::instance) return;
  Machines::instance->isKnifePlaced = false;
  Machines::instance->knife.reset();
}

void knife::ResetPosition() {
  if (Knife) object()->SetPositionAndRotation(Knife->position(), Knife->rotation());
  // Moving the parent does not undo an offset the child has gained, so child 0 is reset
  // separately. The quaternion takes w first, which makes 1, 0, 0, 0 the identity rotation.
  if (platform::SceneObject* blade = object()->GetChild(0)) {
    blade->SetLocalPosition(glm::vec3(0.0f));
    blade->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
  kitchen::SetColliderEnabled(object(), true);
}

void knife::CutingObjects() {
  // Not bound in this diner: the cutting machine's routine does the cutting. Kept for scene
  // content that shows cut food by switching the board's children instead.
  const GameController* controller = GameController::instance.get();
  const KitchenInventory* inventory = KitchenInventory::kitchenInventory.get();
  platform::SceneObject* board = inventory ? inventory->cuttingBoard.get() : nullptr;
  if (!controller || !board) return;
  BurgerRecipe* recipe = BurgerRecipe::burgerRecipe.get();
  if (!controller->friesOrder) {
    if (!controller->burgerOrder && recipe && recipe->tomato && recipe->onion) {
      kitchen::SetChildActive(board, 2, true);
      kitchen::SetChildActive(board, 3, true);
      recipe->onion->SetActive(false);
      recipe->tomato->SetActive(false);
    }
  } else if (Peeler* peeler = Peeler::instacne.get(); peeler && peeler->isPtatoPeeled) {
    if (peeler->potato)
      if (auto* potato = peeler->potato->GetComponent<Potato>()) potato->potatoCutIntoFries = true;
    // Child 1 takes the place of child 0 on the board, and both calls are needed so that the two
    // are not shown together.
    kitchen::SetChildActive(board, 0, false);
    kitchen::SetChildActive(board, 1, true);
    const FriesRecipe* fries = FriesRecipe::friesRecipe.get();
    if (fries && fries->bowl)
      if (auto* bowl = fries->bowl->GetComponent<InteractableObjects>())
        if (Indicator* slot = kitchen::ItemSlot(*bowl, 0)) slot->EnableIndicator();
  }
}

}  // namespace game
