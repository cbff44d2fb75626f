/*
 * Keeps a slot's occupied flag, item reference, visibility and collider in step as items come and
 * go. To show a slot again after its item is taken, ResetIndicator must run before
 * EnableIndicator, which does nothing while the slot is occupied.
 */
#include "player/placable_item.h"

#include "platform/looks/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"

namespace game {
namespace {

void SetColliderEnabled(platform::SceneObject* object, bool enabled) {
  if (auto* collider = object->GetComponent<platform::Collider>()) collider->SetEnabled(enabled);
}

}  // namespace

void Indicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  placedItem = _placedItem;
  isOccupied = true;
  object()->SetActive(false);
  if (auto* renderer = object()->GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(false);
  SetColliderEnabled(object(), false);
}

// A null heldObject skips the identity check and frees the slot whatever it holds.
void Indicator::ResetIndicator(platform::SceneObject* heldObject) {
  if (!isOccupied) return;
  // Identity, not a look-alike: only the item that sits here frees the slot.
  if (heldObject && heldObject != placedItem.get()) return;
  placedItem.reset();
  isOccupied = false;
}

void Indicator::EnableIndicator() {
  if (!isOccupied) object()->SetActive(true);
}

// Hides the item but leaves the slot occupied; its collider is switched on for when it is shown
// again.
void Indicator::DisablePlacedItem() {
  if (!placedItem) return;
  placedItem->SetActive(false);
  SetColliderEnabled(placedItem.get(), true);
}

void Indicator::ChangePlacedItemCollider(bool enable) {
  if (placedItem) SetColliderEnabled(placedItem.get(), enable);
}

void Indicator::ClearSlot() {
  placedItem.reset();
  isOccupied = false;
  if (auto* renderer = object()->GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(true);
  SetColliderEnabled(object(), true);
  object()->SetActive(false);
}

}  // namespace game
