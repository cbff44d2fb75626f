#include "persistence/serialization_manager.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <system_error>

#include "persistence/image_decoder.h"
#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/save_writer.h"

namespace game {
namespace {

std::filesystem::path DirectoryPath(std::string_view directoryName) {
  return platform::storage::DataDirectory() / std::string(directoryName);
}

// How many damaged copies of one save file are kept: "<item>.meta.damaged" is the newest,
// ".damaged.1" the one before, and so on; the oldest goes when a new one comes.
constexpr int kDamagedCopies = 3;

std::filesystem::path DamagedName(const std::filesystem::path& path, int age) {
  auto name = path;
  name += age == 0 ? std::string(".damaged") : ".damaged." + std::to_string(age);
  return name;
}

// Makes room for a new newest damaged copy by moving the older ones one age up.
void RotateDamagedCopies(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(DamagedName(path, kDamagedCopies - 1), ec);
  for (int age = kDamagedCopies - 2; age >= 0; --age)
    if (std::filesystem::exists(DamagedName(path, age), ec))
      std::filesystem::rename(DamagedName(path, age), DamagedName(path, age + 1), ec);
}

// Keeps the bytes of a damaged save next to it; the save tool can inspect and repair the copy.
void KeepDamagedCopy(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return;  // nothing worth keeping
  RotateDamagedCopies(path);
  const auto copy = DamagedName(path, 0);
  if (platform::storage::WriteFileAtomically(copy, bytes)) {
    platform::log::Warn("kept a copy of the damaged save file at " + copy.string());
  }
}

// Save files that exist but could not be read (no permission, a folder or a pipe in their place):
// they may hold the player's progress, so nothing is saved over them in this run.
std::mutex protectedMutex;
std::set<std::filesystem::path> protectedFiles;
std::vector<std::string> playerNotices;

bool IsProtected(const std::filesystem::path& path) {
  std::lock_guard lock(protectedMutex);
  return protectedFiles.contains(path);
}

// The order in which save files handed over together reach the disk (the writer's rank, lowest
// first). A kill can land between any two writes, and the player must never end up with less
// than they paid for, so every file that records what the player got is written before the
// profile that records what they paid:
//   purchases first: an item bought in the store is on disk before the cash it cost;
//   then the restaurant record (finishes, placed furniture and equipment): a placement is never
//     on disk without its purchase, since purchases are written earlier or in the same round;
//   then the restaurant's props (trash and stains cleared, grocery stock): groceries bought are
//     on disk before their price is;
//   the Career's day count with the props (nothing is paid for it);
//   the profile (cash, level, experience) last.
// A pair torn by a kill thus errs on the player's side: at worst an item or groceries without
// their price, or a placement not yet recorded (the bought item then waits in the store).
int SaveRank(std::string_view directoryName, std::string_view itemName) {
  if (directoryName == "Categories") return 0;
  if (directoryName == "RestaurantData") return itemName == "RestaurantData" ? 1 : 2;
  if (directoryName == "pl") return 3;
  return 2;
}

}  // namespace

std::filesystem::path SerializationManager::FilePath(std::string_view directoryName, std::string_view itemName) {
  return DirectoryPath(directoryName) / (std::string(itemName) + ".meta");
}

BinaryFormatter SerializationManager::GetBinaryFormatter() {
  SurrogateSelector selector;
  selector.AddSurrogate(Vector3Surrogate{});
  selector.AddSurrogate(QuaternionSurrogate{});
  return BinaryFormatter(std::move(selector));
}

bool SerializationManager::Save(std::string_view directoryName, std::string_view itemName, const SavedObject& saveData) {
  const BinaryFormatter formatter = GetBinaryFormatter();
  const auto path = FilePath(directoryName, itemName);
  if (IsProtected(path)) return false;  // said when it could not be read
  nrbf::WriteResult stream = formatter.Serialize(saveData);
  if (!stream.ok()) {
    platform::log::Error("could not encode " + path.string() + ": " + stream.error);
    return false;
  }
  // The writer creates the directory when it is missing, and logs and retries its own failures.
  platform::storage::SaveWriter::Shared().Stage(path, std::move(stream.bytes), SaveRank(directoryName, itemName));
  return true;
}

void SerializationManager::CommitSaves() { platform::storage::SaveWriter::Shared().Commit(); }

bool SerializationManager::FlushSaves(std::chrono::milliseconds timeout) {
  return platform::storage::SaveWriter::Shared().Flush(timeout);
}

std::optional<SavedObject> SerializationManager::Load(std::string_view directoryName, std::string_view itemName) {
  const auto path = FilePath(directoryName, itemName);
  // Temporary files left in the folder by a save that a kill or a power cut interrupted.
  platform::storage::RemoveStaleTemporaryFiles(path.parent_path());
  // ReadFile first lets bytes of this file that are still on their way land (read-your-writes).
  platform::storage::FileRead read = platform::storage::ReadFile(path, kMaxSaveFileBytes);
  if (read.missing) return std::nullopt;
  if (read.tooLarge) {
    // No save of the game comes near this: it is damaged, and not read into memory at all.
    platform::log::Diag("Failed to load Data");
    std::error_code ec;
    RotateDamagedCopies(path);
    const auto aside = DamagedName(path, 0);
    std::filesystem::rename(path, aside, ec);
    platform::log::Warn("the save file " + path.string() + " is damaged (it " + read.error + "); moved it to " +
                        aside.string() + "; using defaults");
    return std::nullopt;
  }
  if (!read.ok()) {
    platform::log::Diag("Failed to load Data");
    platform::log::Warn("the save file " + path.string() + " " + read.error +
                        "; playing on defaults, and nothing is saved over it in this run");
    {
      std::lock_guard lock(protectedMutex);
      if (protectedFiles.insert(path).second)
        playerNotices.push_back("A saved game file could not be read. This game will not be saved over it.");
    }
    return std::nullopt;
  }
  const BinaryFormatter formatter = GetBinaryFormatter();
  BinaryFormatter::Result result = formatter.Deserialize(read.bytes);
  if (!result.object) {
    platform::log::Diag("Failed to load Data");
    platform::log::Warn("the save file " + path.string() + " is damaged (" +
                        (read.bytes.empty() ? std::string("it is empty") : result.error) + "); using defaults");
    KeepDamagedCopy(path, read.bytes);
    return std::nullopt;
  }
  return std::move(result.object);
}

std::vector<std::string> SerializationManager::TakePlayerNotices() {
  std::lock_guard lock(protectedMutex);
  return std::exchange(playerNotices, {});
}

void SerializationManager::ReportUnexpectedRecord(std::string_view directoryName, std::string_view itemName,
                                                  const SavedObject& found) {
  const auto path = FilePath(directoryName, itemName);
  platform::log::Diag("Failed to load Data");
  platform::log::Warn("the save file " + path.string() + " holds a " + SavedObjectKind(found) +
                      " record, not the one kept there; using defaults");
  if (auto bytes = platform::storage::ReadFileBytes(path, kMaxSaveFileBytes)) KeepDamagedCopy(path, *bytes);
}

bool SerializationManager::SaveAsset(std::string_view directoryName, std::string_view itemName,
                                     std::span<const std::uint8_t> saveObject) {
  return platform::storage::WriteFileAtomically(DirectoryPath(directoryName) / std::string(itemName), saveObject);
}

std::optional<Texture2D> SerializationManager::LoadImage(std::string_view directoryName, std::string_view imageName) {
  const auto path = DirectoryPath(directoryName) / std::string(imageName);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  auto bytes = platform::storage::ReadFileBytes(path);
  if (!bytes) return std::nullopt;
  auto image = DecodePngOrJpeg(*bytes);
  if (!image) return std::nullopt;
  return Texture2D{image->width, image->height, std::move(image->rgba)};
}

}  // namespace game
