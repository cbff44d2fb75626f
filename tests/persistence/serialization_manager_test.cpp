// Saving and loading files in the data directory.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <thread>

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
  // Counted on the writer's own thread, at the moment of each attempt: the old file and this
  // attempt's temporary file, and no temporary file of an earlier attempt.
  std::atomic<std::size_t> mostFiles{0};
  const auto countFiles = [&] {
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(data / "pl")) ++files;
    return files;
  };
  platform::storage::SetBeforeRenameHookForTesting([&](const std::filesystem::path&) {
    ++interrupted;
    mostFiles = std::max(mostFiles.load(), countFiles());
    return false;
  });
  platform::log::ScopedCapture log;
  EXPECT_TRUE(SerializationManager::Save("pl", "pldata", Profile(5)));
  // Handed to the writer, whose write keeps failing: the flush says so rather than success.
  EXPECT_FALSE(SerializationManager::FlushSaves(std::chrono::milliseconds(100)));
  // It is tried again every 20 ms; wait for the second try, however slow the machine (a sanitizer
  // build under load can take longer than the flush's wait for one attempt).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (interrupted.load() < 2 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GE(interrupted.load(), 2) << "the failed write was not tried again";
  // Read straight from the disk: ReadFileBytes would wait for the pending write.
  std::ifstream in(data / "pl" / "pldata.meta", std::ios::binary);
  EXPECT_EQ(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}), before);
  EXPECT_EQ(mostFiles.load(), 2u) << "a failed attempt left its temporary file behind";

  platform::storage::SetBeforeRenameHookForTesting(nullptr);
  EXPECT_TRUE(SerializationManager::FlushSaves());
  EXPECT_EQ(countFiles(), 1u) << "the temporary file was left behind";
  // Read once the writer is done: it logs from its own thread.
  EXPECT_TRUE(log.contains("could not save " + (data / "pl" / "pldata.meta").string() + ": interrupted before the rename"));
  EXPECT_EQ(SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata")->playerCash, 5);
  writer.SetRetryDelayForTesting(platform::storage::SaveWriter::kRetryDelay);
}

// Whatever stands where a save file goes is hostile until checked. Nothing hangs, aborts or fills
// the memory; a file that exists but cannot be read is never saved over, and the player is told;
// a file far too large for a save is damaged and moved aside.
TEST(SerializationManagerTest, HostileThingsInThePlaceOfASaveFile) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path&)> make;
    const char* says;
    bool keptAndNotSavedOver;
  };
  const Case cases[] = {
      {"a folder", [](const auto& p) { std::filesystem::create_directories(p); }, "is a folder, not a file", true},
      {"a named pipe", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a named pipe", true},
      {"a link to an endless device", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); },
       "is a character device", true},
      {"a file without read permission",
       [](const auto& p) {
         WriteBytes(p, {1, 2, 3});
         std::filesystem::permissions(p, std::filesystem::perms::none);
       },
       "cannot be opened: Permission denied", true},
      {"a file far larger than any save",
       [](const auto& p) { WriteBytes(p, std::vector<std::uint8_t>(SerializationManager::kMaxSaveFileBytes + 1, 0)); },
       "moved it to", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedDataDir data;
    const auto path = data / "pl" / "pldata.meta";
    std::filesystem::create_directories(path.parent_path());
    c.make(path);
    if (std::string(c.what) == "a file without read permission" && ::geteuid() == 0) continue;  // root reads anyway
    SerializationManager::TakePlayerNotices();

    platform::log::ScopedCapture log;
    EXPECT_FALSE(SerializationManager::Load("pl", "pldata"));
    EXPECT_TRUE(log.contains(path.string())) << "the message does not name the file";
    EXPECT_TRUE(log.contains(c.says));
    const auto notices = SerializationManager::TakePlayerNotices();
    if (c.keptAndNotSavedOver) {
      EXPECT_FALSE(SerializationManager::Save("pl", "pldata", Profile(600)));
      ASSERT_TRUE(SerializationManager::FlushSaves());
      EXPECT_NE(std::filesystem::symlink_status(path).type(), std::filesystem::file_type::regular)
          << "saved over it";
      EXPECT_EQ(notices.size(), 1u);
      std::error_code ec;  // give the folder's removal its permission back
      std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    } else {
      EXPECT_TRUE(std::filesystem::exists(data / "pl" / "pldata.meta.damaged"));
      EXPECT_TRUE(SerializationManager::Save("pl", "pldata", Profile(600)));
      EXPECT_EQ(SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata")->playerCash, 600);
    }
  }
}

// Each damaged save that is replaced keeps its bytes: the newest copy is ".damaged", the older
// ones are numbered, and the oldest goes once three are kept.
TEST(SerializationManagerTest, DamagedCopiesAreNumberedAndTheOldestGoes) {
  ScopedDataDir data;
  const auto path = data / "pl" / "pldata.meta";
  for (std::uint8_t n = 1; n <= 4; ++n) {
    WriteBytes(path, {n, n, n});
    platform::log::ScopedCapture log;
    EXPECT_FALSE(SerializationManager::Load("pl", "pldata"));
  }
  EXPECT_EQ(FileBytes(data / "pl" / "pldata.meta.damaged"), (std::vector<std::uint8_t>{4, 4, 4}));
  EXPECT_EQ(FileBytes(data / "pl" / "pldata.meta.damaged.1"), (std::vector<std::uint8_t>{3, 3, 3}));
  EXPECT_EQ(FileBytes(data / "pl" / "pldata.meta.damaged.2"), (std::vector<std::uint8_t>{2, 2, 2}));
  EXPECT_FALSE(std::filesystem::exists(data / "pl" / "pldata.meta.damaged.3"));
}

// Temporary files of the game's own naming, left by a write that a kill cut short, go when the
// folder is first read; other files stay.
TEST(SerializationManagerTest, TemporaryFilesLeftByAnInterruptedSaveAreRemoved) {
  ScopedDataDir data;
  const auto folder = data / "Categories";
  WriteBytes(folder / "PurchasedItems.meta.0123456789abcdef.tmp", {1});
  WriteBytes(folder / "notes.tmp", {1});
  WriteBytes(folder / "PurchasedItems.meta.0123456789abcdeg.tmp", {1});
  SerializationManager::Load("Categories", "PurchasedItems");
  EXPECT_FALSE(std::filesystem::exists(folder / "PurchasedItems.meta.0123456789abcdef.tmp"));
  EXPECT_TRUE(std::filesystem::exists(folder / "notes.tmp"));
  EXPECT_TRUE(std::filesystem::exists(folder / "PurchasedItems.meta.0123456789abcdeg.tmp"));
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
