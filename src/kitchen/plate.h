#pragma once

#include <cstdint>

#include "platform/scene/object.h"
#include "player/interactable_objects.h"

namespace game {

// The last layer that lies on a burger plate. The numbers do not follow the stacking order: the
// tomato (4) goes on before the onion (3).
enum class BurgerPlateState : std::int32_t {
  Empty = 0,
  Burger = 1,  // the bun
  CookedBeefCutlet = 2,
  ChopedOnion = 3,
  ChopedTomato = 4,
  CheeseSlice = 5,
};

// A serving plate, burger or fries. It is filled on its worktop slot, carried to a serving tray
// once the dish on it is finished, and sent back to its start place, empty, after the tray has
// been served.
//
// Burger plate children, by index: 0 holder of the five layer slots (0 bun, 1 patty, 2 chopped
// onion, 3 cheese, 4 chopped tomato), 1 bun model (animator; its child 0 is the top half),
// 2 patty, 3 chopped tomato, 4 chopped onion, 5 cheese, 6 finished burger.
// Fries plate child 0 is the fries.
//
// Of the serving tray (kitchen/tray.h) the plate and its tray slots use: `servingPlates`
// (std::vector<ObjectRef<SceneObject>>), `deliverdOrderID` (std::vector<int>), `readyForDeliverd`
// (bool) and the two plate slots `burgerPlateIndicator` / `friesPlateIndicator` (scene objects
// carrying a Plate_Indicator with isPlaceOnTrayIndicator set).
class Plate : public InteractableObjects {
 public:
  // Authored.
  bool isBurgerPlate = false;
  bool isFriesPlate = false;
  platform::ObjectRef<platform::SceneObject> platePosition;  // start-place marker
  int deliverdOrderID = 0;                                   // dish id (index into the menu items)
  platform::ObjectRef<platform::SceneObject> readyDish;      // hidden when the plate is reset
  platform::AudioClipRef readySound;                         // the dish is done: a chime

  bool readForServing = false;
  BurgerPlateState burgerPlateState = BurgerPlateState::Empty;
  platform::ObjectRef<platform::SceneObject> refPlatePlacingTray;  // the tray it lies on, if any

  void OnEnable() override;
  void OnIntract() override;

  // The dish on it is finished: the plate may go to a tray. The chime sounds once, when it
  // becomes ready.
  void SetReadyForServing();

  // Called by the tray for each of its plates when it comes back after serving: frees the tray
  // slot, empties the plate and sends it to its start place.
  void ResetPlateAfterServing();
  // Delayed by one second after the reset: the tray's own reset changes the plate's scale.
  void WaitForScaleSet();

  // What a tray or a customer asks of a plate.
  int DishId() const { return deliverdOrderID; }
  bool IsReadyForServing() const { return readForServing; }

 private:
  bool firstEnabled_ = false;
};

}  // namespace game
