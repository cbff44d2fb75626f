#pragma once

#include <string>

#include "player/placable_item.h"

namespace game {

// A furniture slot: takes the bought item in the hands for good, records it in the restaurant
// and offers a placed table to the customers.
// Operations it does not override behave as the slot base's.
class ObjectPlacingIndicator : public Indicator {
 public:
  void OnHoverItem() override;
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

// The furniture slot of the restaurant's layout; hidden until a fitting item is bought.
class Furniture_Indicator : public ObjectPlacingIndicator {
 public:
  std::string itemName;

  void Start() override;
  void Update() override {}
  void ProcessItem() override {}
};

// A kitchen-equipment slot: as a furniture slot, but the equipment keeps its colliders (it stays
// targetable) and the kitchen is declared complete once every slot is filled.
class KitchenEquipmentPlacing : public Indicator {
 public:
  void OnHoverItem() override;
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

class KitchenEquipmentIndicator : public KitchenEquipmentPlacing {
 public:
  std::string itemName;

  void Start() override;
  void Update() override {}
  void ProcessItem() override {}
};

}  // namespace game
