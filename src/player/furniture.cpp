/*
 * Lets the player pick a loose furniture item up again, provided the player's state is EmptyHand
 * and the game controller holds no other item.
 */
#include "player/furniture.h"

#include "core/game_controller.h"
#include "platform/log/log.h"
#include "player/player_controller.h"

namespace game {

void Furniture::OnIntract() {
  if (!isPickableItem) return;
  if (!PlayerController::instance || PlayerController::instance->GetPlayerState() != PlayerState::EmptyHand) return;
  GameController* controller = GameController::instance.get();
  if (!controller) return;
  if (controller->GetCurrentPickedItem()) {
    platform::log::Diag("Already Picked Item");
    return;
  }
  // Stays recorded until ThrowPickedObject or PlaceItem clears it.
  controller->UpdateCurrentPickedItem(object());
  SetObjectToCam();
}

}  // namespace game
