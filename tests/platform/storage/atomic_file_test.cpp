/*
 * Exercises atomic writes on real files, inside a randomly named folder under the system temp
 * directory that setup creates and teardown removes. The tests cover replacing a file, a write
 * stopped just before its rename, a missing file and a target that cannot be written. The rename
 * hook is state outside the fixture, so teardown clears it to keep one test from affecting the
 * next.
 */
#include "platform/storage/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

namespace fs = std::filesystem;
using platform::storage::ReadFileText;
using platform::storage::SetBeforeRenameHookForTesting;
using platform::storage::WriteFileAtomically;

namespace {

class AtomicFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("diner-atomic-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    SetBeforeRenameHookForTesting(nullptr);
    fs::remove_all(dir_);
  }
  fs::path dir_;
};

TEST_F(AtomicFileTest, WritesAndReplacesAndCreatesParents) {
  const fs::path file = dir_ / "a" / "b" / "save.meta";
  ASSERT_TRUE(WriteFileAtomically(file, std::string_view("first")));
  ASSERT_TRUE(WriteFileAtomically(file, std::string_view("second")));
  EXPECT_EQ(ReadFileText(file).value_or(""), "second");
  // Nothing but the target is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1);
}

TEST_F(AtomicFileTest, InterruptedBeforeRenameKeepsTheOldFile) {
  const fs::path file = dir_ / "save.meta";
  ASSERT_TRUE(WriteFileAtomically(file, std::string_view("old contents")));
  fs::path seen;
  SetBeforeRenameHookForTesting([&](const fs::path& temporary) {
    // Returning false abandons the write when the temporary file is complete but the target is
    // still untouched, much as a crash at that point would.
    seen = temporary;
    EXPECT_EQ(ReadFileText(temporary).value_or(""), "new contents");
    return false;
  });
  EXPECT_FALSE(WriteFileAtomically(file, std::string_view("new contents")));
  EXPECT_EQ(ReadFileText(file).value_or(""), "old contents");
  // A rename replaces the target in one step only within a single filesystem, so the temporary
  // file has to sit in the target's own folder.
  EXPECT_EQ(seen.parent_path(), file.parent_path());
  EXPECT_FALSE(fs::exists(seen));
}

TEST_F(AtomicFileTest, MissingFileReadsAsNone) {
  EXPECT_FALSE(ReadFileText(dir_ / "nothing").has_value());
}

TEST_F(AtomicFileTest, UnwritableTargetFailsWithoutThrowing) {
  // A directory stands where the file should go.
  fs::create_directories(dir_ / "taken");
  EXPECT_FALSE(WriteFileAtomically(dir_ / "taken", std::string_view("x")));
  EXPECT_TRUE(fs::is_directory(dir_ / "taken"));
}

}  // namespace
