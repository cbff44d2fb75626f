// Saving and loading files in the data directory.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "persistence/serialization_manager.h"
#include "persistence_test_util.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/save_writer.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace game {
namespace {

using persistence_test::FileBytes;
using persistence_test::ScopedDataDir;
using persistence_test::WriteBytes;

PlayerDynamicData Profile(std::int32_t cash) {
  PlayerDynamicData profile;
  profile.playerCash = cash;
  return profile;
}

TEST(SerializationManagerTest, AMissingFileLoadsAsNoneWithoutALogLine) {
  ScopedDataDir data;
  platform::log::ScopedCapture log;
  EXPECT_FALSE(SerializationManager::Load("pl", "pldata"));
  EXPECT_TRUE(log.lines().empty());
}

TEST(SerializationManagerTest, SaveCreatesTheDirectoryAndLoadReadsTheRecordBack) {
  ScopedDataDir data;
  ASSERT_TRUE(SerializationManager::Save("pl", "pldata", Profile(725)));
  ASSERT_TRUE(SerializationManager::FlushSaves());
  EXPECT_TRUE(std::filesystem::exists(data / "pl" / "pldata.meta"));
  auto loaded = SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->playerCash, 725);
}

TEST(SerializationManagerTest, DamagedFilesLoadAsNoneAndAreKeptAside) {
  ScopedDataDir data;
  ASSERT_TRUE(SerializationManager::Save("pl", "pldata", Profile(900)));
  const auto whole = FileBytes(data / "pl" / "pldata.meta");
  const std::vector<std::uint8_t> truncated(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));

  for (const auto& bytes : {std::vector<std::uint8_t>{}, truncated}) {
    SCOPED_TRACE(bytes.size());
    WriteBytes(data / "pl" / "pldata.meta", bytes);
    platform::log::ScopedCapture log;
    EXPECT_FALSE(SerializationManager::Load("pl", "pldata"));
    EXPECT_TRUE(log.contains("Failed to load Data"));
    EXPECT_TRUE(log.contains("pldata.meta is damaged"));
  }
  // The truncated one is kept for repair; an empty file holds nothing worth keeping.
  EXPECT_EQ(FileBytes(data / "pl" / "pldata.meta.damaged"), truncated);
}

TEST(SerializationManagerTest, ARecordOfAnotherKindIsTreatedAsDamage) {
  ScopedDataDir data;
  ASSERT_TRUE(SerializationManager::Save("pl", "pldata", PurchasedCategory{}));
  platform::log::ScopedCapture log;
  EXPECT_FALSE(SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata"));
  EXPECT_TRUE(log.contains("Failed to load Data"));
  EXPECT_TRUE(log.contains("holds a purchases record"));
}

// A write cut short between writing the new bytes and replacing the file leaves the old file
// whole, leaves no temporary file, is reported with the file's name, and is tried again.
TEST(SerializationManagerTest, AnInterruptedSaveLeavesThePreviousFileWholeAndIsTriedAgain) {
  ScopedDataDir data;
  ASSERT_TRUE(SerializationManager::Save("pl", "pldata", Profile(1000)));
  const auto before = FileBytes(data / "pl" / "pldata.meta");
  auto& writer = platform::storage::SaveWriter::Shared();
  writer.SetRetryDelayForTesting(std::chrono::milliseconds(20));

  std::atomic<int> interrupted{0};
  platform::storage::SetBeforeRenameHookForTesting([&](const std::filesystem::path&) {
    ++interrupted;
    return false;
  });
  platform::log::ScopedCapture log;
  EXPECT_TRUE(SerializationManager::Save("pl", "pldata", Profile(5)));
  EXPECT_FALSE(SerializationManager::FlushSaves(std::chrono::milliseconds(100)));
  EXPECT_GE(interrupted.load(), 2) << "the failed write was not tried again";
  // Read straight from the disk: ReadFileBytes would wait for the pending write.
  std::ifstream in(data / "pl" / "pldata.meta", std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), before);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data / "pl")) ++files;
  EXPECT_EQ(files, 1u) << "the temporary file was left behind";

  platform::storage::SetBeforeRenameHookForTesting(nullptr);
  EXPECT_TRUE(SerializationManager::FlushSaves());
  // Read once the writer is done: it logs from its own thread.
  EXPECT_TRUE(log.contains("could not save " + (data / "pl" / "pldata.meta").string() + ": interrupted before the rename"));
  EXPECT_EQ(SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata")->playerCash, 5);
  writer.SetRetryDelayForTesting(platform::storage::SaveWriter::kRetryDelay);
}

void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

TEST(SerializationManagerTest, LoadImageDecodesPngAndJpegAndNothingElse) {
  ScopedDataDir data;
  const std::uint8_t pixels[2 * 3 * 3] = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9, 80, 80, 80, 200, 200, 200};
  std::vector<std::uint8_t> png, jpeg;
  stbi_write_png_to_func(AppendBytes, &png, 3, 2, 3, pixels, 9);
  stbi_write_jpg_to_func(AppendBytes, &jpeg, 3, 2, 3, pixels, 90);
  ASSERT_TRUE(SerializationManager::SaveAsset("pictures", "a.png", png));
  ASSERT_TRUE(SerializationManager::SaveAsset("pictures", "b.jpg", jpeg));
  ASSERT_TRUE(SerializationManager::SaveAsset("pictures", "c.bin", std::vector<std::uint8_t>{'G', 'I', 'F', '8'}));
  EXPECT_EQ(FileBytes(data / "pictures" / "a.png"), png);  // no extension added

  auto a = SerializationManager::LoadImage("pictures", "a.png");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->width, 3);
  EXPECT_EQ(a->height, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(a->rgba.begin(), a->rgba.begin() + 4), (std::vector<std::uint8_t>{255, 0, 0, 255}));
  auto b = SerializationManager::LoadImage("pictures", "b.jpg");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 3);
  EXPECT_FALSE(SerializationManager::LoadImage("pictures", "c.bin"));
  EXPECT_FALSE(SerializationManager::LoadImage("pictures", "missing.png"));
  EXPECT_FALSE(SerializationManager::LoadImage("nowhere", "a.png"));
  png.resize(png.size() / 2);
  ASSERT_TRUE(SerializationManager::SaveAsset("pictures", "broken.png", png));
  EXPECT_FALSE(SerializationManager::LoadImage("pictures", "broken.png"));
}

}  // namespace
}  // namespace game
