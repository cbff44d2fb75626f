#pragma once

// The autoplay bot: plays a fresh save through the player's inputs — renovates the diner, buys
// and places its equipment and tables, then (where the diner has a kitchen and customers) opens
// and serves until enough customers have paid.

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/career.h"

namespace runner {

class Driver;

struct AutoplayGoal {
  int customers = 5;  // Career: a day's customers
  int days = 0;       // Career: the days to play (0: Classic's one open service)
};

struct AutoplayReport {
  bool reached = false;
  std::string failure;  // why the goal was not reached
  std::vector<std::string> milestones;
  int customersServed = 0;
  std::vector<game::career::DaySummary> days;  // Career: each day's figures
};

// `milestone` is called with each milestone's line as it is reached; `progress` with the share of
// the work done (0..1) and what the bot is doing.
using MilestoneSink = std::function<void(const std::string&)>;
using ProgressSink = std::function<void(double, const std::string&)>;
AutoplayReport RunAutoplay(Driver& driver, const AutoplayGoal& goal, const MilestoneSink& milestone,
                           const ProgressSink& progress);

}  // namespace runner
