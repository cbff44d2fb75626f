#include "renovation/restaurant_paint.h"

#include "platform/log/log.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "ui/ui_controller.h"

namespace game {

void RestaurantPaint::OnUpdateObject(const ItemData& _itemData) {
  currentObject = _itemData.itemPrefab;
  AssignObject();
}

void RestaurantPaint::AssignObject() {
  if (UIController::instance) UIController::instance->HideActionHandBtn();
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

}  // namespace game
