/*
 * Counts the layers laid on a burger plate and turns them into a finished burger. AddBurgerLayer
 * shows a layer, records its state and item id, and calls AllIngredientPlaced, which starts
 * AssembleBurger once the count matches totalIngredients. After a short animation the plate is
 * made ready for serving, and the plate reference, the ingredient list and the slots are reset for
 * the next burger.
 */
#include "kitchen/burger_recipe.h"

#include "core/game_controller.h"
#include "kitchen/cutting_object.h"
#include "kitchen/plate.h"
#include "platform/scene/world.h"

namespace game {

void BurgerRecipe::Awake() { platform::ClaimSingleInstance(this, burgerRecipe); }

void BurgerRecipe::Update() {
  GameController* controller = GameController::instance.get();
  if (!controller || !controller->burgerOrder) return;
  RequiredItemIndicator();
  // The order flag is used up here, so the hints are raised once per order and not every frame.
  controller->burgerOrder = false;
}

Plate* BurgerRecipe::CurrentPlate() const { return servingPlate ? servingPlate->GetComponent<Plate>() : nullptr; }

void BurgerRecipe::AllIngredientPlaced() {
  // Only the number of entries counts, not which ids they are. At 4 of 5 nothing happens, and a
  // sixth entry during the assembly wait would not start a second run.
  if (static_cast<int>(burgerIngredients.size()) != totalIngredients) return;
  StartRoutine(AssembleBurger(servingPlate));
}

platform::Routine BurgerRecipe::AssembleBurger(platform::ObjectRef<platform::SceneObject> plateRef) {
  if (platform::SceneObject* plate = plateRef.get()) kitchen::SetAnimatorEnabled(plate->GetChild(1), true);
  co_await platform::Seconds{0.9f};
  // The plate is looked up again after the wait, as it may have gone in the meantime.
  platform::SceneObject* plate = plateRef.get();
  if (plate) {
    if (platform::SceneObject* bun = plate->GetChild(1)) {
      // The animator is stopped before the top is posed, so that it can't overwrite the pose.
      kitchen::SetAnimatorEnabled(bun, false);
      if (platform::SceneObject* top = bun->GetChild(0)) {
        top->SetLocalPosition({-0.133f, -0.041f, -0.002f});
        top->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
      }
    }
    // Children 1 to 5 give way to child 6, which stands for the whole burger.
    for (int child = 1; child <= 5; ++child) kitchen::SetChildActive(plate, child, false);
    kitchen::SetChildActive(plate, 6, true);
    if (auto* served = plate->GetComponent<Plate>()) served->SetReadyForServing();
    kitchen::SetColliderEnabled(plate, true);
  }
  // Done with or without a plate, so the next burger starts counting from zero.
  servingPlate.reset();
  burgerIngredients.clear();
  ResetIndicators();
}

void BurgerRecipe::RequiredItemIndicator() {
  if (Indicator* slot = kitchen::SlotOf(onionIndicator)) slot->EnableIndicator();
  if (Indicator* slot = kitchen::SlotOf(tomatoIndicator)) slot->EnableIndicator();
}

void BurgerRecipe::DisableBurgerBunCollider() {
  const GameController* controller = GameController::instance.get();
  // Acts on whatever item is in the hand, without checking that it is a bun.
  if (controller) kitchen::SetColliderEnabled(controller->GetCurrentPickedItem(), false);
}

void BurgerRecipe::ResetIndicators() {
  for (const auto* ref : {&beefPlacingBunIndicator, &burgerPlacingIndicator, &chopedOnionIndicator,
                          &chopedTomatoIndicator, &cheeseIndicatorOnBurger}) {
    Indicator* slot = kitchen::SlotOf(*ref);
    if (!slot) continue;
    slot->ResetIndicator(nullptr);
    kitchen::SetColliderEnabled(slot->object(), true);
    kitchen::SetRendererEnabled(slot->object(), true);
    slot->object()->SetActive(false);
  }
}

namespace kitchen {

bool BurgerPlateHolds(BurgerPlateState state) {
  const BurgerRecipe* recipe = BurgerRecipe::burgerRecipe.get();
  const Plate* plate = recipe ? recipe->CurrentPlate() : nullptr;
  return plate && plate->burgerPlateState == state;
}

void AddBurgerLayer(int child, BurgerPlateState state, int itemId) {
  BurgerRecipe* recipe = BurgerRecipe::burgerRecipe.get();
  if (!recipe) return;
  Plate* plate = recipe->CurrentPlate();
  if (plate) {
    SetChildActive(plate->object(), child, true);
    // Set before AllIngredientPlaced runs, so the plate already has its last state when assembly
    // starts.
    plate->burgerPlateState = state;
  }
  recipe->burgerIngredients.push_back(itemId);
  recipe->AllIngredientPlaced();
}

}  // namespace kitchen
}  // namespace game
