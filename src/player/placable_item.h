#pragma once

#include "platform/scene/object.h"
#include "player/interactable_objects.h"

namespace game {

// An interactable with an index into the restaurant's layout records: placement slots, furniture,
// equipment and trash.
class PlacableItem : public InteractableObjects {
 public:
  bool isFirstPlaced = false;
  int objectId = 0;

  void SetObjectId(int id) { objectId = id; }
};

// The base of every placement slot. A slot takes the held item (OnOccupyIndicator), hides while
// occupied, and is freed (ResetIndicator) and shown again (EnableIndicator) when the item is taken
// away. Only the placed item, or none, frees a slot.
class Indicator : public PlacableItem {
 public:
  bool isOccupied = false;
  platform::ObjectRef<platform::SceneObject> placedItem;

  // The seven slot operations, in their order after the four of InteractableObjects.
  virtual void OnOccupyIndicator(platform::SceneObject* _placedItem);
  virtual void ResetIndicator(platform::SceneObject* heldObject);
  virtual void EnableIndicator();
  virtual void DisablePlacedItem();
  virtual void DecreaseUsedItem() {}
  virtual void ChangePlacedItemCollider(bool enable);
  virtual void ProcessItem() {}

  bool IsAlreadyOccupied() const { return isOccupied; }
  // The slot after its item was sold back: free, targetable and drawn again, and hidden until an
  // item that fits it is in the hands.
  void ClearSlot();
};

}  // namespace game
