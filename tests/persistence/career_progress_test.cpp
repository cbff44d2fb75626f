// The Career's day count on disk: Career/CareerProgress.meta, read back whole or from nothing.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "persistence/binary_formatter.h"
#include "persistence/career_progress.h"
#include "persistence_test_util.h"
#include "platform/log/log.h"

namespace game {
namespace {

using persistence_test::FileBytes;
using persistence_test::ScopedDataDir;
using persistence_test::WriteBytes;

std::vector<std::uint8_t> Stream(const SavedObject& record) { return BinaryFormatter().Serialize(record).bytes; }

// Whatever is (or is not) in the file, the Career goes on from a count it can use: a file it
// cannot read starts over at no day played, and is kept aside when it holds anything.
TEST(CareerProgressTest, TheSavedCountIsReadBackAndAnythingElseStartsFromNoDayPlayed) {
  const auto whole = Stream(CareerProgress{4});
  const std::vector<std::uint8_t> truncated(whole.begin(), whole.end() - 5);
  struct Case {
    const char* what;
    std::optional<std::vector<std::uint8_t>> file;  // none: no file
    std::int32_t daysPlayed;
    const char* said;      // in the log, or "" for nothing
    bool keptAside;
  };
  const Case cases[] = {
      {"no file yet", std::nullopt, 0, "", false},
      {"four days saved", whole, 4, "", false},
      {"cut short", truncated, 0, "CareerProgress.meta is damaged", true},
      {"a profile in its place", Stream(PlayerDynamicData{}), 0, "holds a profile record", true},
      {"a count below zero", Stream(CareerProgress{-3}), 0, "day count -3 is below 0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedDataDir data;
    const auto path = data / "Career" / "CareerProgress.meta";
    if (c.file) WriteBytes(path, *c.file);
    platform::log::ScopedCapture log;
    EXPECT_EQ(LoadCareerProgress().daysPlayed, c.daysPlayed);
    if (*c.said) {
      EXPECT_TRUE(log.contains(c.said));
    } else {
      EXPECT_TRUE(log.lines().empty());
    }
    EXPECT_EQ(std::filesystem::exists(path.string() + ".damaged"), c.keptAside);
    if (c.keptAside) {
      EXPECT_EQ(FileBytes(path.string() + ".damaged"), *c.file);
    }
  }
}

}  // namespace
}  // namespace game
