#include "core/career.h"

#include <algorithm>

#include "platform/storage/settings.h"

namespace game::career {
namespace {

std::optional<GameMode>& RunMode() {
  static std::optional<GameMode> mode;
  return mode;
}

}  // namespace

GameMode StoredMode() {
  return platform::storage::Settings::Shared().GetInt(kGameModeKey, 0) == 1 ? GameMode::Career : GameMode::Classic;
}

void StoreMode(GameMode mode) { platform::storage::Settings::Shared().SetInt(kGameModeKey, static_cast<int>(mode)); }

GameMode CurrentMode() { return RunMode() ? *RunMode() : StoredMode(); }

void SetRunMode(std::optional<GameMode> mode) { RunMode() = mode; }

const char* ModeName(GameMode mode) { return mode == GameMode::Career ? "Career" : "Classic"; }

int LevelForXps(std::span<const int> thresholds, int xps) {
  int level = 0;
  for (int needed : thresholds) {
    if (xps < needed) break;
    ++level;
  }
  return level;
}

LevelProgress ProgressForXps(std::span<const int> thresholds, int xps) {
  LevelProgress p;
  p.level = LevelForXps(thresholds, xps);
  const int from = p.level > 0 ? thresholds[static_cast<std::size_t>(p.level - 1)] : 0;
  if (static_cast<std::size_t>(p.level) >= thresholds.size()) {
    p.intoLevel = std::max(0, xps - from);
    return p;
  }
  const int to = thresholds[static_cast<std::size_t>(p.level)];
  p.intoLevel = std::clamp(xps - from, 0, to - from);
  p.levelSpan = to - from;
  return p;
}

GroceryLedger& Groceries() {
  static GroceryLedger ledger;
  return ledger;
}

}  // namespace game::career
