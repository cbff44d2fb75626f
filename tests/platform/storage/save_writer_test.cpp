#include "platform/storage/save_writer.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using platform::storage::SaveWriter;
using testsupport::ReadTextFile;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The files handed over together reach the disk lowest rank first, each with its newest bytes.
TEST(SaveWriterTest, NewestBytesWinAndFilesLandInRankOrder) {
  testsupport::TempDir temp;
  std::mutex mutex;
  std::vector<std::string> order;
  platform::storage::SetBeforeRenameHookForTesting([&](const fs::path& temporary) {
    std::lock_guard lock(mutex);
    order.push_back(temporary.filename().string().substr(0, 1));
    return true;
  });
  {
    SaveWriter writer;
    writer.Stage(temp / "p", Bytes("old profile"), 3);
    writer.Stage(temp / "b", Bytes("purchases"), 0);
    writer.Stage(temp / "r", Bytes("restaurant"), 1);
    writer.Stage(temp / "p", Bytes("new profile"), 3);
    writer.Commit();
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(writer.stats().committed, 3u);
    EXPECT_EQ(writer.stats().written, 3u);
    EXPECT_EQ(writer.stats().failures, 0u);
  }
  platform::storage::SetBeforeRenameHookForTesting(nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"b", "r", "p"}));
  EXPECT_EQ(ReadTextFile(temp / "p"), "new profile");
}

// A folder that cannot be written: the failure names the file and the reason, the caller is
// never held up, the files ranked after it wait for it, and all land once the folder is fixed.
TEST(SaveWriterTest, AFailedWriteIsReportedAndRetriedAndTheFilesAfterItWait) {
  testsupport::TempDir temp;
  testsupport::WriteTextFile(temp / "saves", "a file where the saves folder should be");
  platform::log::ScopedCapture log;
  {
    SaveWriter writer;
    writer.SetRetryDelayForTesting(std::chrono::milliseconds(10));
    writer.Stage(temp / "saves" / "purchases.meta", Bytes("bought"), 0);
    writer.Stage(temp / "profile.meta", Bytes("paid"), 1);
    writer.Commit();
    EXPECT_FALSE(writer.Flush(std::chrono::milliseconds(100)));
    EXPECT_GE(writer.stats().failures, 2u);
    EXPECT_FALSE(fs::exists(temp / "profile.meta")) << "the payment reached the disk before the purchase";

    fs::remove(temp / "saves");
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(writer.stats().written, 2u);
  }
  EXPECT_EQ(ReadTextFile(temp / "saves" / "purchases.meta"), "bought");
  EXPECT_EQ(ReadTextFile(temp / "profile.meta"), "paid");
  EXPECT_TRUE(log.contains("could not save " + (temp / "saves" / "purchases.meta").string() + ": cannot create a file in"));
  EXPECT_TRUE(log.contains("trying again in"));
}

// A file staged without retries is dropped after one logged failure, and the ones after it go on.
TEST(SaveWriterTest, AFileStagedWithoutRetriesIsDroppedAfterOneFailure) {
  testsupport::TempDir temp;
  testsupport::WriteTextFile(temp / "config", "not a folder");
  platform::log::ScopedCapture log;
  {
    SaveWriter writer;
    writer.Stage(temp / "config" / "settings.json", Bytes("{}"), 0, SaveWriter::Retry::No);
    writer.Stage(temp / "after.meta", Bytes("after"), 1);
    writer.Commit();
    EXPECT_TRUE(writer.Flush());
    EXPECT_EQ(writer.stats().failures, 1u);
  }
  EXPECT_EQ(ReadTextFile(temp / "after.meta"), "after");
  EXPECT_TRUE(log.contains("could not save " + (temp / "config" / "settings.json").string()));
}

}  // namespace
