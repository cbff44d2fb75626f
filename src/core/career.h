#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace game {

// The two ways to play. Classic is the diner as it always was: open once at the sign board and
// serve for as long as the scene runs. Career adds days that end, customers who run out of
// patience, experience and levels, and store items that unlock with the levels.
enum class GameMode { Classic = 0, Career = 1 };

namespace career {

// The settings key of the mode the player chose on the main menu: 0 Classic (the default, and
// what every save made before the choice existed opens in), 1 Career.
inline constexpr const char* kGameModeKey = "GameMode";

// The chosen mode: the run's own when one is set (the headless bot's --career), else the stored
// one. Anything stored but 1 is Classic.
GameMode CurrentMode();
inline bool IsCareer() { return CurrentMode() == GameMode::Career; }
// The player's choice, kept in the settings store.
GameMode StoredMode();
void StoreMode(GameMode mode);
// A mode for this run only, leaving the settings as they are; none: the stored one again.
void SetRunMode(std::optional<GameMode> mode);
const char* ModeName(GameMode mode);

// The level a total of experience reaches: the number of thresholds (each the total experience
// a level needs, rising) that `xps` has reached.
int LevelForXps(std::span<const int> thresholds, int xps);
// The experience within the current level and the span of that level, for the HUD's bar; the
// span is 0 past the last threshold.
struct LevelProgress {
  int level = 0;
  int intoLevel = 0;
  int levelSpan = 0;
};
LevelProgress ProgressForXps(std::span<const int> thresholds, int xps);

// One day's figures, from the opening at the sign board to the last customer leaving.
struct DaySummary {
  int day = 0;            // the day's number in the Career, counted on across visits (1: the first)
  int customers = 0;      // orders taken
  int served = 0;         // right orders, eaten and paid
  int wrongOrders = 0;
  int gaveUp = 0;         // ran out of patience
  int cashEarned = 0;     // what the customers paid, tips included
  int tips = 0;
  int groceriesBought = 0;  // units
  int groceriesCost = 0;
  int xpGained = 0;
  int levelReached = 0;   // the level at the end of the day
};

// What the store spends on groceries during a day, for the day's figures. The store counts here;
// the day reads and resets it.
struct GroceryLedger {
  int units = 0;
  int cost = 0;
};
GroceryLedger& Groceries();

}  // namespace career

// What the customers' day asks of the interface in Career: the level and the experience bar, a
// short celebration of a new level and the day's summary panel. The HUD (ui/CareerHud) is the
// one that shows them; where there is none (a test world, the main menu) `instance` is empty and
// callers skip the call.
class CareerView : public platform::Component {
 public:
  static inline platform::ObjectRef<CareerView> instance;

  virtual void ShowCareerProgress(int /*level*/, int /*intoLevel*/, int /*levelSpan*/) {}
  // `unlocked`: the names of the store items the new level opens.
  virtual void CelebrateLevel(int /*level*/, const std::vector<std::string>& /*unlocked*/) {}
  virtual void ShowDaySummary(const career::DaySummary& /*summary*/) {}
  virtual bool IsDaySummaryShown() const { return false; }
};

}  // namespace game
