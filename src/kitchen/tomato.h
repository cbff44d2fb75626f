#pragma once

#include <span>

#include "kitchen/cutting_object.h"
#include "platform/scene/object.h"

namespace game {

// The tomato, whole or chopped (a template flag).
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

}  // namespace game
