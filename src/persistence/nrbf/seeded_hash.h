#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace game::nrbf {

// Keys and ids in a save file come from the file, so the hash tables that hold them use a hash
// seeded once per run: a crafted file cannot pile its keys into one bucket.
std::uint64_t HashSeed();

inline std::uint64_t MixBits(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xBF58476D1CE4E5B9ull;
  x ^= x >> 27;
  x *= 0x94D049BB133111EBull;
  x ^= x >> 31;
  return x;
}

struct SeededHash {
  using is_transparent = void;
  std::size_t operator()(std::int32_t v) const {
    return static_cast<std::size_t>(MixBits(static_cast<std::uint32_t>(v) ^ HashSeed()));
  }
  std::size_t operator()(std::string_view s) const {
    std::uint64_t h = HashSeed() ^ s.size();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
      std::uint64_t chunk;
      std::memcpy(&chunk, s.data() + i, 8);
      h = MixBits(h ^ chunk);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, s.data() + i, s.size() - i);
    return static_cast<std::size_t>(MixBits(h ^ tail ^ 0xFF));
  }
  std::size_t operator()(const std::string& s) const { return (*this)(std::string_view(s)); }
};

}  // namespace game::nrbf
