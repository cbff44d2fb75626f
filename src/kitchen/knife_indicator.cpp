/*
 * Accepts the held knife on the board and records it in Machines, which is what allows a touch on
 * the machine to start cutting. The slot is occupied before the knife is laid down, and the knife
 * is laid down even when no machine exists.
 */
#include "kitchen/knife_indicator.h"

#include "kitchen/cutting_object.h"
#include "kitchen/knife.h"
#include "kitchen/machines.h"

namespace game {

void Knife_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  OnOccupyIndicator(held->object());
  if (Machines* machine = Machines::instance.get()) {
    machine->isKnifePlaced = true;
    machine->knife = held->object();
  }
  kitchen::LayDown(*held);
}

void Knife_Indicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  Indicator::OnOccupyIndicator(_placedItem);
  // Both are switched on before the object is deactivated, so the slot is visible and touchable
  // when it is next activated.
  kitchen::SetRendererEnabled(object(), true);
  kitchen::SetColliderEnabled(object(), true);
  object()->SetActive(false);
  kitchen::FreeSlot(*this);
}

void Knife_Indicator::ProcessItem() {
  if (!placedItem) return;
  if (auto* blade = placedItem->GetComponent<knife>()) blade->ProcessingKnife();
}

}  // namespace game
