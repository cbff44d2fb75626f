/*
 * Moves the serving tray between its home, the player's hands and its slots. OnEnable finds the
 * plate spots and the kitchen slot once; OnIntract checks that the kitchen is complete and the
 * hands are empty, then picks the tray up, frees the slot it stood on and shows its target slot.
 * ResetPosition clears up after a serving. KitchenInventory's tray reference is shared state: it
 * is cleared here when a placed tray is lifted, and KitchenTray reads it.
 */
#include "kitchen/tray.h"

#include "core/dishes.h"
#include "core/game_controller.h"
#include "core/hud.h"
#include "core/kitchen_inventory.h"
#include "kitchen/plate.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/placable_item.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"

namespace game {
namespace {

void SetColliderEnabled(platform::SceneObject* object, bool enabled) {
  if (auto* collider = object ? object->GetComponent<platform::Collider>() : nullptr) collider->SetEnabled(enabled);
}

bool KitchenComplete() {
  const RestaurantManager* restaurant = ActiveRestaurant();
  return restaurant && restaurant->restaurantData.allKitchenEquipmentsPlaced;
}

}  // namespace

void Tray::OnEnable() {
  InteractableObjects::OnEnable();
  if (firstEnabled_) return;
  firstEnabled_ = true;
  const auto spot = [&](ItemCategory category) -> platform::SceneObject* {
    const int child = FindDish(category)->trayPlateChild;
    // An index past the last child gives null, and the callers below then keep the field's current
    // value.
    return child < object()->childCount() ? object()->GetChild(child) : nullptr;
  };
  if (platform::SceneObject* s = spot(ItemCategory::burger)) burgerPlateIndicator = s;
  if (platform::SceneObject* s = spot(ItemCategory::fries)) friesPlateIndicator = s;
  if (KitchenInventory* kitchen = KitchenInventory::kitchenInventory.get()) {
    // Only entry 0 is overwritten with the kitchen's slot; further entries of a filled list stay.
    if (indicator.empty()) indicator.resize(1);
    indicator[0] = kitchen->trayIndicator;
  }
}

void Tray::OnIntract() {
  if (!KitchenComplete()) {
    if (Hud::instance) Hud::instance->DisplayInstructions("Place all the Kitchen Equipments");
    return;
  }
  GameController* controller = GameController::instance.get();
  if (!controller || controller->IsAlreadyPickedItem()) return;
  if (PlayerController::instance && PlayerController::instance->playerState != PlayerState::EmptyHand) return;
  if (!isPickableItem) return;

  controller->UpdateCurrentPickedItem(object());
  SetObjectToCam();

  if (indicator.empty()) return;
  const auto slotAt = [&](int index) -> platform::SceneObject* {
    // The index is checked before the cast, so a negative or too large currentIndicator gives no
    // slot.
    return index >= 0 && static_cast<std::size_t>(index) < indicator.size() ? indicator[static_cast<std::size_t>(index)].get()
                                                                             : nullptr;
  };
  if (isPlacedRight) {
    isPlacedRight = false;
    if (platform::SceneObject* slot = slotAt(currentIndicator)) {
      if (auto* marker = slot->GetComponent<Indicator>()) marker->ResetIndicator(object());
      if (auto* renderer = slot->GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(true);
      SetColliderEnabled(slot, true);
    }
    // Until a tray is recorded again, KitchenTray returns null.
    if (KitchenInventory::kitchenInventory) KitchenInventory::kitchenInventory->tray.reset();
  }
  // Slot 0 is freed as well when slot 1 is the target.
  if (currentIndicator == 1)
    if (platform::SceneObject* first = slotAt(0))
      if (auto* marker = first->GetComponent<Indicator>()) marker->ResetIndicator(object());
  if (platform::SceneObject* slot = slotAt(currentIndicator))
    if (auto* marker = slot->GetComponent<Indicator>()) marker->EnableIndicator();
}

void Tray::ResetPosition() {
  // Plates are reset while the list still refers to them; clearing it first would skip them.
  for (const auto& plate : servingPlates)
    if (Plate* served = plate ? plate->GetComponent<Plate>() : nullptr) served->ResetPlateAfterServing();
  servingPlates.clear();
  deliverdOrderID.clear();
  SetColliderEnabled(object(), true);
  readyForDeliverd = false;
  if (trayPosition) object()->SetPositionAndRotation(trayPosition->position(), trayPosition->rotation());
  object()->SetLocalScale(startScale);
  // The call goes by name, so renaming WaitFor2Sec means changing this string too.
  Invoke("WaitFor2Sec", kScaleSettleSeconds);
}

void Tray::WaitFor2Sec() { object()->SetLocalScale(startScale); }

Tray* KitchenTray() {
  const KitchenInventory* inventory = KitchenInventory::kitchenInventory.get();
  return inventory && inventory->tray ? inventory->tray->GetComponent<Tray>() : nullptr;
}

}  // namespace game
