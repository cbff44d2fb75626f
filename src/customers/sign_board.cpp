#include "customers/sign_board.h"

#include "core/dishes.h"
#include "core/game_controller.h"
#include "core/hud.h"
#include "customers/career_day.h"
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

namespace {

CareerDay* Career() {
  CareerDay* day = CareerDay::instance.get();
  return day && day->isActive() ? day : nullptr;
}

}  // namespace

void SignBoard::OnHoverItem() {
  CareerDay* career = Career();
  if (!career || !Hud::instance) {
    InteractableObjects::OnHoverItem();
    return;
  }
  // In Career the board opens and closes each day; its label says which the tap does.
  const char* label = "Sign Board: Open For The Day";
  if (career->phase() == CareerDay::Phase::Open) label = "Sign Board: Close For The Day";
  if (career->phase() == CareerDay::Phase::Closing) label = "Sign Board: Closing";
  Hud::instance->DisplayHoverObjectName(label, true);
  Hud::instance->ShowActionHandBtn(0);
}

void SignBoard::OnIntract() {
  if (PlayerController::instance && PlayerController::instance->playerState != PlayerState::EmptyHand) return;
  GameController* controller = GameController::instance.get();
  CareerDay* career = Career();
  if (career && isRestaurantOpen) {
    // A later tap of a Career day: with nothing in the hands, it closes an open day or opens the
    // next one.
    if (controller && controller->GetCurrentPickedItem()) return;
    career->OnSignBoardTapped(true);
    return;
  }
  RestaurantManager* restaurant = ActiveRestaurant();
  if (!restaurant || !restaurant->OpenRestaurant()) {
    if (Hud::instance) Hud::instance->DisplayInstructions("Completes Restaurant Tasks First");
    return;
  }
  // In Career the board stays tappable: it closes the day.
  if (!career)
    if (auto* collider = object()->GetComponent<platform::Collider>()) collider->SetEnabled(false);
  SetSignSwinging(true);
  isRestaurantOpen = true;
  // The dishes that can be started from the opening on (fries: the kitchen's peeler waits for this).
  if (controller)
    for (const DishInfo& dish : kDishes)
      if (dish.start == DishStart::AtOpening) controller->*dish.orderFlag = true;
  if (career)
    career->OnSignBoardTapped(true);
  else
    RestaurantOpen();
  if (Hud::instance) Hud::instance->EnableRecipePanelButton();
}

platform::Animator* SignBoard::SignAnimator() {
  if (object()->childCount() < 2) return nullptr;
  return object()->GetChild(1)->GetComponent<platform::Animator>();
}

void SignBoard::SetSignSwinging(bool swinging) {
  platform::Animator* animator = SignAnimator();
  if (!animator) return;
  if (!swinging) animator->Rebind();  // back to hanging straight before it stops
  animator->SetEnabled(swinging);
}

void SignBoard::RestaurantOpen() {
  // If no manager exists yet, the isRestaurantOpen flag set before this call lets
  // CustomerManager::Start begin the flow later.
  if (CustomerManager::instance) CustomerManager::instance->StartToPlaceOrder();
}

}  // namespace game
