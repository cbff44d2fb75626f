/*
 * Accepts the held item into this slot and, if it is a basket, starts its pouring routine;
 * ProcessItem does nothing while the slot has no placed item.
 */
#include "kitchen/basket_indicator.h"

#include "kitchen/basket.h"
#include "kitchen/cutting_object.h"

namespace game {

void Basket_Indicator::OnIntract() {
  InteractableObjects* held = kitchen::HeldFor(*this);
  if (!held) return;
  OnOccupyIndicator(held->object());
  kitchen::LayDown(*held);
  ProcessItem();
}

void Basket_Indicator::ProcessItem() {
  if (!placedItem) return;
  if (auto* fryerBasket = placedItem->GetComponent<Basket>()) fryerBasket->ProcessingBasket();
}

}  // namespace game
