#pragma once

#include <span>

#include "kitchen/cutting_object.h"
#include "platform/scene/object.h"

namespace game {

class Potato : public CuttingObject {
 public:
  int ItemId = 2;
  bool isShelfItem = false;  // authored
  bool potatoCutIntoFries = false;

  void OnIntract() override;
  void OnCuttingObject() override;
  // Queues the peeled potato for the cutting machine.
  void AdditemCuttingBoard();
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);
};

}  // namespace game
