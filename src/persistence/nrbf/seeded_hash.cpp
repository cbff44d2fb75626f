/*
 * Draws one random 64-bit seed on first use and keeps it.
 */
#include "persistence/nrbf/seeded_hash.h"

#include <random>

namespace game::nrbf {

std::uint64_t HashSeed() {
  // Initialised once even under concurrent first calls; a changing seed would lose stored keys.
  static const std::uint64_t seed = [] {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^ 0x9E3779B97F4A7C15ull;
  }();
  return seed;
}

}  // namespace game::nrbf
