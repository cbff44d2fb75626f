// The diner-save tool, run as players and testers run it.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include <nlohmann/json.hpp>

#include "persistence/serialization_manager.h"
#include "persistence_test_util.h"
#include "support/run_command.h"
#include "support/temp_dir.h"

namespace game {
namespace {

// The tool is built beside the tests: <build>/tests/test_persistence, <build>/src/app/diner_save/diner-save.
std::filesystem::path Tool() {
  // The link names the running test binary. The first parent_path gives <build>/tests and the
  // second <build>, so moving the test binary to another depth breaks the lookup.
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "src/app/diner_save/diner-save";
}

using ToolRun = testsupport::CommandRun;

// The arguments go in as one string and nothing is quoted here.
ToolRun Execute(const std::string& arguments) { return testsupport::RunCommand(Tool().string() + " " + arguments); }

class DinerSaveToolTest : public ::testing::Test {
 protected:
  // A skip in SetUp also keeps the test body from running.
  void SetUp() override {
    if (!std::filesystem::exists(Tool())) GTEST_SKIP() << "diner-save is not built";
  }
  // GoogleTest makes a new fixture object for each test, so every test has a folder of its own and
  // names can be reused between tests.
  std::string At(const char* name) const { return (dir / name).string(); }
  testsupport::TempDir dir;
};

// Each kind goes from JSON to a save file, through check, and out again as JSON; that output is
// then written a second time and the two save files compared.
TEST_F(DinerSaveToolTest, WriteCheckAndDumpRoundTripEveryKind) {
  // The values include repeated ids, -1 entries, an empty list and a zero count, which a careless
  // round trip could merge or drop. The keys are spelled as the record's members are.
  const std::pair<const char*, const char*> kinds[] = {
      {"profile", R"({"playerCash": 75, "playerLevel": 2, "playerName": "Ann", "currentXps": 9})"},
      {"purchases", R"({"purchasedCategories": {"3": {"purcahsedSubCategories": {"0": {"itemIds": [1, 1, 6]}}}}})"},
      {"restaurant-data",
       R"({"Walls": {"itemIds": [-1, 2]}, "Floors": {"itemIds": [0]}, "Ceilings": {"itemIds": []},
           "PlacedItems": {"itemIds": [4]}, "KitchenEquipment": {"itemIds": [-1, -1, 3]}})"},
      {"restaurant-props", R"({"trashCleanCount": 12, "stainsCleanCount": 3, "groceryItems": {"1": 8, "5": 0}})"},
      {"career-progress", R"({"daysPlayed": 2})"},
  };
  // The same file names serve every kind. The ASSERTs on write end the test when it fails, so a
  // file left by the kind before is not checked in its place.
  for (const auto& [kind, json] : kinds) {
    SCOPED_TRACE(kind);
    testsupport::WriteTextFile(dir / "in.json", json);
    ASSERT_EQ(Execute(std::string("write ") + kind + " --json " + At("in.json") + " " + At("out.meta")).code, 0);
    ToolRun check = Execute("check " + At("out.meta"));
    EXPECT_EQ(check.code, 0);
    // check is not told the kind and the file name does not give it, so it has to come from the
    // stream.
    EXPECT_NE(check.output.find(std::string("ok, ") + kind), std::string::npos) << check.output;

    ToolRun dump = Execute("dump --record " + At("out.meta"));
    ASSERT_EQ(dump.code, 0) << dump.output;
    // Compared as parsed JSON, so spacing and key order do not count.
    EXPECT_EQ(nlohmann::json::parse(dump.output)["record"], nlohmann::json::parse(json));
    // What dump --record prints, write takes back, byte for byte.
    testsupport::WriteTextFile(dir / "again.json", dump.output);
    // This input has the record under a "record" key, while the first had it bare: write takes
    // both forms.
    ASSERT_EQ(Execute(std::string("write ") + kind + " --json " + At("again.json") + " " + At("again.meta")).code, 0);
    EXPECT_EQ(persistence_test::FileBytes(dir / "again.meta"), persistence_test::FileBytes(dir / "out.meta"));
  }
}

TEST_F(DinerSaveToolTest, DumpShowsRecordsClassesMembersAndValues) {
  testsupport::WriteTextFile(dir / "in.json", R"({"playerCash": 75, "playerLevel": 2, "playerName": "Ann", "currentXps": 9})");
  ASSERT_EQ(Execute("write profile --json " + At("in.json") + " " + At("pl.meta")).code, 0);
  ToolRun dump = Execute("dump " + At("pl.meta"));
  ASSERT_EQ(dump.code, 0) << dump.output;
  auto json = nlohmann::json::parse(dump.output);
  const auto& root = json["records"][0];
  EXPECT_EQ(root["record"], "ClassWithMembersAndTypes");
  EXPECT_EQ(root["class"], "PlayerData+PlayerDynamicData");
  EXPECT_EQ(root["members"][0]["name"], "playerCash");
  EXPECT_EQ(root["members"][0]["value"], 75);
  // The name is a string object with a record of its own, so its text lies one level deeper than
  // the cash, which is a plain number in the member.
  EXPECT_EQ(root["members"][2]["value"]["value"], "Ann");
}

TEST_F(DinerSaveToolTest, DamagedFilesAndBadInputFailWithAReason) {
  testsupport::WriteTextFile(dir / "empty.meta", "");
  // The length is given because the text begins with a zero byte: without it the string would be
  // empty, and this case would repeat the one for the empty file.
  testsupport::WriteTextFile(dir / "junk.meta", std::string("\0\1\0\0\0", 5));
  testsupport::WriteTextFile(dir / "typo.json", R"({"playerCash": 1, "playerLevel": 0, "playerNmae": "x", "currentXps": 0})");
  // 3000000000 is above 2147483647, the largest Int32.
  testsupport::WriteTextFile(dir / "big.json", R"({"playerCash": 3000000000, "playerLevel": 0, "playerName": "x", "currentXps": 0})");
  // What can stand where a save file is expected: none of it may hang, abort or fill the memory.
  std::filesystem::create_directories(dir / "folder.meta");
  // Opening a pipe to read normally waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo((dir / "pipe.meta").c_str(), 0644), 0);
  // Reading this device never reaches an end. The expected message names the link's target, not
  // the link.
  std::filesystem::create_symlink("/dev/zero", dir / "zero.meta");
  // 4 << 20 is 4194304, so this file is one byte over the limit quoted in the message.
  testsupport::WriteTextFile(dir / "huge.meta", std::string((std::size_t{4} << 20) + 1, '\0'));
  const std::pair<std::string, const char*> cases[] = {
      {"check " + At("empty.meta"), "empty"},
      {"check " + At("junk.meta"), "ends inside"},
      {"check " + At("missing.meta"), "does not exist"},
      {"check " + At("folder.meta"), "is a folder, not a file"},
      {"dump " + At("folder.meta"), "is a folder, not a file"},
      {"check " + At("pipe.meta"), "is a named pipe, not a regular file"},
      {"check " + At("zero.meta"), "is a character device, not a regular file"},
      {"check " + At("huge.meta"), "damaged: the file is 4194305 bytes, more than the 4194304"},
      {"write profile --json " + At("folder.meta") + " " + At("x.meta"), "is a folder"},
      {"dump " + At("junk.meta"), "damaged"},
      {"write profile --json " + At("typo.json") + " " + At("x.meta"), "unknown field \"playerNmae\""},
      {"write profile --json " + At("big.json") + " " + At("x.meta"), "profile.playerCash: out of the Int32 range"},
  };
  for (const auto& [arguments, reason] : cases) {
    SCOPED_TRACE(arguments);
    ToolRun run = Execute(arguments);
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
  }
  // Three of the cases name x.meta as their output; a refused write must not leave it behind.
  EXPECT_FALSE(std::filesystem::exists(dir / "x.meta"));
}

}  // namespace
}  // namespace game
