#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/world.h"

namespace runner {

class Driver;

// The scenes of the game, in build order: their names and files under the resources.
const std::vector<platform::SceneInfo>& GameScenes();
// Gives the world those scenes, as the game runs them.
void UseGameScenes(Driver& driver);

// From the main menu into the diner as a player gets there: waits for the menu to be ready, taps
// play, declines the advert consent form if it asks, and waits until the store is built. Already
// in the diner: nothing to do.
bool StartGame(Driver& driver);

// The seed of the game's random draws for this run.
void ApplySeed(std::uint64_t seed);

}  // namespace runner
