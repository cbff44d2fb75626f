#pragma once

#include <cstdint>
#include <vector>

#include "platform/looks/material.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace game {

class Plate;
enum class BurgerPlateState : std::int32_t;  // kitchen/plate.h

// The burger line's scene references and progress. The five plate slots are re-pointed to the
// slots of whichever burger plate lies on the worktop slot.
class BurgerRecipe : public platform::Component {
 public:
  static inline platform::ObjectRef<BurgerRecipe> burgerRecipe;

  platform::ObjectRef<platform::SceneObject> onion;
  platform::ObjectRef<platform::SceneObject> tomato;
  platform::TemplateRef cookedBeefCutlet;
  platform::ObjectRef<platform::SceneObject> unCookedBeefCutlet;
  platform::ObjectRef<platform::SceneObject> warmBurgerBun;
  platform::ObjectRef<platform::SceneObject> warmBurgerBunPrefab;
  platform::ObjectRef<platform::SceneObject> onionIndicator;
  platform::ObjectRef<platform::SceneObject> tomatoIndicator;
  platform::ObjectRef<platform::SceneObject> placeBurgerOnStoveIndicator;
  platform::ObjectRef<platform::SceneObject> uncookedBeefIndicatorStove;
  platform::ObjectRef<platform::SceneObject> bunIndicatorOnCuttingbboard;
  platform::ObjectRef<platform::SceneObject> beefPlacingBunIndicator;
  platform::ObjectRef<platform::SceneObject> burgerPlacingIndicator;
  platform::ObjectRef<platform::SceneObject> chopedOnionIndicator;
  platform::ObjectRef<platform::SceneObject> chopedTomatoIndicator;
  platform::ObjectRef<platform::SceneObject> cheeseIndicatorOnBurger;
  platform::ObjectRef<platform::SceneObject> servingPlateIndicator;
  platform::ObjectRef<platform::SceneObject> servingPlate;
  platform::MaterialRef warmBurgerMaterial;
  bool isBeefCutletCooked = false;
  std::vector<int> burgerIngredients;
  int totalIngredients = 5;

  void Awake() override;
  // Raises the cutting-board hints once a burger has been ordered.
  void Update() override;

  void AllIngredientPlaced();
  void RequiredItemIndicator();
  void DisableBurgerBunCollider();
  void ResetIndicators();

  // The plate being filled, or none.
  Plate* CurrentPlate() const;

 private:
  platform::Routine AssembleBurger(platform::ObjectRef<platform::SceneObject> plate);
};

namespace kitchen {
// The burger plate being filled has `state` as its last layer (false with no plate there).
bool BurgerPlateHolds(BurgerPlateState state);
// Shows a layer (the plate's child `child`) on the plate being filled, records it and lets the
// recipe check for the last one.
void AddBurgerLayer(int child, BurgerPlateState state, int itemId);
}  // namespace kitchen

}  // namespace game
