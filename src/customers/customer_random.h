#pragma once

#include <cstdint>
#include <random>

namespace game::customer_random {

// The one random source of the customer flow (spawn timing, counter places, spawn points,
// templates, orders). Tests seed it to make a run repeatable.
std::mt19937& Engine();
void Seed(std::uint32_t seed);

// A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// A number in [min, max], both ends included.
float Range(float min, float max);

}  // namespace game::customer_random
