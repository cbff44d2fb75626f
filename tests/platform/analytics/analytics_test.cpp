/*
 * Exercises the analytics sinks through real files and through the global log call. The file tests
 * write events into a temporary directory, then read the result back as one JSON value per line,
 * so they check the bytes on disk and not the sink's own view. They cover escaping, appending
 * after a cut line, the default path, trimming at a size cap and a path that can't be written. The
 * last test swaps the shared sink that the free log function uses, and clears it again so that
 * later tests start without one.
 */
#include "platform/analytics/analytics.h"

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/log/log.h"
#include "platform/storage/data_dir.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
namespace analytics = platform::analytics;
using platform::log::ScopedCapture;
using testsupport::ReadTextFile;

namespace {

// Parsing without exceptions turns a malformed line into a discarded value that still takes its
// place in the result. Counts and indexes therefore match the lines of the file, broken ones
// included.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(ReadTextFile(file));
  for (std::string line; std::getline(in, line);) {
    lines.push_back(nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false));
  }
  return lines;
}

double Now() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(JsonLinesAnalyticsSinkTest, WritesOneObjectPerLineWithAnyCharactersInNames) {
  testsupport::TempDir temp;
  const fs::path file = temp / "data" / "analytics.jsonl";
  // An unescaped newline would split its event over two lines and upset the count; quotes and
  // backslashes would break the parse.
  const std::string names[] = {"Purchased_Chair 2", "quote\" back\\slash", "new\nline", "caf\xc3\xa9", ""};
  const double before = Now();
  {
    analytics::JsonLinesAnalyticsSink sink(file);
    EXPECT_FALSE(fs::exists(temp / "data"));  // nothing is created before the first event
    // Values near the top of the 64-bit range show that they are stored as integers: a double
    // can't tell INT64_MAX from INT64_MAX - 1.
    std::int64_t value = INT64_MAX;
    for (const auto& name : names) sink.LogEvent(name, name + "_prm", value--);
    // A lone 0xff byte is not valid UTF-8, which JSON text requires. The event must still be
    // written, with the byte replaced by U+FFFD (ef bf bd).
    sink.LogEvent("bad\xff", "p", 1);
    // Each line is in the file as soon as it is logged, before the sink closes.
    EXPECT_EQ(ReadLines(file).size(), 6u);
  }
  const double after = Now();

  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 6u);
  std::int64_t value = INT64_MAX;
  for (std::size_t i = 0; i < std::size(names); ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(lines[i].is_object());
    EXPECT_EQ(lines[i].at("event"), names[i]);
    EXPECT_EQ(lines[i].at("parameter"), names[i] + "_prm");
    EXPECT_EQ(lines[i].at("value").get<std::int64_t>(), value--);
    ASSERT_TRUE(lines[i].at("time").is_number_float());
    EXPECT_GE(lines[i].at("time").get<double>(), before - 1);
    EXPECT_LE(lines[i].at("time").get<double>(), after + 1);
  }
  EXPECT_EQ(lines[5].at("event"), "bad\xef\xbf\xbd");
}

TEST(JsonLinesAnalyticsSinkTest, AppendsToAnEarlierRunAndEndsALineItCutShort) {
  testsupport::TempDir temp;
  const fs::path file = temp / "analytics.jsonl";
  // The temporary sink is destroyed at the end of this statement, so the file is closed before the
  // test rewrites it.
  analytics::JsonLinesAnalyticsSink(file).LogEvent("first", "first_prm", 1);
  // An earlier run stopped in the middle of a line.
  testsupport::WriteTextFile(file, ReadTextFile(file) + R"({"event":"cut)");
  // Without a line break first, this event would join the cut one and both would be lost in a
  // single unreadable line.
  analytics::JsonLinesAnalyticsSink(file).LogEvent("second", "second_prm", 1);

  const auto lines = ReadLines(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].at("event"), "first");
  EXPECT_TRUE(lines[1].is_discarded());
  EXPECT_EQ(lines[2].at("event"), "second");
}

TEST(JsonLinesAnalyticsSinkTest, DefaultFileIsInTheStateDirectory) {
  testsupport::TempDir temp;
  testsupport::ScopedEnv env("XDG_STATE_HOME", (temp / "state").string());
  analytics::JsonLinesAnalyticsSink sink;
  EXPECT_EQ(sink.file(), temp / "state" / "diner-revival" / "analytics.jsonl");
  sink.LogEvent("Open", "Open_prm", 1);
  EXPECT_EQ(ReadLines(temp / "state" / "diner-revival" / "analytics.jsonl").size(), 1u);
}

// A file already past the cap (an earlier run, an older game) and one that grows past it: each
// time the oldest half of the lines goes, and what stays is the newest events, whole and in order.
TEST(JsonLinesAnalyticsSinkTest, KeepsTheFileUnderItsCapByDroppingTheOldestHalf) {
  testsupport::TempDir temp;
  const fs::path file = temp / "analytics.jsonl";
  constexpr std::uint64_t kCap = 4000;
  std::string earlier;
  // Lines are 42 bytes with a one-digit number and 43 with two, so the hundred come to 4290 bytes,
  // just past the cap.
  for (int i = 0; i < 100; ++i) earlier += R"({"event":"old","parameter":"n","value":)" + std::to_string(i) + "}\n";
  ASSERT_GT(earlier.size(), kCap);
  testsupport::WriteTextFile(file, earlier);

  analytics::JsonLinesAnalyticsSink sink(file, kCap);
  bool trimmedSinceStart = false;
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    sink.LogEvent("new", "n", i);
    ASSERT_LE(fs::file_size(file), kCap);
    const auto lines = ReadLines(file);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().at("event"), "new");
    EXPECT_EQ(lines.back().at("value"), i);
    // The new events kept are the last ones logged, one after another.
    std::int64_t expect = i - static_cast<std::int64_t>(lines.size()) + 1;
    // The start value is what the front line would hold if all lines were new. With i = 2 and five
    // lines it is -2: two old lines raise it to 0, then the new ones must read 0, 1, 2. An old
    // line after a new one would meet a value of 0 or more and fail.
    for (const auto& line : lines) {
      ASSERT_TRUE(line.is_object());
      if (line.at("event") == "old") {
        EXPECT_LT(expect, 0);
        ++expect;
        continue;
      }
      EXPECT_EQ(line.at("value").get<std::int64_t>(), expect++);
    }
    // A new event at the front with a value above 0 means that event 0 was itself dropped, not
    // just the old lines.
    if (lines.front().at("event") == "new" && lines.front().at("value") != 0) trimmedSinceStart = true;
  }
  EXPECT_TRUE(trimmedSinceStart);  // the new events passed the cap too
}

TEST(JsonLinesAnalyticsSinkTest, UnwritableFileWarnsOnceAndNeverThrows) {
  testsupport::TempDir temp;
  // A regular file in the folder's place makes creating the folder fail whatever the user's
  // permissions.
  testsupport::WriteTextFile(temp / "blocker", "a file where the data folder should be");
  analytics::JsonLinesAnalyticsSink sink(temp / "blocker" / "analytics.jsonl");
  ScopedCapture capture;
  for (int i = 0; i < 3; ++i) sink.LogEvent("e", "e_prm", i);
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains((temp / "blocker" / "analytics.jsonl").string()));
}

TEST(AnalyticsLogTest, GoesToTheSinkAndIsDroppedWithoutOne) {
  analytics::Log("before", "before_prm", 1);  // no sink yet: dropped, no crash
  auto recording = std::make_shared<analytics::RecordingAnalyticsSink>();
  analytics::SetSink(recording);
  analytics::Log("Purchased", "Purchased_prm", 7);
  // The test holds its own shared pointer, so the recorded events stay readable after the sink is
  // taken out.
  analytics::SetSink(nullptr);
  analytics::Log("after", "after_prm", 1);

  const auto events = recording->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "Purchased");
  EXPECT_EQ(events[0].parameter, "Purchased_prm");
  EXPECT_EQ(events[0].value, 7);
  EXPECT_TRUE(recording->Contains("Purchased"));
  EXPECT_FALSE(recording->Contains("before"));
  EXPECT_FALSE(recording->Contains("after"));
}

}  // namespace
