#include "customers/deliverd_tray.h"

#include <vector>

#include "ads/ads_mediation_manager.h"
#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/hud.h"
#include "core/sound_controller.h"
#include "customers/customer.h"
#include "kitchen/tray.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/selectable.h"
#include "player/player_intraction.h"

namespace game {
namespace {

// "1_0" for a burger then fries; empty for no dish.
std::string IdsText(const std::vector<int>& ids) {
  std::string text;
  for (std::size_t i = 0; i < ids.size(); ++i) text += (i ? "_" : "") + std::to_string(ids[i]);
  return text;
}

}  // namespace

void DeliverdTray::OnHoverItem(const std::string& /*name*/) {
  if (Hud::instance) Hud::instance->DisplayHoverObjectName("Deliverd Order", true);
}

void DeliverdTray::OnIntract() {
  Customer* served = customer.get();
  if (!served || served->status != CustomerStatus::waitForOrder) return;
  if (placeObjectSound && SoundController::instance) SoundController::instance->OnPlayInteractionSound(placeObjectSound);

  object()->SetActive(false);
  GameController* controller = GameController::instance.get();
  platform::SceneObject* held = controller ? controller->GetCurrentPickedItem() : nullptr;
  Tray* heldTray = held ? held->GetComponent<Tray>() : nullptr;
  if (!heldTray) return;
  // The customer empties the list of a right order; the event names what was on the tray.
  const std::string ids = IdsText(heldTray->deliverdOrderID);
  if (!served->OnDeliverOrder(&heldTray->deliverdOrderID)) return;
  GameManager::CallAnalyticsEvent("Deliverd_OrderID_" + ids);

  served->tray = held;
  platform::SceneObject* carry = served->trayPlacingPoint ? served->trayPlacingPoint.get() : served->object();
  held->SetParent(carry, false);
  held->SetLocalPosition(glm::vec3(0.0f));
  held->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  held->SetLocalScale(glm::vec3(1.0f));
  // A glide into the hands still running would pull the tray back towards them.
  heldTray->itemCondition = ItemState::ready;
  if (!heldTray->indicator.empty() && heldTray->indicator[0]) heldTray->indicator[0]->SetActive(false);

  if (controller) {
    controller->currentPickedItem.reset();
    // The hands are empty now: without this the store and the trash bin would still answer
    // as if the tray were held.
    controller->CanPickItem(true);
  }
  if (PlayerIntraction* ray = PlayerIntraction::instance.get()) {
    ray->currentPickedItem.reset();
    ray->currentInteractingObj.reset();
  }
  // Picking the tray up put the tool panel's button away; empty hands bring it back.
  Hud* ui = Hud::instance.get();
  if (ui) ui->ShowPlayerInventoryBtn(true);
  if (AdsMediationManager::instance) AdsMediationManager::instance->ShowInterstitial();
}

}  // namespace game
