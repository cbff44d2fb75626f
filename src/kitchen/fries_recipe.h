/*
 * Keeps the shared state of the fries line in one component: a flag for the bowl and references to
 * the objects that its stations work on.
 */
#pragma once

#include "platform/looks/material.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

// The fries line's scene references and progress; the stations do the work.
class FriesRecipe : public platform::Component {
 public:
  // Not set before a recipe has woken, so readers such as knife::CutingObjects test it before use.
  static inline platform::ObjectRef<FriesRecipe> friesRecipe;

  bool isBowlPlaced = false;
  platform::ObjectRef<platform::SceneObject> bowl;
  platform::ObjectRef<platform::SceneObject> plate;
  platform::ObjectRef<platform::SceneObject> ptato;
  platform::ObjectRef<platform::SceneObject> friesIndicator;
  platform::ObjectRef<platform::SceneObject> fryerBasket;
  platform::ObjectRef<platform::SceneObject> servingPlate;
  platform::MaterialRef peeledPtatoMaterial;
  platform::ObjectRef<platform::SceneObject> potatoIndicatorOnCuttingBoard;

  void Awake() override;
};

}  // namespace game
