/*
 * Checks how JSON resource files are found and read: a folder as a list of named records, a single
 * file as an optional value, and the root folder both start from. Each test points the root at
 * fixtures or a temporary folder, loads, and compares the records with the captured log. The root
 * is process-wide state, so a test that overrides it also clears the override.
 */
#include "platform/resources/resource_folder.h"

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using platform::log::Level;
using platform::log::ScopedCapture;
namespace resources = platform::resources;

namespace {

const fs::path kFixtures = fs::path(DINER_TEST_FIXTURES) / "resources";

class ResourceFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { resources::SetResourceRoot(kFixtures); }
  // An empty path removes the override, so the next test starts from the environment variable or
  // the built-in folder again.
  void TearDown() override { resources::SetResourceRoot({}); }
};

std::vector<std::string> Names(const std::vector<resources::ResourceRecord>& records) {
  std::vector<std::string> names;
  for (const auto& record : records) names.push_back(record.name);
  return names;
}

TEST_F(ResourceFolderTest, LoadsTheJsonFilesOfOneFolderInByteOrderAndSkipsABrokenOne) {
  ScopedCapture capture;
  const auto records = resources::LoadAll("DataLoad/Furniture");
  // Upper case sorts before lower case; notes.txt, the sub-folder and the folder named
  // old.json are not records; broken.json is reported and left out.
  EXPECT_EQ(Names(records), (std::vector<std::string>{"Table", "chair", "chair_2"}));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].json.at("id"), 1);
  EXPECT_EQ(records[1].path, kFixtures / "DataLoad/Furniture/chair.json");

  // One line in total: the skipped non-records are passed over silently, and only the broken file
  // is worth a message.
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, Level::Error);
  EXPECT_TRUE(capture.contains("broken.json"));
  EXPECT_TRUE(capture.contains("line 3, column 11"));
}

TEST_F(ResourceFolderTest, MissingFolderIsEmptyWithOneWarning) {
  ScopedCapture capture;
  EXPECT_TRUE(resources::LoadAll("DataLoad/NoSuchCategory").empty());
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_EQ(capture.lines()[0].level, Level::Warn);
  EXPECT_TRUE(capture.contains("DataLoad/NoSuchCategory"));
}

TEST_F(ResourceFolderTest, LoadOne) {
  ScopedCapture capture;
  auto chair = resources::LoadOne("DataLoad/Furniture/chair.json");
  ASSERT_TRUE(chair.has_value());
  EXPECT_EQ(chair->at("name"), "chair");
  EXPECT_TRUE(capture.lines().empty());

  // A missing file and a broken one both give an empty optional; the log tells them apart, with
  // one line for each call.
  EXPECT_FALSE(resources::LoadOne("DataLoad/Furniture/missing.json").has_value());
  EXPECT_TRUE(capture.contains("missing.json"));
  EXPECT_FALSE(resources::LoadOne("DataLoad/Furniture/broken.json").has_value());
  EXPECT_TRUE(capture.contains("line 3, column 11"));
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(ResourceFolderNumbersTest, ANumberBeyondADoubleMakesABrokenRecordNotACrash) {
  testsupport::TempDir temp;
  testsupport::WriteTextFile(temp / "DataLoad/Grocery/bun.json", R"({"name": "bun", "price": 5})");
  // 1e999 is valid JSON grammar but lies beyond the largest double, about 1.8e308, so the failure
  // comes from converting the number and not from the syntax.
  testsupport::WriteTextFile(temp / "DataLoad/Grocery/patty.json", R"({"name": "patty", "price": 1e999})");
  resources::SetResourceRoot(temp.path());
  ScopedCapture capture;
  EXPECT_EQ(Names(resources::LoadAll("DataLoad/Grocery")), std::vector<std::string>{"bun"});
  EXPECT_FALSE(resources::LoadOne("DataLoad/Grocery/patty.json").has_value());
  // Cleared before the ASSERT below, which returns from the test when it fails and would leave the
  // root on a deleted folder.
  resources::SetResourceRoot({});
  // One line comes from LoadAll, which drops patty and keeps bun, and one from LoadOne on the same
  // file.
  ASSERT_EQ(capture.lines().size(), 2u);
  EXPECT_TRUE(capture.contains("patty.json"));
  EXPECT_TRUE(capture.contains("1e999"));
}

TEST(ResourceRootTest, OverrideBeatsEnvironmentBeatsBuiltInFolder) {
  testsupport::TempDir temp;
  {
    testsupport::ScopedEnv env("DINER_RESOURCE_DIR", std::nullopt);
    EXPECT_EQ(resources::ResourceRoot(), fs::path(DINER_RESOURCE_DIR));
  }
  testsupport::ScopedEnv env("DINER_RESOURCE_DIR", temp.path().string());
  testsupport::WriteTextFile(temp / "menu" / "fries.json", R"({"price": 3})");
  EXPECT_EQ(Names(resources::LoadAll("menu")), std::vector<std::string>{"fries"});

  resources::SetResourceRoot(kFixtures);
  EXPECT_EQ(resources::ResourceRoot(), kFixtures);
  // Clearing the override brings the environment variable back into force, which shows that the
  // override hid it without replacing it.
  resources::SetResourceRoot({});
  EXPECT_EQ(resources::ResourceRoot(), temp.path());
}

}  // namespace
