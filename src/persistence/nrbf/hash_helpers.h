#pragma once

#include <cstdint>

namespace game::nrbf {

// The bucket counts .NET's Dictionary uses: the smallest table prime of at least `min`, and the
// size it grows to when full.
std::int32_t GetPrime(std::int32_t min);
std::int32_t ExpandPrime(std::int32_t oldSize);

}  // namespace game::nrbf
