/*
 * Runs the peeler, a single shared tool that can be picked up only while a potato waits unpeeled
 * on the board. Laying it on the potato leads to ProcessingPeeler, whose routine plays the stroke,
 * changes the potato's material and then sends the tool home. The potato and isPtatoPeeled fields
 * are written by the slots and the potato, not here.
 */
#include "kitchen/peeler.h"

#include "core/kitchen_inventory.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries_recipe.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/scene/world.h"

namespace game {

void Peeler::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, instacne);
}

void Peeler::OnEnable() {
  InteractableObjects::OnEnable();
  // Enabling can happen repeatedly; registering with the inventory and setting the first slot must
  // happen just once.
  if (firstEnabled_) return;
  firstEnabled_ = true;
  if (KitchenInventory* inventory = KitchenInventory::kitchenInventory.get()) {
    inventory->PtatoPeeler = object();
    kitchen::SetFirstSlot(*this, inventory->peelerIndicator.get());
  }
}

void Peeler::OnIntract() {
  if (kitchen::HandsBusy() || !isPickableItem) return;
  if (!potato) {
    kitchen::ShowInstruction("Place potato on cutting board");
    return;
  }
  // Still true until the peeled potato has been cut, so the peeler cannot be used on it twice.
  if (isPtatoPeeled) {
    kitchen::ShowInstruction("Use a knife to cut the potato into fries");
    return;
  }
  kitchen::StandardPick(*this, false);
}

void Peeler::ProcessingPeeler() { StartRoutine(cuttingAnimation()); }

platform::Routine Peeler::cuttingAnimation() {
  co_await kitchen::ToolStroke(*this, peelerSound.get());
  if (FriesRecipe* recipe = FriesRecipe::friesRecipe.get(); recipe && recipe->ptato) {
    recipe->ptato->SetActive(true);
    if (auto* renderer = recipe->ptato->GetComponent<platform::MeshRenderer>(); renderer && recipe->peeledPtatoMaterial)
      renderer->SetMaterial(0, recipe->peeledPtatoMaterial);
  }
  if (peelerSound) peelerSound->Stop();
  // The peeler rests for one more second after the stroke before it goes home.
  co_await platform::Seconds{1.0f};
  ResetPosition();
}

void Peeler::ResetPosition() {
  if (peeler) object()->SetPosition(peeler->position());
  object()->SetLocalEulerAngles({180.0f, 0.0f, 0.0f});
  // The peeler's slot switched this collider off, so the tool becomes pickable again only now.
  kitchen::SetColliderEnabled(object(), true);
}

}  // namespace game
