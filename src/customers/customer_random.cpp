#include "customers/customer_random.h"

#include <cmath>

namespace game::customer_random {

std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

void Seed(std::uint32_t seed) { Engine().seed(seed); }

int Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Range(float min, float max) {
  if (max <= min) return min;
  // uniform_real_distribution leaves the top out; the next float above max puts it back in.
  const float r = std::uniform_real_distribution<float>(min, std::nextafter(max, max + 1.0f))(Engine());
  return r > max ? max : r;
}

}  // namespace game::customer_random
