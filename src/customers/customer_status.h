#pragma once

#include <cstdint>

namespace game {

// Where a customer is in its visit. Stored as a signed 32-bit value; the numbers are part of the
// scene files' vocabulary.
enum class CustomerStatus : std::int32_t {
  idle = -1,         // before initialisation, and just after a wrong tray (until it turns away)
  movingIn = 0,      // walking from its spawn point to the counter
  waitForOrder = 1,  // standing at the counter with its order
  movingOut = 2,     // walking back to where it came from; removed on arrival
  orderServed = 3,   // a right tray arrived (until it turns to its table)
  eating = 4,        // seated at its table
  moving = 5,        // carrying the tray from the counter to its table
};

}  // namespace game
