#pragma once

#include <vector>

#include "platform/scene/object.h"
#include "platform/scene/routine.h"
#include "player/interactable_objects.h"

namespace game {

// The cutting machine on the cutting board: with the knife on its slot, a touch cuts every
// queued item two seconds later.
class Machines : public InteractableObjects {
 public:
  static inline platform::ObjectRef<Machines> instance;

  std::vector<platform::ObjectRef<platform::SceneObject>> requiredItems;  // the work list
  platform::ObjectRef<platform::SceneObject> knife;
  bool isKnifePlaced = false;

  void Awake() override;
  void OnIntract() override;

  void AddToWorkList(platform::SceneObject* item);
  void RemoveFromWorkList(const platform::SceneObject* item);
  bool isCutting() const { return cutting_; }

 private:
  platform::Routine CutItems();
  bool cutting_ = false;
};

}  // namespace game
