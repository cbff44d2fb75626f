#pragma once

#include <vector>

#include "platform/scene/object.h"
#include "player/interactable_objects.h"

namespace game {

// The serving tray. It rests at its home in the kitchen (trayPosition); the player carries it to
// the kitchen's tray slot, where finished plates are put on its plate spots (one child per
// dish, DishInfo::trayPlateChild; the plates record their dish ids here), and then to
// the counter, where a waiting customer takes it. When the customer has eaten, the tray comes
// back home empty and its plates go back to the kitchen.
class Tray : public InteractableObjects {
 public:
  platform::ObjectRef<platform::SceneObject> burgerPlateIndicator;
  platform::ObjectRef<platform::SceneObject> friesPlateIndicator;
  // Dish ids (menu indices) of the plates on the tray, in the order they were put on.
  std::vector<int> deliverdOrderID;
  platform::ObjectRef<platform::SceneObject> trayPosition;  // authored: home
  bool readyForDeliverd = false;
  std::vector<platform::ObjectRef<platform::SceneObject>> servingPlates;

  static constexpr float kScaleSettleSeconds = 2.0f;

  void OnEnable() override;
  void OnIntract() override;
  // Back home after serving: plates reset, ids cleared, collider on again.
  void ResetPosition();
  // The scale once more, after the customer has let go of the tray (which rescales it).
  void WaitFor2Sec();

 private:
  bool firstEnabled_ = false;
};

// The serving tray the kitchen knows (KitchenInventory::tray), or null.
Tray* KitchenTray();

}  // namespace game
