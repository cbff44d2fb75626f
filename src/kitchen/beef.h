#pragma once

#include <span>

#include "kitchen/cutting_object.h"
#include "platform/scene/object.h"

namespace game {

// The patty, raw or cooked (a template flag).
class Beef : public CuttingObject {
 public:
  bool isCookedbeef = false;  // template flag
  int ItemId = 5;
  bool isShelfItem = false;  // authored

  void OnEnable() override;
  void OnIntract() override;
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);
  void ResetUnCookedBeefIndicator();

 private:
  bool firstEnabled_ = false;
};

}  // namespace game
