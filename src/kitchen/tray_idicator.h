#pragma once

#include "player/placable_item.h"

namespace game {

// The kitchen's tray slot. It shows only while the tray is in hand and takes it when tapped.
class TrayIdicator : public Indicator {
 public:
  void Start() override;
  void OnIntract() override;
};

}  // namespace game
