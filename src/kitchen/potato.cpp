/*
 * Takes a potato from shelf to fries. The peeler's slot queues it through AdditemCuttingBoard, and
 * when it is cut the peeler's state is cleared and the recipe's potato destroyed, which readies
 * the board for the next one.
 */
#include "kitchen/potato.h"

#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/machines.h"
#include "kitchen/peeler.h"
#include "platform/scene/world.h"

namespace game {
namespace {

FriesRecipe* Recipe() { return FriesRecipe::friesRecipe.get(); }

}  // namespace

void Potato::SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots) {
  kitchen::SetIndicatorList(*this, slots, true);
}

void Potato::OnIntract() {
  if (kitchen::HandsBusy()) return;
  if (isShelfItem) {
    kitchen::PickFromShelf(*this, "Place all the kitchen Equipments", false);
    return;
  }
  if (potatoCutIntoFries) {
    // Cut fries can be lifted only while the bowl is in place, the same condition that
    // fries_Indicator checks before accepting them.
    if (!Recipe() || !Recipe()->isBowlPlaced) return;
    kitchen::TakeIntoHands(*this);
    return;
  }
  kitchen::StandardPick(*this, true);
}

void Potato::AdditemCuttingBoard() {
  if (Machines::instance) Machines::instance->AddToWorkList(object());
  // A queued potato must not be picked up before it is cut.
  kitchen::SetColliderEnabled(object(), false);
}

void Potato::OnCuttingObject() {
  // The machine empties its work list itself once every item is cut.
  kitchen::CutInto(*this, {7.976f, -0.0477f, -18.9265f}, {-178.0f, -270.0f, -178.0f}, 1.3f, true);
  if (Peeler* peeler = Peeler::instacne.get()) {
    // With no potato set, Peeler::OnIntract refuses a pick and asks for a new one.
    peeler->potato.reset();
    peeler->isPtatoPeeled = false;
  }
  if (FriesRecipe* recipe = Recipe(); recipe && recipe->ptato) platform::Destroy(recipe->ptato.get());
}

}  // namespace game
