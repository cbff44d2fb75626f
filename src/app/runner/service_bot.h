#pragma once

// The service half of the autoplay: opening at the sign board, buying groceries, cooking, serving.

#include <functional>
#include <string>
#include <vector>

namespace runner {

class Driver;

struct ServiceResult {
  bool reached = false;
  std::string failure;
  int customersServed = 0;
};

// Serves until `customers` have paid. `milestone` takes a line per milestone (the time is added),
// `progress` the share of the service done and what the bot is doing.
ServiceResult ServeCustomers(Driver& driver, int customers, const std::function<void(const std::string&)>& milestone,
                             const std::function<void(double, const std::string&)>& progress);

}  // namespace runner
