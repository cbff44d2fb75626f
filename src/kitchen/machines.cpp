/*
 * Cuts queued items in one batch. A touch needs a placed knife and a non-empty queue; it then
 * starts CutItems, which sets the knife moving, waits, and calls OnCuttingObject on each item.
 */
#include "kitchen/machines.h"

#include <algorithm>
#include <vector>

#include "kitchen/cutting_object.h"
#include "kitchen/knife.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace game {

void Machines::Awake() {
  InteractableObjects::Awake();
  platform::ClaimSingleInstance(this, instance);
}

void Machines::AddToWorkList(platform::SceneObject* item) {
  if (item) requiredItems.emplace_back(item);
}

void Machines::RemoveFromWorkList(const platform::SceneObject* item) {
  // Only the first match is removed, so an item queued twice stays queued once.
  auto it = std::find_if(requiredItems.begin(), requiredItems.end(), [&](const auto& ref) { return ref.get() == item; });
  if (it != requiredItems.end()) requiredItems.erase(it);
}

void Machines::OnIntract() {
  if (!isKnifePlaced) {
    platform::log::Diag("Knife is not Placed");
    return;
  }
  if (requiredItems.empty()) return;
  // One cut at a time: a second touch would start the knife again on an empty board.
  if (cutting_) return;
  StartRoutine(CutItems());
}

platform::Routine Machines::CutItems() {
  cutting_ = true;
  co_await platform::NextFrame{};
  // The stroke runs as the knife's own routine and is not awaited, so the two-second wait below
  // runs alongside it.
  if (knife)
    if (auto* blade = knife->GetComponent<game::knife>()) blade->StartRoutine(blade->cuttingAnimation());
  co_await platform::Seconds{2.0f};
  // The loop walks a copy because OnCuttingObject may change requiredItems, which would invalidate
  // iterators into it.
  const std::vector<platform::ObjectRef<platform::SceneObject>> queued = requiredItems;
  for (const auto& ref : queued)
    if (ref)
      if (auto* item = ref->GetComponent<CuttingObject>()) item->OnCuttingObject();
  requiredItems.clear();
  knife.reset();
  isKnifePlaced = false;
  cutting_ = false;
}

}  // namespace game
