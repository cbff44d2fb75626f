#pragma once

// The service bot's way through the kitchen, one route per dish: what to have in stock, then the
// steps in order, each naming the scene objects it works on. The bot (service_bot.cpp) walks a
// route step by step and then carries the dish's plate (core/dishes.h) to the customer.

#include <functional>
#include <string>
#include <vector>

#include "core/catalogue.h"

namespace platform {
class SceneObject;
}

namespace runner {

class Driver;

// A question to the game's state, asked through the driver.
using Probe = std::function<bool(Driver&)>;
// An object found in the game's state, or null.
using Finder = std::function<platform::SceneObject*(Driver&)>;

struct RouteStep {
  enum class Kind {
    Stock,  // buy `item` through the store until one is in stock
    Use,    // the action button on the object at `from`, or on `find`'s
    Carry,  // pick up the object at `from` (or `find`'s) and put it on the slot at `to`
    Wait,   // step until `until` holds, at most `seconds`; otherwise fail with `failure`
    Pause,  // step `seconds` of game time, or `frames` frames
  };
  Kind kind = Kind::Pause;
  std::string from, to;
  Finder find;
  // Use and Carry are left out while this holds (a station already on, a tool already in place).
  Probe skip;
  Probe until;
  int item = 0;
  double seconds = 0.0;
  int frames = 0;
  std::string failure;
};

struct DishRoute {
  game::ItemCategory dish;
  std::vector<RouteStep> steps;
};

// Every dish the bot cooks, one route each; null for a dish it cannot cook.
const DishRoute* FindDishRoute(game::ItemCategory dish);

// Whether the object or a child has a collider in play: switched on, on a shown object (the
// interaction ray can find it).
bool Targetable(const platform::SceneObject& o);

}  // namespace runner
