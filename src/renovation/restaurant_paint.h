#pragma once

#include <cstdint>

#include "core/catalogue.h"
#include "player/player_state.h"
#include "player/interactable_objects.h"

namespace game {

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

  // The hand state whose tool works on this kind of surface.
  virtual PlayerState tool() const = 0;
};

class WallsPaint : public RestaurantPaint {
 public:
  PlayerState tool() const override { return PlayerState::WallBrush; }
};

class FloorPaint : public RestaurantPaint {
 public:
  FloorPaint() { subCatId = kFloorPaintSubCategory; }
  PlayerState tool() const override { return PlayerState::FloorHammer; }
};

class CeilPaint : public RestaurantPaint {
 public:
  CeilPaint() { subCatId = kCeilingPaintSubCategory; }
  PlayerState tool() const override { return PlayerState::CeilingBrushRod; }
};

}  // namespace game
