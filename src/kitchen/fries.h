#pragma once

#include "kitchen/cutting_object.h"

namespace game {

// The cut fries, on their way from the board into the bowl.
class Fries : public CuttingObject {
 public:
  void OnEnable() override;
  void OnIntract() override;
  void ResetIndicatorCuttingBoard();

 private:
  bool firstEnabled_ = false;
};

}  // namespace game
