#pragma once

#include <span>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "kitchen/cutting_object.h"
#include "platform/scene/object.h"

namespace game {

// The bun in its three forms: whole, cut into halves, warm halves.
class Burger : public CuttingObject {
 public:
  bool isBurgerBunWarm = false;
  int ItemId = 1;
  bool isShelfItem = false;  // authored
  bool placeOnStove = false;
  bool isBurgerIntoPieces = false;  // template flag
  glm::vec3 warmBrugerPosition{0.0f};
  glm::quat warmBurgerRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void OnEnable() override;
  void OnIntract() override;
  void OnCuttingObject() override;
  void SetIndicator(std::span<const platform::ObjectRef<platform::SceneObject>> slots);
  void ResetIndicatorCuttingBoard();
  void ResetStoveIndicator();
  void ResetPosition();

 private:
  bool firstEnabled_ = false;
};

}  // namespace game
