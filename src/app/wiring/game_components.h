#pragma once

namespace game {

// Registers every game component type (and the enumeration names of the scene files) with the
// shared registry. Safe to call more than once; tests and the executables call it at start.
void RegisterGameComponents();

}  // namespace game
