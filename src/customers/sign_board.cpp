/*
 * Opens the restaurant on the player's tap, provided the hands are empty and the restaurant
 * agrees. A refused tap leaves the board as it was; an accepted one retires the board, raises the
 * opening flags and starts the customer flow.
 */
#include "customers/sign_board.h"

#include "core/game_controller.h"
#include "core/hud.h"
#include "customers/customer_manager.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"

namespace game {

void SignBoard::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, instance);
}

void SignBoard::OnHoverItem() { InteractableObjects::OnHoverItem(); }

void SignBoard::OnIntract() {
  if (PlayerController::instance && PlayerController::instance->playerState != PlayerState::EmptyHand) return;
  GameController* controller = GameController::instance.get();
  RestaurantManager* restaurant = ActiveRestaurant();
  // OpenRestaurant is both the request and the test, so it must come before any change to the
  // board.
  if (!restaurant || !restaurant->OpenRestaurant()) {
    if (Hud::instance) Hud::instance->DisplayInstructions("Completes Restaurant Tasks First");
    return;
  }
  // With its collider off, the board can no longer be hit, so the opening does not run twice.
  if (auto* collider = object()->GetComponent<platform::Collider>()) collider->SetEnabled(false);
  // The animator sits on the second child, hence the need for more than one.
  if (object()->childCount() > 1)
    if (auto* animator = object()->GetChild(1)->GetComponent<platform::Animator>()) animator->SetEnabled(true);
  isRestaurantOpen = true;
  // Fries can be ordered from the opening on; the kitchen's peeler waits for this.
  if (controller) controller->friesOrder = true;
  RestaurantOpen();
  if (Hud::instance) Hud::instance->EnableRecipePanelButton();
}

void SignBoard::RestaurantOpen() {
  // If no manager exists yet, the isRestaurantOpen flag set before this call lets
  // CustomerManager::Start begin the flow later.
  if (CustomerManager::instance) CustomerManager::instance->StartToPlaceOrder();
}

}  // namespace game
