#pragma once

#include "platform/scene/object.h"
#include "player/placable_item.h"

namespace game {

// The kitchen's slots. Each takes only the item whose target it is (the item shown it when it
// was picked up); laying the item on it starts the station's effect.

class BeefIndicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

class BunIndicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

class CheeseIndicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

class OnionIndicator : public Indicator {
 public:
  bool isChopedIndicator = false;  // authored: a plate's chopped-onion slot

  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

class Tomatoindicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

class Potato_Indicator : public Indicator {
 public:
  void OnIntract() override;
};

class PeelerIndicator : public Indicator {
 public:
  void OnIntract() override;
  void ProcessItem() override;
};

class Knife_Indicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
  void ProcessItem() override;
};

class fries_Indicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
};

class Basket_Indicator : public Indicator {
 public:
  void OnIntract() override;
  void ProcessItem() override;
};

class Bowl_Indicator : public Indicator {
 public:
  void OnIntract() override;
  void OnOccupyIndicator(platform::SceneObject* _placedItem) override;
  // Two seconds after the bowl is laid on the fryer: the fries are in the basket, the bowl goes
  // back to its start place and frying begins.
  void BowlProcess();
};

namespace kitchen {
// The held item, if this slot is its target; none otherwise (nothing held, or another kind).
InteractableObjects* HeldFor(const Indicator& slot);
// Puts the held item down on its target. An item that the slot has just used up (destroyed)
// never finishes its glide, so the hands are opened again here.
void LayDown(InteractableObjects& item);
// The slot frees itself at once: it never stays occupied.
void FreeSlot(Indicator& slot);
}  // namespace kitchen

}  // namespace game
