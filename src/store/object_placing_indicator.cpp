/*
 * Turns the item in the player's hands into a piece standing on a slot, for furniture and for
 * kitchen equipment. Both OnIntract handlers fetch the item with TakeHeldItem, pass it to their
 * own OnOccupyIndicator and end with FinishPlacement; with empty hands they stop after the
 * inventory button. OnOccupyIndicator counts the item in the active restaurant, poses it, stores
 * it in the entry at objectId, frees the hands and then reports it with OnPlaceItem.
 */
#include "store/object_placing_indicator.h"

#include <algorithm>

#include "core/dining_tables.h"
#include "core/game_controller.h"
#include "core/hud.h"
#include "core/sound_controller.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/selectable.h"
#include "player/furniture.h"
#include "player/player_intraction.h"
#include "renovation/purchased_item_data.h"
#include "renovation/restaurant_manager.h"

namespace game {
namespace {

void SetCollider(platform::SceneObject* object, bool enabled) {
  if (!object) return;
  if (auto* collider = object->GetComponent<platform::Collider>()) collider->SetEnabled(enabled);
}

void HoverPlaceHere(InteractableObjects& slot) {
  // The call is qualified so that it runs the base version. A virtual call would come back to the
  // slot's own OnHoverItem, which calls this helper, and never end.
  slot.InteractableObjects::OnHoverItem();
  if (Hud* ui = Hud::instance.get()) {
    ui->ShowActionHandBtn(0);
    ui->TempActionBtnTxt("Place Here");
  }
}

// Steps 1 to 4 of taking the held item: the action button's side of a placement.
platform::SceneObject* TakeHeldItem(Indicator& slot) {
  Hud* ui = Hud::instance.get();
  if (ui) ui->ShowPlayerInventoryBtn(true);
  platform::SceneObject* held = GameController::instance ? GameController::instance->GetCurrentPickedItem() : nullptr;
  if (!held) return nullptr;
  auto* item = held->GetComponent<InteractableObjects>();
  if (item && item->placeObjectSound && SoundController::instance)
    SoundController::instance->OnInteractWithObjects(item->placeObjectSound);
  if (item) item->isPickableItem = false;
  (void)slot;
  return held;
}

void FinishPlacement(Indicator& slot) {
  // This is the slot's own collider, not the item's: a filled slot stops being a target.
  SetCollider(slot.object(), false);
  if (Hud* ui = Hud::instance.get()) ui->MakeInteractablePlayerInventoryBtn(true);
}

// Puts the item on the slot for good: under the slot's parent, at the slot's pose, at rest.
void PoseOnSlot(platform::SceneObject* item, const platform::SceneObject* slot) {
  // The parent comes first: the slot's local rotation and scale mean the same for the item only
  // once both hang under one parent.
  item->SetParent(slot->parent(), false);
  item->SetPosition(slot->position());
  item->SetLocalRotation(slot->localRotation());
  item->SetLocalScale(slot->localScale());
  if (auto* body = item->GetComponent<platform::RigidBody>()) body->isKinematic = true;
  // A glide still running from the pick-up would carry it back toward the hands.
  if (auto* interactable = item->GetComponent<InteractableObjects>()) interactable->itemCondition = ItemState::ready;
}

}  // namespace

// --- Furniture ---------------------------------------------------------------------------------

void ObjectPlacingIndicator::OnHoverItem() { HoverPlaceHere(*this); }

void ObjectPlacingIndicator::OnIntract() {
  platform::SceneObject* held = TakeHeldItem(*this);
  if (!held) return;
  OnOccupyIndicator(held);
  FinishPlacement(*this);
}

void ObjectPlacingIndicator::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  if (!_placedItem) return;
  // Read before anything changes: the record that travels with the item.
  const ItemData* data = ItemDataForPlacement(_placedItem);
  // A copy, so the later steps do not depend on the record behind the pointer. Without a record
  // the piece is still posed and released, but neither counted nor reported.
  const std::optional<ItemData> item = data ? std::optional<ItemData>(*data) : std::nullopt;
  Indicator::OnOccupyIndicator(_placedItem);
  RestaurantManager* restaurant = ActiveRestaurant();
  // With 5 entries in placableItems, objectId 0 to 4 finds one; -1 or 5 gives null, and the piece
  // then counts as no decoration.
  ResturantPlacableItems* slot =
      restaurant && objectId >= 0 && objectId < static_cast<int>(restaurant->restaurantData.placableItems.size())
          ? &restaurant->restaurantData.placableItems[static_cast<std::size_t>(objectId)]
          : nullptr;
  // A decoration counts toward no task and seats nobody.
  const bool decoration = slot && slot->holdsDecoration();
  if (restaurant && item && !decoration) restaurant->AddPlacedItemCount(*item);
  PoseOnSlot(_placedItem, object());
  if (slot) slot->placeObjectRef = _placedItem;
  // The test asks just that the piece is no decoration. The search keeps a piece that is already
  // listed from being offered twice.
  if (DiningTables* customers = DiningTables::instance.get(); customers && !decoration) {
    auto& tables = customers->availableTables;
    const bool listed = std::any_of(tables.begin(), tables.end(), [&](const auto& t) { return t.get() == _placedItem; });
    if (!listed) tables.emplace_back(_placedItem);
  }
  // By now the slot's entry already points at the piece, so OnPlaceItem below runs with the
  // placement recorded and the hands released.
  ReleaseHands();
  if (restaurant && item) restaurant->OnPlaceItem(objectId, *item);
  if (decoration)
    RestaurantManager::StandDecoration(_placedItem);
  else
    SetCollider(_placedItem, false);
}

void Furniture_Indicator::Start() { object()->SetActive(false); }

// --- Kitchen equipment -----------------------------------------------------------------------

void KitchenEquipmentPlacing::OnHoverItem() { HoverPlaceHere(*this); }

void KitchenEquipmentPlacing::OnIntract() {
  platform::SceneObject* held = TakeHeldItem(*this);
  if (!held) return;
  // Equipment stays targetable once it stands in its slot.
  SetCollider(held, true);
  OnOccupyIndicator(held);
  FinishPlacement(*this);
}

void KitchenEquipmentPlacing::OnOccupyIndicator(platform::SceneObject* _placedItem) {
  if (!_placedItem) return;
  const ItemData* data = ItemDataForPlacement(_placedItem);
  const std::optional<ItemData> item = data ? std::optional<ItemData>(*data) : std::nullopt;
  Indicator::OnOccupyIndicator(_placedItem);
  // Reaches direct children and nothing deeper. The item's own collider is switched on in
  // OnIntract, so a direct call to this method leaves that one as it was.
  for (int c = 0; c < _placedItem->childCount(); ++c) SetCollider(_placedItem->GetChild(c), true);
  RestaurantManager* restaurant = ActiveRestaurant();
  if (restaurant && item) restaurant->AddPlacedItemCount(*item);
  PoseOnSlot(_placedItem, object());
  if (restaurant && objectId >= 0 &&
      objectId < static_cast<int>(restaurant->restaurantData.placableKitchenEquipments.size()))
    restaurant->restaurantData.placableKitchenEquipments[static_cast<std::size_t>(objectId)].placeObjectRef = _placedItem;
  ReleaseHands();
  if (restaurant && item) {
    restaurant->OnPlaceItem(objectId, *item);
    // Comes after the entry and OnPlaceItem are done, so the piece just placed is included when
    // completeness is judged.
    restaurant->AllKitchenEquipmentPlaced();
  }
}

void KitchenEquipmentIndicator::Start() { object()->SetActive(false); }

}  // namespace game
