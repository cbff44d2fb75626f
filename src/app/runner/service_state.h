#pragma once

// The service half of the state dump: whether the diner is open, its customers, the stove, the
// fryer and the plates, read from the customer flow and the kitchen stations.

#include <nlohmann/json.hpp>
#include <vector>

#include "customers/customer.h"
#include "platform/scene/object.h"

namespace platform {
class World;
}

namespace runner {

// Sets "open", "customers", "stove", "fryer" and "plates" on the state.
void AddServiceState(platform::World& world, nlohmann::json& state);

// Counts the customers who pay during a run: a customer has paid once it has eaten and leaves.
// (The customer flow's own totals are kept by nothing in the game.)
class PaymentWatch {
 public:
  // Called after every frame.
  void Update(platform::World& world);
  int paid() const { return paid_; }

 private:
  std::vector<platform::ObjectRef<game::Customer>> eating_;  // seen eating, not counted yet
  int paid_ = 0;
};

}  // namespace runner
