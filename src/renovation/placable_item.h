#pragma once

#include <string>

#include "platform/scene/component.h"

namespace game {

// The base of everything the interaction ray can target. Start-up needs only these fields;
// hovering, interacting and the glide build on them.
class InteractableObjects : public platform::Component {
 public:
  bool isPickableItem = true;
  std::string gameObjectName;
};

// An interactable with an index into the restaurant's layout records: placement slots, furniture,
// equipment and trash.
class PlacableItem : public InteractableObjects {
 public:
  bool isFirstPlaced = false;
  int objectId = 0;

  void SetObjectId(int id) { objectId = id; }
};

// Furniture and kitchen equipment bought in the store.
class Furniture : public PlacableItem {
 public:
  // A shelf whose child items fall under physics once the shelf stands in its slot.
  bool isCrockeryShelf = false;
};

}  // namespace game
