#pragma once

// The progress journal of a headless run (--journal FILE): one JSON line every tenth of a second
// of game time with what the player has that a save must keep (cash and what it bought, finishes,
// placements, cleaning). The kill test reads it to know what a killed run had reached, and the
// first line of the next run shows what its saves brought back.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform {
class World;
}

namespace runner {

struct Progress {
  std::int64_t cash = 0;
  // Cash plus the store price of every purchase: spending never lowers it, so a save that lost
  // a payment's item (or a customer's payment) shows as a drop.
  std::int64_t value = 0;
  int purchases = 0;
  int finishes = 0;  // walls, floors and ceilings with a finish
  int placed = 0;    // tables and kitchen pieces in their slots
  int trash = 0;     // trash pieces cleared
  int stains = 0;    // stains washed
  // Placements of an item beyond the number of times it was bought (a placement saved without
  // its purchase): always 0 in a sound save.
  int unpaid = 0;
  // Bought pieces that stand in no slot and are not in the hands (the store offers them again).
  int owned = 0;
  bool renovated = false;  // every renovation task done: the diner opens and serves

  nlohmann::json ToJson() const;
  static Progress FromJson(const nlohmann::json& line);
};

// The player's progress in the running game; none until the profile and the restaurant's
// saved state are loaded.
std::optional<Progress> CurrentProgress();

class Journal {
 public:
  static constexpr double kInterval = 0.1;  // game seconds between lines
  explicit Journal(const std::string& file);
  ~Journal();
  Journal(const Journal&) = delete;
  Journal& operator=(const Journal&) = delete;
  bool ok() const { return file_ != nullptr; }
  // Called every frame; writes a line when the interval has passed (and the first line as soon
  // as there is progress to show).
  void OnFrame(const platform::World& world, std::uint64_t frame);

 private:
  std::FILE* file_ = nullptr;
  double next_ = 0.0;
};

}  // namespace runner
