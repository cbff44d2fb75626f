// The levels a total of experience reaches, and the HUD bar's share of the level under way.
#include <gtest/gtest.h>

#include <vector>

#include "core/career.h"

namespace {

using game::career::ProgressForXps;

TEST(CareerLevelsTest, ThresholdsAreReachedAtTheirTotalAndTheBarCountsFromTheLastOne) {
  const std::vector<int> thresholds{50, 150, 300};
  struct Case {
    int xps, level, intoLevel, levelSpan;
  };
  const Case cases[] = {
      {0, 0, 0, 50},     {49, 0, 49, 50},  {50, 1, 0, 100},  {149, 1, 99, 100},
      {150, 2, 0, 150},  {299, 2, 149, 150},
      // Past the last threshold there is no next level to fill a bar towards.
      {300, 3, 0, 0},    {1000, 3, 700, 0},
      // A total below zero (a hand-edited save) is level 0 with an empty bar.
      {-20, 0, 0, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xps);
    const auto p = ProgressForXps(thresholds, c.xps);
    EXPECT_EQ(p.level, c.level);
    EXPECT_EQ(p.intoLevel, c.intoLevel);
    EXPECT_EQ(p.levelSpan, c.levelSpan);
    EXPECT_EQ(game::career::LevelForXps(thresholds, c.xps), c.level);
  }
  EXPECT_EQ(game::career::LevelForXps({}, 500), 0);
}

}  // namespace
