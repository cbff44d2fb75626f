#pragma once

#include <vector>

#include "kitchen/cutting_object.h"
#include "platform/audio/audio_source.h"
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

class knife : public InteractableObjects {
 public:
  platform::ObjectRef<platform::SceneObject> Knife;  // home-pose marker
  platform::ObjectRef<platform::AudioSource> knifeCuttingSound;

  void OnEnable() override;
  void OnIntract() override;

  void ProcessingKnife();
  platform::Routine cuttingAnimation();
  void RemoveKnifeCuttingBoard();
  void ResetPosition();
  void CutingObjects();

 private:
  bool firstEnabled_ = false;
};

class Onion : public CuttingObject {
 public:
  int ItemId = 3;
  bool isShelfItem = false;             // authored
  bool onionChoopedIntoPieces = false;  // template flag

  void Start() override;
  void OnIntract() override;
  void OnCuttingObject() override;
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);
  void ResetIndicatorCuttingBoard();
};

class Tomato : public CuttingObject {
 public:
  int ItemId = 4;
  bool isShelfItem = false;     // authored
  bool tomatoChooped = false;   // template flag

  void Start() override;
  void OnIntract() override;
  void OnCuttingObject() override;
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);
  void ResetIndicatorCuttingBoard();
};

namespace kitchen {
// Replaces a queued item by its cut form at a fixed pose next to the board. Returns the cut form.
platform::SceneObject* CutInto(CuttingObject& item, const glm::vec3& position, const glm::vec3& euler, float scale,
                               bool leaveWorkList);
}  // namespace kitchen

}  // namespace game
