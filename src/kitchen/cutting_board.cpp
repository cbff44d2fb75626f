/*
 * Runs the cutting board: whole food is queued on Machines, the knife is laid on its slot, and a
 * touch starts a two-second cut that swaps queued items for their cut forms. Machines and knife
 * share isKnifePlaced and the knife reference, which are cleared both when a cut ends and when the
 * knife is picked up. Onion and Tomato pass through the same stages: a shelf display hands out a
 * fresh item, the whole item goes to the board, and the chopped one goes to the plate. The plate's
 * current layer decides whether a chopped item is shown its slot.
 */
#include "kitchen/cutting_board.h"

#include <algorithm>

#include "core/game_controller.h"
#include "core/kitchen_inventory.h"
#include "core/sound_controller.h"
#include "kitchen/fries_line.h"
#include "kitchen/plate.h"
#include "kitchen/recipes.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace game {
namespace {

BurgerRecipe* Recipe() { return BurgerRecipe::burgerRecipe.get(); }

// Tests for an exact match, so a plate already one layer further on fails as well; so does having
// no recipe or no current plate.
bool PlateHolds(BurgerPlateState state) {
  const BurgerRecipe* recipe = Recipe();
  const Plate* plate = recipe ? recipe->CurrentPlate() : nullptr;
  return plate && plate->burgerPlateState == state;
}


}  // namespace

namespace kitchen {

// The cut form is created before the item is destroyed because its template is read from the item.
// With no template the item still leaves the list and is destroyed, and the result is null.
platform::SceneObject* CutInto(CuttingObject& item, const glm::vec3& position, const glm::vec3& euler, float scale,
                               bool leaveWorkList) {
  platform::SceneObject* cut = nullptr;
  if (item.cutableObject) {
    cut = item.world().Instantiate(item.cutableObject.get());
  } else {
    platform::log::Warn(item.object()->name() + ": no cut form (CuttingObject.cutableObject)");
  }
  if (cut) {
    cut->SetPosition(position);
    cut->SetEulerAngles(euler);
    cut->SetLocalScale(glm::vec3(scale));
  }
  if (!leaveWorkList && Machines::instance) Machines::instance->RemoveFromWorkList(item.object());
  platform::Destroy(item.object());
  return cut;
}

}  // namespace kitchen

// ---------------------------------------------------------------------------------- Machines

void Machines::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, instance);
}

void Machines::AddToWorkList(platform::SceneObject* item) {
  if (item) requiredItems.emplace_back(item);
}

void Machines::RemoveFromWorkList(const platform::SceneObject* item) {
  auto it = std::find_if(requiredItems.begin(), requiredItems.end(), [&](const auto& ref) { return ref.get() == item; });
  if (it != requiredItems.end()) requiredItems.erase(it);
}

void Machines::OnIntract() {
  if (!isKnifePlaced) {
    platform::log::Diag("Knife is not Placed");
    return;
  }
  if (requiredItems.empty()) return;
  // One cut at a time: a second touch would start the knife again on an empty board.
  if (cutting_) return;
  StartRoutine(CutItems());
}

platform::Routine Machines::CutItems() {
  cutting_ = true;
  co_await platform::NextFrame{};
  if (knife)
    if (auto* blade = knife->GetComponent<game::knife>()) blade->StartRoutine(blade->cuttingAnimation());
  // Same length as the wait in ToolStroke, so the food changes as the knife's stroke ends.
  co_await platform::Seconds{2.0f};
  // Work on a copy: Onion and Tomato take themselves off requiredItems from inside
  // OnCuttingObject, which would invalidate an iteration over the list itself.
  const std::vector<platform::ObjectRef<platform::SceneObject>> queued = requiredItems;
  for (const auto& ref : queued)
    if (ref)
      if (auto* item = ref->GetComponent<CuttingObject>()) item->OnCuttingObject();
  requiredItems.clear();
  knife.reset();
  isKnifePlaced = false;
  cutting_ = false;
}

// ------------------------------------------------------------------------------------- knife

void knife::OnEnable() {
  InteractableObjects::OnEnable();
  // Registration with the inventory and the choice of first slot belong to the first enable; later
  // enables skip both.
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
  // Lifting the knife off the board takes away the machine's permission to cut, so a touch on the
  // board then stops at the isKnifePlaced check.
  if (Machines::instance && Machines::instance->isKnifePlaced) RemoveKnifeCuttingBoard();
}

void knife::ProcessingKnife() { StartRoutine(cuttingAnimation()); }

// ToolStroke leaves the collider off and the sound playing, so both are undone here: the sound
// directly, the collider at the end of ResetPosition.
platform::Routine knife::cuttingAnimation() {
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
  BurgerRecipe* recipe = Recipe();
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
    kitchen::SetChildActive(board, 0, false);
    kitchen::SetChildActive(board, 1, true);
    const FriesRecipe* fries = FriesRecipe::friesRecipe.get();
    if (fries && fries->bowl)
      if (auto* bowl = fries->bowl->GetComponent<InteractableObjects>())
        if (Indicator* slot = kitchen::ItemSlot(*bowl, 0)) slot->EnableIndicator();
  }
}

// ------------------------------------------------------------------------------------- Onion

void Onion::Start() {
  // A copy is passed because SetIndicatorList assigns into indicator, and a vector may not be
  // assigned from a range of its own elements.
  if (onionChoopedIntoPieces) SetIndicator(std::vector<platform::ObjectRef<platform::SceneObject>>(indicator));
}

void Onion::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, false);
}

// The flag makes this a one-time release per onion, so a later pick of the same onion does not
// free a board slot that another item now uses.
void Onion::ResetIndicatorCuttingBoard() {
  if (!onCuttingBoard) return;
  if (BurgerRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->onionIndicator));
  onCuttingBoard = false;
}

// One touch handler for three kinds of onion: the shelf display spawns a fresh one and touches it
// in turn, a whole one gets the plain pick, and a chopped one first releases the board slot and
// then looks at the plate.
void Onion::OnIntract() {
  if (kitchen::HandsBusy()) return;
  BurgerRecipe* recipe = Recipe();
  if (isShelfItem) {
    platform::SceneObject* fresh = kitchen::TakeFromShelf(*this, ItemId, "Place all the kitchen Equipments", false);
    if (!fresh) return;
    if (auto* onion = fresh->GetComponent<Onion>()) {
      onion->SetIndicator(indicator);
      onion->OnIntract();
    }
    if (recipe) recipe->onion = fresh;
    return;
  }
  if (!isPickableItem || !recipe) return;
  if (!onionChoopedIntoPieces) {
    kitchen::StandardPick(*this, false);
    return;
  }
  kitchen::TakeIntoHands(*this);
  Indicator* boardSlot = kitchen::SlotOf(recipe->onionIndicator);
  // A slot with something in it belongs to the next item already laid there, so it is left alone
  // and the flag stays set for a later pick.
  if (boardSlot && !boardSlot->placedItem) ResetIndicatorCuttingBoard();
  // Onion goes on top of tomato: with the plate at CookedBeefCutlet, for instance, the player gets
  // the message and no slot is shown.
  if (!PlateHolds(BurgerPlateState::ChopedTomato)) {
    kitchen::ShowInstruction("ChoppedTomato Must be Placed on Burger");
    return;
  }
  kitchen::SetFirstSlot(*this, recipe->chopedOnionIndicator.get());
  kitchen::ReleaseAndShowTarget(*this, false);
}

void Onion::OnCuttingObject() {
  platform::SceneObject* cut =
      kitchen::CutInto(*this, {8.361f, -0.0498f, -18.906f}, {-90.0f, 0.0f, 0.0f}, 1.5f, false);
  if (cut && Recipe())
    if (auto* chopped = cut->GetComponent<InteractableObjects>())
      kitchen::SetFirstSlot(*chopped, Recipe()->chopedOnionIndicator.get());
}

// ------------------------------------------------------------------------------------ Tomato

void Tomato::Start() {
  if (tomatoChooped) SetIndicator(std::vector<platform::ObjectRef<platform::SceneObject>>(indicator));
}

void Tomato::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  // Unlike the onion's version, this also switches the renderers of free slots back on.
  kitchen::SetIndicatorList(*this, slots, true);
}

void Tomato::ResetIndicatorCuttingBoard() {
  if (!onCuttingBoard) return;
  if (BurgerRecipe* recipe = Recipe()) kitchen::ReleaseSlot(kitchen::SlotOf(recipe->tomatoIndicator));
  onCuttingBoard = false;
}

void Tomato::OnIntract() {
  if (kitchen::HandsBusy()) return;
  BurgerRecipe* recipe = Recipe();
  if (isShelfItem) {
    platform::SceneObject* fresh =
        kitchen::TakeFromShelf(*this, ItemId, "Place all the kitchen equipment first", false);
    if (!fresh) return;
    if (auto* tomato = fresh->GetComponent<Tomato>()) {
      tomato->SetIndicator(indicator);
      tomato->OnIntract();
    }
    if (recipe) recipe->tomato = fresh;
    return;
  }
  if (!recipe) return;
  if (!tomatoChooped) {
    kitchen::StandardPick(*this, false);
    return;
  }
  kitchen::TakeIntoHands(*this);
  Indicator* boardSlot = kitchen::SlotOf(recipe->tomatoIndicator);
  if (boardSlot && !boardSlot->placedItem) ResetIndicatorCuttingBoard();
  // Tomato follows the beef, so the layers build up as CookedBeefCutlet, ChopedTomato, then onion.
  if (!PlateHolds(BurgerPlateState::CookedBeefCutlet)) {
    kitchen::ShowInstruction("BeefCutlet Must be Placed on Burger");
    return;
  }
  kitchen::SetFirstSlot(*this, recipe->chopedTomatoIndicator.get());
  kitchen::ReleaseAndShowTarget(*this, false);
}

void Tomato::OnCuttingObject() {
  platform::SceneObject* cut = kitchen::CutInto(*this, {8.2f, -0.05f, -18.9f}, {80.0f, -60.0f, -60.0f}, 1.5f, false);
  if (cut && Recipe())
    if (auto* chopped = cut->GetComponent<InteractableObjects>())
      kitchen::SetFirstSlot(*chopped, Recipe()->chopedTomatoIndicator.get());
}

}  // namespace game
