#pragma once

#include <string>

#include "player/placable_item.h"

namespace game {

// A furniture slot: takes the bought item in the hands for good, records it in the restaurant
// and offers a placed table to the customers.
class ObjectPlacingIndicator : public Indicator {
 public:
  void OnHoverItem() override;
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
  void ResetIndicator(platform::SceneObject* heldObject) override { Indicator::ResetIndicator(heldObject); }
  void EnableIndicator() override { Indicator::EnableIndicator(); }
  void DisablePlacedItem() override { Indicator::DisablePlacedItem(); }
  void ChangePlacedItemCollider(bool enable) override { Indicator::ChangePlacedItemCollider(enable); }
};

// The furniture slot of the restaurant's layout; hidden until a fitting item is bought.
class Furniture_Indicator : public ObjectPlacingIndicator {
 public:
  std::string itemName;

  void Start() override;
  void Update() override {}
  void OnIntract() override { ObjectPlacingIndicator::OnIntract(); }
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override { ObjectPlacingIndicator::OnOccupyIndicator(_placedItem); }
  void ResetIndicator(platform::SceneObject* heldObject) override { ObjectPlacingIndicator::ResetIndicator(heldObject); }
  void EnableIndicator() override { ObjectPlacingIndicator::EnableIndicator(); }
  void DisablePlacedItem() override { ObjectPlacingIndicator::DisablePlacedItem(); }
  void ChangePlacedItemCollider(bool enable) override { ObjectPlacingIndicator::ChangePlacedItemCollider(enable); }
  void ProcessItem() override {}
};

// A kitchen-equipment slot: as a furniture slot, but the equipment keeps its colliders (it stays
// targetable) and the kitchen is declared complete once every slot is filled.
class KitchenEquipmentPlacing : public Indicator {
 public:
  void OnHoverItem() override;
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
  void ResetIndicator(platform::SceneObject* heldObject) override { Indicator::ResetIndicator(heldObject); }
  void EnableIndicator() override { Indicator::EnableIndicator(); }
  void DisablePlacedItem() override { Indicator::DisablePlacedItem(); }
  void ChangePlacedItemCollider(bool enable) override { Indicator::ChangePlacedItemCollider(enable); }
};

class KitchenEquipmentIndicator : public KitchenEquipmentPlacing {
 public:
  std::string itemName;

  void Start() override;
  void Update() override {}
  void OnIntract() override { KitchenEquipmentPlacing::OnIntract(); }
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override { KitchenEquipmentPlacing::OnOccupyIndicator(_placedItem); }
  void ResetIndicator(platform::SceneObject* heldObject) override { KitchenEquipmentPlacing::ResetIndicator(heldObject); }
  void EnableIndicator() override { KitchenEquipmentPlacing::EnableIndicator(); }
  void DisablePlacedItem() override { KitchenEquipmentPlacing::DisablePlacedItem(); }
  void ChangePlacedItemCollider(bool enable) override { KitchenEquipmentPlacing::ChangePlacedItemCollider(enable); }
  void ProcessItem() override {}
};

}  // namespace game
