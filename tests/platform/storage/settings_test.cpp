/*
 * Checks the integer settings store against real JSON files: what it reads, what it writes and
 * what it logs. Most tests build a store on a file in a temporary folder, change it, then build a
 * second store on the same file to see what a later run would find. Log capture shows whether a
 * problem was reported, and how many times. The shared store is tested through the config folder
 * override and the shared save writer, which must be flushed before the disk is inspected.
 */
#include "platform/storage/settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/save_writer.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using platform::log::Level;
using platform::log::ScopedCapture;
using platform::storage::Settings;
using testsupport::ReadTextFile;
using testsupport::WriteTextFile;

namespace {

int CountWarnings(const ScopedCapture& capture) {
  int n = 0;
  // The comparison yields a bool, which adds 1 for a warning and 0 for other levels.
  for (const auto& line : capture.lines()) n += line.level == Level::Warn;
  return n;
}

TEST(SettingsTest, MissingFileGivesDefaultsSilentlyAndReadsCreateNothing) {
  testsupport::TempDir temp;
  const fs::path file = temp / "config" / "settings.json";
  ScopedCapture capture;
  Settings settings(file);
  EXPECT_EQ(settings.GetInt("senstivity", 6), 6);
  EXPECT_EQ(settings.GetInt("RemoveAds"), 0);
  EXPECT_FALSE(settings.HasKey("Sound"));
  // Deleting a key that does not exist must not cause a save, or the config folder would appear
  // and the last check would fail.
  settings.DeleteKey("Sound");
  EXPECT_TRUE(capture.lines().empty());
  EXPECT_FALSE(fs::exists(temp / "config"));
}

TEST(SettingsTest, SetIntIsOnDiskAtOnce) {
  testsupport::TempDir temp;
  const fs::path file = temp / "config" / "settings.json";
  {
    Settings settings(file);
    settings.SetInt("Sound", 0);
    settings.SetInt("senstivity", INT_MIN);
    settings.SetInt("Tutorial", INT_MAX);
    settings.SetInt("Tutorial", 1);
    settings.SetInt("gone", 5);
    settings.DeleteKey("gone");
    // No Save(): a second store reading the same file stands for the next run after a crash.
    Settings nextRun(file);
    EXPECT_EQ(nextRun.GetInt("Sound", 1), 0);
    EXPECT_EQ(nextRun.GetInt("senstivity", 6), INT_MIN);
    EXPECT_EQ(nextRun.GetInt("Tutorial"), 1);
    EXPECT_FALSE(nextRun.HasKey("gone"));
  }
  // Comparing the whole document also shows that the deleted key left nothing behind and that the
  // second write to "Tutorial" replaced INT_MAX instead of adding an entry.
  EXPECT_EQ(nlohmann::json::parse(ReadTextFile(file)),
            nlohmann::json({{"Sound", 0}, {"senstivity", INT_MIN}, {"Tutorial", 1}}));
}

TEST(SettingsTest, KeysWithAnyCharactersRoundTrip) {
  testsupport::TempDir temp;
  const fs::path file = temp / "settings.json";
  // The keys cover JSON escapes, a control character, valid two-byte UTF-8 and an empty key. They
  // get the values 1 to 4 in this order, and the reading loop counts the same way.
  const std::string keys[] = {"with \"quotes\" and \\", "line\nbreak", "caf\xc3\xa9", ""};
  {
    Settings settings(file);
    int value = 1;
    for (const auto& key : keys) settings.SetInt(key, value++);
    // Not UTF-8: must neither throw nor spoil the rest of the file.
    settings.SetInt("bad\xff", 99);
  }
  Settings nextRun(file);
  int value = 1;
  for (const auto& key : keys) EXPECT_EQ(nextRun.GetInt(key, -1), value++) << key;
  // A lone 0xFF byte is not valid UTF-8, so it is stored as the replacement character U+FFFD,
  // encoded as EF BF BD. The value is found again under that changed key.
  EXPECT_EQ(nextRun.GetInt("bad\xef\xbf\xbd", -1), 99);
}

struct BrokenCase {
  const char* what;
  const char* contents;
  // Entries that must survive the load; a key absent from this map must read as the caller's
  // default.
  std::map<std::string, int> kept;
  const char* mentions;  // a fragment the warning must contain
};

TEST(SettingsTest, BrokenFileGivesDefaultsWithOneWarningAndKeepsTheGoodEntries) {
  // A file the reader refuses yields nothing, so the 1e999 case loses its good "Sound" entry too.
  // The mixed file does parse and is judged entry by entry: true and 1.5 are refused, not turned
  // into 1. 2147483648 is one above INT_MAX and -2147483649 one below INT_MIN, so both are
  // dropped, while -2147483648 is INT_MIN itself and stays.
  const BrokenCase cases[] = {
      {"not JSON", "{\"Sound\": 0,", {}, "not valid JSON"},
      {"empty file", "", {}, "not valid JSON"},
      {"array at the top", "[1, 2]", {}, "array"},
      {"number at the top", "7", {}, "number"},
      // Well-formed, but too large for a double: refused by the JSON reader with out_of_range.
      {"number beyond a double", R"({"Sound": 0, "senstivity": 1e999})", {}, "1e999"},
      {"mixed entries",
       R"({"Sound": 0, "senstivity": "high", "RemoveAds": true, "Tutorial": 1.5, "big": 2147483648,
           "small": -2147483649, "huge": 18446744073709551615, "nested": {"a": 1}, "min": -2147483648})",
       {{"Sound", 0}, {"min", INT_MIN}},
       "\"senstivity\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir temp;
    const fs::path file = temp / "settings.json";
    WriteTextFile(file, c.contents);
    ScopedCapture capture;
    Settings settings(file);
    for (const char* key : {"Sound", "senstivity", "RemoveAds", "Tutorial", "big", "small", "huge", "nested", "min"}) {
      auto kept = c.kept.find(key);
      // No case stores 42, so reading it proves that the default was used.
      EXPECT_EQ(settings.GetInt(key, 42), kept == c.kept.end() ? 42 : kept->second) << key;
      EXPECT_EQ(settings.HasKey(key), kept != c.kept.end()) << key;
    }
    // The mixed file has seven bad entries and still gives a single warning.
    ASSERT_EQ(CountWarnings(capture), 1);
    EXPECT_TRUE(capture.contains(file.string()));
    EXPECT_TRUE(capture.contains(c.mentions));

    // The first save keeps the broken file's bytes beside the new one.
    settings.SetInt("Sound", 1);
    EXPECT_EQ(ReadTextFile(temp / "settings.json.broken"), c.contents);
    Settings nextRun(file);
    EXPECT_EQ(nextRun.GetInt("Sound"), 1);
    // Saving, setting the broken file aside and loading the new one add no further warning.
    EXPECT_EQ(CountWarnings(capture), 1);
  }
}

TEST(SettingsTest, FailedSaveWarnsAndKeepsTheValueForThisRun) {
  testsupport::TempDir temp;
  WriteTextFile(temp / "blocker", "a file where the config folder should be");
  // The parent of this path is a regular file, so the config folder cannot be created and saving
  // must fail. The capture starts after construction, so it counts only what the save attempts
  // log.
  Settings settings(temp / "blocker" / "settings.json");
  ScopedCapture capture;
  settings.SetInt("Sound", 0);
  EXPECT_FALSE(settings.Save());
  EXPECT_EQ(settings.GetInt("Sound", 1), 0);
  EXPECT_GE(CountWarnings(capture), 1);
}

TEST(SettingsTest, SharedStoreFollowsTheConfigDirectory) {
  testsupport::TempDir first;
  testsupport::TempDir second;
  platform::storage::SetConfigDirectoryOverride(first.path());
  Settings::Shared().SetInt("Sound", 0);
  EXPECT_EQ(Settings::Shared().file(), first / "settings.json");
  // The shared writer may still hold the change, so wait for it before looking at the disk.
  ASSERT_TRUE(platform::storage::SaveWriter::Shared().Flush());
  EXPECT_TRUE(fs::exists(first / "settings.json"));

  platform::storage::SetConfigDirectoryOverride(second.path());
  // The second folder has no settings file, so the default 1 comes back. A store still holding the
  // first folder's values would return 0.
  EXPECT_EQ(Settings::Shared().GetInt("Sound", 1), 1);

  platform::storage::SetConfigDirectoryOverride(first.path());
  EXPECT_EQ(Settings::Shared().GetInt("Sound", 1), 0);
  platform::storage::SetConfigDirectoryOverride({});
}

// Something that is not a readable file where the settings go: one warning naming it and why,
// the defaults, no wait on a pipe, and it is never replaced by this run's changes.
TEST(SettingsTest, AFolderOrAPipeInThePlaceOfTheFileIsReportedAndLeftAlone) {
  struct Case {
    const char* what;
    void (*make)(const fs::path&);
    const char* says;
  };
  const Case cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, "is a folder, not a file"},
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a named pipe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir temp;
    const fs::path file = temp / "settings.json";
    c.make(file);
    ScopedCapture capture;
    Settings settings(file);
    EXPECT_EQ(settings.GetInt("Sound", 1), 1);
    settings.SetInt("Sound", 0);
    EXPECT_EQ(settings.GetInt("Sound", 1), 0);
    EXPECT_FALSE(settings.Save());
    // Let pending writes finish first, so that a late replacement of the folder or pipe would be
    // caught by the next check.
    ASSERT_TRUE(platform::storage::SaveWriter::Shared().Flush());
    // This looks at the directory entry without opening it; opening a pipe that has no writer
    // could block the test.
    EXPECT_NE(fs::symlink_status(file).type(), fs::file_type::regular);
    EXPECT_EQ(CountWarnings(capture), 1);
    EXPECT_TRUE(capture.contains(file.string() + " " + c.says));
  }
}

}  // namespace
