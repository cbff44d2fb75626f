#pragma once

#include <cstdint>
#include <limits>

namespace game {

// The saved counters (cash, level, experience, stock, cleaning) add with a limit instead of
// wrapping: a profile edited up to the largest cash keeps it when a customer pays.
inline std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
  if (sum > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (sum < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(sum);
}

}  // namespace game
