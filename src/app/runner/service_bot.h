#pragma once

// The service half of the autoplay: opening at the sign board, buying groceries, cooking, serving.

#include <functional>

#include "core/career.h"
#include <string>
#include <vector>

namespace runner {

class Driver;

struct ServiceResult {
  bool reached = false;
  std::string failure;
  int customersServed = 0;
  std::vector<game::career::DaySummary> days;  // Career: each day's figures
};

// Serves until `customers` have paid. `milestone` takes a line per milestone (the time is added),
// `progress` the share of the service done and what the bot is doing.
ServiceResult ServeCustomers(Driver& driver, int customers, const std::function<void(const std::string&)>& milestone,
                             const std::function<void(double, const std::string&)>& progress);

// Career: `days` days, each opened at the sign board, served until `customersPerDay` have paid
// (or given up), closed at the sign board, its last customers served, and its summary read and
// closed.
ServiceResult ServeCareerDays(Driver& driver, int days, int customersPerDay,
                              const std::function<void(const std::string&)>& milestone,
                              const std::function<void(double, const std::string&)>& progress);

}  // namespace runner
