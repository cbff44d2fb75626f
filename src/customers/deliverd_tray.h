#pragma once

#include <string>

#include "platform/scene/object.h"
#include "player/interactable_objects.h"

namespace game {

class Customer;
struct CustomerTray;

// The delivery spot of a counter place: tapped with the serving tray in hand while the place's
// customer waits, it hands the tray's dishes to the customer; on a right order the customer takes
// the tray with it. It shows only while its customer waits.
class DeliverdTray : public InteractableObjects {
 public:
  platform::ObjectRef<Customer> customer;
  CustomerTray* tray = nullptr;  // the counter place it belongs to

  DeliverdTray() {
    itemCondition = ItemState::ready;
    throwForceMul = 1.0f;
  }

  void SetCustomerAndTray(Customer* _customer, CustomerTray* _tray) {
    customer = _customer;
    tray = _tray;
  }
  void OnHoverItem(const std::string& name) override;
  void OnIntract() override;
};

}  // namespace game
