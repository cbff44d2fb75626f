#pragma once

#include <cstdint>
#include <string>

#include "core/catalogue.h"
#include "core/player_state.h"
#include "player/interactable_objects.h"

namespace game {

class RestaurantManager;

// A paintable wall, floor or ceiling. A finish is a catalogue record whose template's renderer
// carries the material the surface takes.
class RestaurantPaint : public InteractableObjects {
 public:
  CategoryName mainCategory = CategoryName::RestaurantPaint;
  std::int32_t subCatId = 0;
  std::int32_t meshMaterialIndex = 0;
  std::int32_t objectId = 0;
  platform::TemplateRef currentObject;
  bool isPaintApplied = false;
  std::int32_t taskIndexId = 0;

  virtual void OnChangeColor() {}

  // Gives the surface the finish of a catalogue record.
  void OnUpdateObject(const ItemData& _itemData);
  void AssignObject();
  void SetObjectId(int _objectId) { objectId = _objectId; }

  // While the ray rests on the surface: its name, and the action button only while its tool is
  // in hand (or an item is held).
  using InteractableObjects::OnHoverItem;
  void OnHoverItem(const std::string& name) override;
  // With the surface's tool in hand: takes the finish chosen for the tool, counts the first
  // finishing and records the finish for saving.
  void OnIntract() override;

  // The hand state whose tool works on this kind of surface.
  virtual PlayerState tool() const = 0;

 protected:
  // The kind's counter and saved list on the restaurant.
  virtual void CountFinish(RestaurantManager& restaurant) const = 0;
  virtual void RecordFinish(RestaurantManager& restaurant, int itemId) const = 0;
};

class WallsPaint : public RestaurantPaint {
 public:
  PlayerState tool() const override { return PlayerState::WallBrush; }

 protected:
  void CountFinish(RestaurantManager& restaurant) const override;
  void RecordFinish(RestaurantManager& restaurant, int itemId) const override;
};

class FloorPaint : public RestaurantPaint {
 public:
  FloorPaint() { subCatId = kFloorPaintSubCategory; }
  PlayerState tool() const override { return PlayerState::FloorHammer; }

 protected:
  void CountFinish(RestaurantManager& restaurant) const override;
  void RecordFinish(RestaurantManager& restaurant, int itemId) const override;
};

class CeilPaint : public RestaurantPaint {
 public:
  CeilPaint() { subCatId = kCeilingPaintSubCategory; }
  PlayerState tool() const override { return PlayerState::CeilingBrushRod; }

 protected:
  void CountFinish(RestaurantManager& restaurant) const override;
  void RecordFinish(RestaurantManager& restaurant, int itemId) const override;
};

}  // namespace game
