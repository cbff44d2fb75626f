#include "renovation/trash_object.h"

#include "core/game_controller.h"
#include "core/sound_controller.h"
#include "platform/log/log.h"
#include "platform/paint/paintable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/player_controller.h"
#include "player/player_intraction.h"
#include "player/player_inventory.h"
#include "renovation/restaurant_manager.h"

namespace game {
namespace {

// Without a player controller the hand counts as empty.
PlayerState HandState() {
  return PlayerController::instance ? PlayerController::instance->playerState : PlayerState::EmptyHand;
}

void WearToolInHand() {
  // A worn-out tool keeps working; the wear is only counted.
  if (PlayerInventory::instance) PlayerInventory::instance->OnUseTool();
}

void SetCollidersEnabled(platform::SceneObject* o, bool enabled) {
  for (platform::Collider* collider : o->GetComponents<platform::Collider>()) collider->SetEnabled(enabled);
}

}  // namespace

// ------------------------------------------------------------------------------------ trash

void TrashObject::Start() {
  RestaurantManager* restaurant = ActiveRestaurant();
  if (!restaurant) {
    platform::log::Warn(object()->name() + ": no active restaurant to register the trash with");
    return;
  }
  // The restaurant's answer decides whether this piece is shown. With no active restaurant the
  // piece stays as it was.
  object()->SetActive(restaurant->OnTrashInitialized());
}

void TrashObject::OnIntract() {
  if (!isPickableItem) return;
  GameController* controller = GameController::instance.get();
  const PlayerState hand = HandState();

  if (hand == PlayerState::Dustbin) {
    platform::SceneObject* self = object();
    const glm::vec3 where = self->position();
    // Into the bin: it leaves the trash container for good.
    if (platform::SceneObject* bin = controller ? controller->trashPickingPosition.get() : nullptr) {
      self->SetParent(bin, true);
      self->SetPosition(bin->position());
      self->SetLocalScale(bin->localScale());
    } else {
      platform::log::Warn(self->name() + ": no trash bin point (GameController.trashPickingPosition); it is removed where it lies");
    }
    if (PlayerIntraction::instance) PlayerIntraction::instance->CurrentInteractableObject();
    WearToolInHand();
    if (RestaurantManager* restaurant = ActiveRestaurant()) restaurant->OnRemoveTrash();
    SetCollidersEnabled(self, false);
    // It rests in the bin until it goes, rather than falling through the floor.
    if (auto* body = self->GetComponent<platform::RigidBody>()) body->isKinematic = true;
    Invoke("DisableItem", kHideDelaySeconds);
    if (PlayerController::instance) PlayerController::instance->PointerUp();
    if (pickObjectSound && SoundController::instance) SoundController::instance->OnInteractWithObjects(pickObjectSound);
    // It does not just vanish: a puff where it lay, and the bag's sound.
    if (bagEffect)
      if (platform::SceneObject* puff = world().Instantiate(bagEffect.get())) {
        puff->SetPosition(where);  // the effect's own turn (a puff points up)
        platform::Destroy(puff, kPuffSeconds);
      }
    if (bagSound && SoundController::instance) SoundController::instance->OnInteractWithObjects(bagSound);
    return;
  }

  if (hand == PlayerState::EmptyHand && controller && !controller->GetCurrentPickedItem()) {
    if (controller->IsAlreadyPickedItem()) return;
    controller->UpdateCurrentPickedItem(object());
    SetObjectToCam();
  }
}

void TrashObject::DisableItem() { object()->SetActive(false); }

// ----------------------------------------------------------------------------------- stains

void Stains::Start() {
  channelCounter = object()->GetComponent<platform::ChannelCounter>();
  RestaurantManager* restaurant = ActiveRestaurant();
  if (!restaurant) {
    platform::log::Warn(object()->name() + ": no active restaurant to register the stain with");
    return;
  }
  object()->SetActive(restaurant->OnStainInitialized());
  if (channelCounter) counters.push_back(channelCounter);
}

void Stains::OnParticleCollision(platform::SceneObject* /*emitter*/) {
  // Spray hits arrive in numbers, but only the first gets past this check; otherwise each would
  // start another CleanBlood routine and count more tool wear.
  if (isBloodStartCleaning) return;
  isBloodStartCleaning = true;
  // From now on the spray paints the stain's mask; its own collider makes way, so that the spray
  // reaches the wall behind it and paints around every hit.
  platform::SceneObject* self = object();
  if (auto* mesh = self->GetComponent<platform::PaintableMesh>()) mesh->SetEnabled(true);
  if (auto* texture = self->GetComponent<platform::PaintableTexture>()) texture->SetEnabled(true);
  if (channelCounter) channelCounter->SetEnabled(true);
  SetCollidersEnabled(self, false);
  StartRoutine(CleanBlood());
}

// Gives the cleaned share of the mask, or nothing when there is no counter or its total is not yet
// positive. That avoids a division by zero and keeps an unmeasured stain from passing as clean.
// With 30 of 100 counted, the share is 0.3, or 0.7 when inverse is set.
std::optional<float> Stains::Cleanliness() {
  platform::ChannelCounter* counter = channelCounter.get();
  if (!counter) return std::nullopt;
  const int total = counter->Total();
  if (total <= 0) return std::nullopt;
  const float share = static_cast<float>(counter->CountA()) / static_cast<float>(total);
  return inverse ? 1.0f - share : share;
}

platform::Routine Stains::CleanBlood() {
  // Placed before the loop, so a stain costs one use of the tool however long it takes to clean.
  WearToolInHand();
  for (;;) {
    const std::optional<float> clean = Cleanliness();
    if (clean && *clean > counterRatio) {
      // The removal is reported before the stain is hidden, because hiding it ends the routine.
      if (RestaurantManager* restaurant = ActiveRestaurant()) restaurant->OnRemoveStain();
      // Hiding the stain ends this routine.
      object()->SetActive(false);
      co_return;
    }
    // Waits three times the current frame time, about 0.06 seconds at 50 frames a second, so the
    // mask is checked every few frames and not on each one.
    co_await platform::Seconds{3.0f * world().deltaTime()};
  }
}

}  // namespace game
