#pragma once

#include <optional>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/audio/audio_source.h"
#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"
#include "player/interactable_objects.h"
#include "player/placable_item.h"

namespace game {

// The base of the food items that the cutting board can cut.
class CuttingObject : public InteractableObjects {
 public:
  platform::TemplateRef cutableObject;  // the cut form
  // Cleared once the item, picked up, has released the board or stove slot left behind by the
  // item it replaced, so that it does so at most once.
  bool onCuttingBoard = true;

  virtual void OnCuttingObject() {}
};

// The routines every kitchen item shares.
namespace kitchen {

// An item is held (or gliding into the hands) or a tool is in the hands.
bool HandsBusy();
// All kitchen equipment stands on its slots.
bool KitchenComplete();
// The stove has been switched on.
bool StoveOn();
void ShowInstruction(std::string_view text);
// The player has the game's sound on.
bool SoundOn();
// A station's running sound (a sizzle): kept playing while `running` and the sound is on, quiet
// otherwise, so that turning the sound off and on again silences and resumes it.
void KeepLoopPlaying(platform::AudioSource* source, bool running);

Indicator* SlotOf(const platform::ObjectRef<platform::SceneObject>& slot);
// The item's slot at `index`, or none.
Indicator* ItemSlot(const InteractableObjects& item, int index);
void SetFirstSlot(InteractableObjects& item, platform::SceneObject* slot);

void SetColliderEnabled(platform::SceneObject* object, bool enabled);
void SetRendererEnabled(platform::SceneObject* object, bool enabled);
void SetAnimatorEnabled(platform::SceneObject* object, bool enabled);
void SetChildActive(platform::SceneObject* object, int index, bool active);

// A tool's working stroke where it lies (the knife on the board, the peeler on the potato): its
// sound, its collider off and its animator on for two seconds, then the slot it lies on freed and
// shown again. The sound is left playing for the caller to stop.
platform::Routine ToolStroke(InteractableObjects& tool, platform::AudioSource* sound);

// Makes the item the held item and brings it into the hands.
void TakeIntoHands(InteractableObjects& item);
// Releases a slot with nothing in it any more: freed, its renderer and collider back on, hidden.
void ReleaseSlot(Indicator* slot);
// Steps 2 to 5 of picking a kitchen item: release the slot it rests on (and slot 0 when its
// target is slot 1), then show its target slot.
void ReleaseAndShowTarget(InteractableObjects& item, bool reenableReleasedSlot);
// The whole pick: into the hands, then the steps above.
void StandardPick(InteractableObjects& item, bool reenableReleasedSlot);

// Replaces the item's slot list with `slots` and readies each free one.
void SetIndicatorList(InteractableObjects& item, std::span<const platform::ObjectRef<platform::SceneObject>> slots,
                      bool reenableRenderer);

// Takes one unit of a grocery off the shelf through its display `shelf`: the stock, equipment
// and (for the patty) stove checks, then a fresh item at the display's pose with the display's
// slot list, one unit used up. Returns the new item (not yet picked up), or none.
platform::SceneObject* TakeFromShelf(const InteractableObjects& shelf, int itemId, std::string_view missingEquipment,
                                     bool needsStove);

// What a touch on a shelf display does: takes one unit off the shelf (above) and picks it up at
// once. The fresh item, turned to `localEuler` if given, gets the display's slot list and is
// touched in its turn. Returns the fresh item, or none.
template <class Item>
platform::SceneObject* PickFromShelf(const Item& shelf, std::string_view missingEquipment, bool needsStove,
                                     std::optional<glm::vec3> localEuler = std::nullopt) {
  platform::SceneObject* fresh = TakeFromShelf(shelf, shelf.ItemId, missingEquipment, needsStove);
  if (!fresh) return nullptr;
  if (localEuler) fresh->SetLocalEulerAngles(*localEuler);
  if (auto* item = fresh->GetComponent<Item>()) {
    item->SetIndicator(shelf.indicator);
    item->OnIntract();
  }
  return fresh;
}

// Replaces a queued item by its cut form at a fixed pose next to the board, and takes it off the
// cutting machine's work list unless `leaveWorkList`. Returns the cut form.
platform::SceneObject* CutInto(CuttingObject& item, const glm::vec3& position, const glm::vec3& euler, float scale,
                               bool leaveWorkList);

// The kitchen's slots take only the item whose target they are (the slot it was shown when it was
// picked up); laying the item on one starts the station's effect.
// The held item, if this slot is its target; none otherwise (nothing held, or another kind).
InteractableObjects* HeldFor(const Indicator& slot);
// Puts the held item down on its target. An item that the slot has just used up (destroyed)
// never finishes its glide, so the hands are opened again here.
void LayDown(InteractableObjects& item);
// The slot frees itself at once: it never stays occupied.
void FreeSlot(Indicator& slot);

}  // namespace kitchen
}  // namespace game
