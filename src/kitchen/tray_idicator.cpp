#include "kitchen/tray_idicator.h"

#include "core/game_controller.h"
#include "core/kitchen_inventory.h"
#include "kitchen/tray.h"
#include "platform/scene/scene_object.h"

namespace game {

void TrayIdicator::Start() { object()->SetActive(false); }

void TrayIdicator::OnIntract() {
  platform::SceneObject* held = GameController::instance ? GameController::instance->GetCurrentPickedItem() : nullptr;
  // Only the tray is ever offered this slot (it shows while the tray is in hand).
  Tray* tray = held ? held->GetComponent<Tray>() : nullptr;
  if (!tray) return;
  OnOccupyIndicator(held);
  if (KitchenInventory::kitchenInventory) KitchenInventory::kitchenInventory->tray = held;
  tray->PlaceItem();
}

}  // namespace game
