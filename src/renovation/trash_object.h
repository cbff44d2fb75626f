#pragma once

#include <vector>

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// A piece of trash, a child of the restaurant's trash container. When it first starts it
// registers with the restaurant, which tells it whether it still lies there or counts as
// already removed.
class TrashObject : public PlacableItem {
 public:
  void Start() override;
};

// A stain on a wall, a child of the stains container; it registers like the trash.
class Stains : public InteractableObjects {
 public:
  bool inverse = false;
  float counterRatio = 0.95f;
  bool isBloodStartCleaning = false;

  bool Inverse() const { return inverse; }
  void Start() override;
};

}  // namespace game
