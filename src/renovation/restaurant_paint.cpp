#include "renovation/restaurant_paint.h"

#include "core/game_controller.h"
#include "core/hud.h"
#include "platform/log/log.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"

namespace game {

void RestaurantPaint::OnUpdateObject(const ItemData& _itemData) {
  currentObject = _itemData.itemPrefab;
  AssignObject();
}

void RestaurantPaint::AssignObject() {
  if (Hud::instance) Hud::instance->HideActionHandBtn();
  isPaintApplied = true;
  const platform::MeshRenderer* finish =
      currentObject ? currentObject.get()->GetComponent<platform::MeshRenderer>() : nullptr;
  auto* renderer = object()->GetComponent<platform::MeshRenderer>();
  if (!finish || !renderer) {
    platform::log::Diag(object()->name() + ": no renderer to take the finish " + currentObject.name);
    return;
  }
  const platform::MaterialRef material = finish->sharedMaterial();
  renderer->SetMaterial(0, material);
  renderer->SetMaterial(meshMaterialIndex, material);
}

namespace {

PlayerState HandState() {
  return PlayerController::instance ? PlayerController::instance->playerState : PlayerState::EmptyHand;
}

}  // namespace

void RestaurantPaint::OnHoverItem(const std::string& name) {
  InteractableObjects::OnHoverItem(name);
  if (HandState() == tool()) return;
  // Another tool in hand: the name shows, but there is nothing to do here unless an item is held.
  const bool holding = GameController::instance && GameController::instance->GetCurrentPickedItem();
  if (!holding && Hud::instance) Hud::instance->HideActionHandBtn();
}

void RestaurantPaint::OnIntract() {
  if (HandState() != tool()) return;
  // The finish chosen in the store for this kind of surface. Anything else (nothing chosen yet, or
  // a finish of another kind of surface still in hand after a tool switch) would put a finish the
  // catalogue files under another kind into this surface's saved list, so it is refused.
  const std::optional<ItemData> item = PlayerController::instance->currentItemData;
  if (!item || item->mainCatID != CategoryName::RestaurantPaint || item->subCatID != subCatId) {
    platform::log::Diag(object()->name() + ": no finish for this surface chosen in the store");
    return;
  }
  RestaurantManager* restaurant =
      ActiveRestaurant();
  if (!isPaintApplied && restaurant) CountFinish(*restaurant);
  OnUpdateObject(*item);
  if (restaurant) RecordFinish(*restaurant, item->itemID);
}

void WallsPaint::CountFinish(RestaurantManager& restaurant) const { restaurant.AddInPaintWallsCounter(); }
void WallsPaint::RecordFinish(RestaurantManager& restaurant, int itemId) const {
  restaurant.UpdateWallTexture(objectId, itemId);
}
void FloorPaint::CountFinish(RestaurantManager& restaurant) const { restaurant.AddInPaintFloorsCounter(); }
void FloorPaint::RecordFinish(RestaurantManager& restaurant, int itemId) const {
  restaurant.UpdateFloorTexture(objectId, itemId);
}
void CeilPaint::CountFinish(RestaurantManager& restaurant) const { restaurant.AddInPaintCeilsCounter(); }
void CeilPaint::RecordFinish(RestaurantManager& restaurant, int itemId) const {
  restaurant.UpdateCeilingTexture(objectId, itemId);
}

}  // namespace game
