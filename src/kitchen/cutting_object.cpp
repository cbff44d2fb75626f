/*
 * Holds the shared steps by which kitchen items and tools are picked up, laid down, cut and taken
 * off the shelf. A pick goes through StandardPick, which makes the item the held one, frees the
 * slot it rested on and enables its target slot; HeldFor later matches that target against a
 * touched slot, and LayDown puts the item there. What joins the two halves is the item's own
 * `indicator` list and `currentIndicator`, so both must be set before a pick. The game's single
 * instances are tested before use: without one, a check answers false or a step is skipped.
 */
#include "kitchen/cutting_object.h"

#include <string>

#include "core/catalogue.h"
#include "core/game_controller.h"
#include "core/hud.h"
#include "core/kitchen_inventory.h"
#include "core/sound_controller.h"
#include "kitchen/machines.h"
#include "kitchen/stove.h"
#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "platform/scene/world.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"
#include "store/grocery_shelf.h"

namespace game::kitchen {

bool HandsBusy() {
  const GameController* controller = GameController::instance.get();
  // Only an item in the hands (held, or still gliding in) counts: one laid down or thrown no
  // longer keeps the hands from taking the next.
  if (controller && controller->GetCurrentPickedItem()) return true;
  // The player's state is asked second, for what the controller does not list as a picked item.
  // With neither object in the scene the hands count as free.
  const PlayerController* player = PlayerController::instance.get();
  return player && player->playerState != PlayerState::EmptyHand;
}

bool KitchenComplete() {
  const RestaurantManager* restaurant = ActiveRestaurant();
  return restaurant && restaurant->restaurantData.allKitchenEquipmentsPlaced;
}

bool StoveOn() { return Stove::instance && Stove::instance->stoveState == StoveState::StoveON; }

void ShowInstruction(std::string_view text) {
  if (Hud* ui = Hud::instance.get()) ui->DisplayInstructions(std::string(text));
}

Indicator* SlotOf(const platform::ObjectRef<platform::SceneObject>& slot) {
  return slot ? slot->GetComponent<Indicator>() : nullptr;
}

Indicator* ItemSlot(const InteractableObjects& item, int index) {
  // The size is cast to int so that the comparison stays signed. With two slots, 0 and 1 pass
  // while -1 and 2 give nullptr, so callers may pass an item's currentIndicator unchecked.
  if (index < 0 || index >= static_cast<int>(item.indicator.size())) return nullptr;
  return SlotOf(item.indicator[static_cast<std::size_t>(index)]);
}

void SetFirstSlot(InteractableObjects& item, platform::SceneObject* slot) {
  // An empty list is grown to one entry so that index 0 exists. A longer list keeps its other
  // entries; only the first is replaced.
  if (item.indicator.empty()) item.indicator.resize(1);
  item.indicator[0] = slot;
}

void SetColliderEnabled(platform::SceneObject* object, bool enabled) {
  if (!object) return;
  if (auto* collider = object->GetComponent<platform::Collider>()) collider->SetEnabled(enabled);
}

void SetRendererEnabled(platform::SceneObject* object, bool enabled) {
  if (!object) return;
  if (auto* renderer = object->GetComponent<platform::MeshRenderer>()) renderer->SetEnabled(enabled);
}

void SetAnimatorEnabled(platform::SceneObject* object, bool enabled) {
  if (!object) return;
  if (auto* animator = object->GetComponent<platform::Animator>()) animator->SetEnabled(enabled);
}

bool SoundOn() { return SoundController::instance && SoundController::instance->isMusicOn; }

void KeepLoopPlaying(platform::AudioSource* source, bool running) {
  if (!source || !source->isActiveAndEnabled()) return;
  const bool heard = running && SoundOn();
  // Play and Stop are called only when the source is not yet in the wanted state. A caller can
  // therefore run this every frame, as Fryer::Update does, without starting a loop that already
  // sounds over again.
  if (heard && !source->isPlaying())
    source->Play();
  else if (!heard && source->isPlaying())
    source->Stop();
}

platform::Routine ToolStroke(InteractableObjects& tool, platform::AudioSource* sound) {
  if (sound && SoundOn()) sound->Play();
  SetColliderEnabled(tool.object(), false);
  SetAnimatorEnabled(tool.object(), true);
  co_await platform::Seconds{2.0f};
  SetAnimatorEnabled(tool.object(), false);
  // The slot is looked up after the two seconds, so the value of currentIndicator at that moment
  // decides which slot is freed. The tool's own collider stays off at the end of the stroke; only
  // the slot's is switched back on.
  if (Indicator* slot = ItemSlot(tool, tool.currentIndicator)) {
    slot->ResetIndicator(tool.object());
    SetColliderEnabled(slot->object(), true);
    SetRendererEnabled(slot->object(), true);
  }
}

void SetChildActive(platform::SceneObject* object, int index, bool active) {
  if (!object) return;
  if (platform::SceneObject* child = object->GetChild(index)) child->SetActive(active);
}

void TakeIntoHands(InteractableObjects& item) {
  if (GameController* controller = GameController::instance.get()) controller->UpdateCurrentPickedItem(item.object());
  item.SetObjectToCam();
}

void ReleaseSlot(Indicator* slot) {
  if (!slot) return;
  slot->ResetIndicator(nullptr);
  // Renderer and collider are switched on although the slot is hidden right after, so that
  // activating the object again is enough to make it visible and touchable.
  SetRendererEnabled(slot->object(), true);
  SetColliderEnabled(slot->object(), true);
  slot->object()->SetActive(false);
}

void ReleaseAndShowTarget(InteractableObjects& item, bool reenableReleasedSlot) {
  if (item.indicator.empty()) return;
  platform::SceneObject* self = item.object();
  // Only an item that rests on a slot has one to release. The flag is cleared first, so a second
  // pick without a placement in between does not release the slot again.
  if (item.isPlacedRight) {
    item.isPlacedRight = false;
    if (Indicator* slot = ItemSlot(item, item.currentIndicator)) {
      slot->ResetIndicator(self);
      if (reenableReleasedSlot) {
        SetRendererEnabled(slot->object(), true);
        SetColliderEnabled(slot->object(), true);
      }
    }
  }
  // An item heading for slot 1 may have left its mark on slot 0, so that one is reset too, whether
  // or not the item was resting. With currentIndicator at 0 or 2 this step is skipped.
  if (item.currentIndicator == 1)
    if (Indicator* first = ItemSlot(item, 0)) first->ResetIndicator(self);
  // The index is read again after the releases instead of being kept from above, so the slot
  // enabled is the one that currentIndicator names now. HeldFor will accept the item on that slot
  // alone.
  if (Indicator* target = ItemSlot(item, item.currentIndicator)) target->EnableIndicator();
}

void StandardPick(InteractableObjects& item, bool reenableReleasedSlot) {
  TakeIntoHands(item);
  ReleaseAndShowTarget(item, reenableReleasedSlot);
}

void SetIndicatorList(InteractableObjects& item, std::span<const platform::ObjectRef<platform::SceneObject>> slots,
                      bool reenableRenderer) {
  // References without an Indicator stay in the list, which keeps each position equal to its
  // position in `slots`. The span must not be a view of this item's own list, since that list is
  // overwritten here.
  item.indicator.assign(slots.begin(), slots.end());
  for (const auto& ref : item.indicator) {
    Indicator* slot = SlotOf(ref);
    // A slot in use keeps its placed item, collider and renderer as they are, although it still
    // joins the list.
    if (!slot || slot->isOccupied) continue;
    SetColliderEnabled(slot->object(), true);
    if (reenableRenderer) SetRendererEnabled(slot->object(), true);
    slot->isOccupied = false;
    slot->placedItem.reset();
  }
}

platform::SceneObject* TakeFromShelf(const InteractableObjects& shelf, int itemId, std::string_view missingEquipment,
                                     bool needsStove) {
  RestaurantManager* restaurant = ActiveRestaurant();
  if (!restaurant) return nullptr;
  const auto& props = restaurant->restaurantData.restaurantProps;
  // The checks run in a fixed order and the first that fails gives the only answer: a patty that
  // is out of stock while the stove is off opens the store and shows no stove message. Stock is
  // judged by the presence of the id as a key, not by a count, and missing props are treated like
  // an empty stock.
  if (!props || !props->groceryItems.ContainsKey(itemId)) {
    if (Hud* ui = Hud::instance.get()) {
      ui->StoreCategorySelected(CategoryName::Grocery);
      ui->ShowRestaurantStorePanel();
    }
    return nullptr;
  }
  if (!restaurant->restaurantData.allKitchenEquipmentsPlaced) {
    ShowInstruction(missingEquipment);
    return nullptr;
  }
  if (needsStove && !StoveOn()) {
    ShowInstruction("Make Sure Stove On");
    return nullptr;
  }
  // Reached only when all checks have passed, so a refused touch uses up no stock.
  return TakeGroceryFromShelf(itemId, *shelf.object());
}

platform::SceneObject* CutInto(CuttingObject& item, const glm::vec3& position, const glm::vec3& euler, float scale,
                               bool leaveWorkList) {
  platform::SceneObject* cut = nullptr;
  if (item.cutableObject) {
    cut = item.world().Instantiate(item.cutableObject.get());
  } else {
    // A missing template is only logged. The item is still taken off the list and destroyed below,
    // and the result is null, so callers have to test it.
    platform::log::Warn(item.object()->name() + ": no cut form (CuttingObject.cutableObject)");
  }
  if (cut) {
    cut->SetPosition(position);
    cut->SetEulerAngles(euler);
    cut->SetLocalScale(glm::vec3(scale));
  }
  // The work list is updated before the item is destroyed, while its object can still be used to
  // find the entry.
  if (!leaveWorkList && Machines::instance) Machines::instance->RemoveFromWorkList(item.object());
  platform::Destroy(item.object());
  return cut;
}

InteractableObjects* HeldFor(const Indicator& slot) {
  const GameController* controller = GameController::instance.get();
  platform::SceneObject* held = controller ? controller->GetCurrentPickedItem() : nullptr;
  auto* item = held ? held->GetComponent<InteractableObjects>() : nullptr;
  if (!item) return nullptr;
  const int target = item->currentIndicator;
  if (target < 0 || target >= static_cast<int>(item->indicator.size())) return nullptr;
  // Slots are compared by object identity at the target index only. For an item with slots A and B
  // and currentIndicator 1, a touch on B returns the item and a touch on A returns nullptr.
  return item->indicator[static_cast<std::size_t>(target)].get() == slot.object() ? item : nullptr;
}

void LayDown(InteractableObjects& item) {
  item.PlaceItem();
  // Destruction is pending rather than finished at this point, so the object can still be asked
  // about it after PlaceItem.
  if (item.object()->destroyPending())
    if (GameController* controller = GameController::instance.get()) controller->CanPickItem(true);
}

// Changes the bookkeeping alone. Unlike ReleaseSlot, it leaves the renderer, the collider and the
// active state untouched.
void FreeSlot(Indicator& slot) {
  slot.isOccupied = false;
  slot.placedItem.reset();
}

}  // namespace game::kitchen
