#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/binary_formatter.h"
#include "persistence/saved_records.h"

namespace game {

// A picture read from the data directory, as 8-bit RGBA rows from the top.
struct Texture2D {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Stores whole records as files in the data directory and reads them back. A record is addressed
// by a directory name and an item name: <data directory>/<directory>/<item>.meta.
//
// Unlike a plain create-truncate-write, every save replaces its file atomically (temporary file,
// then rename), so a save that is cut short leaves the previous file whole instead of a truncated
// one that would load as damaged and reset the player's progress. Saves leave the game thread:
// Save encodes the record and stages its bytes with the background writer
// (platform::storage::SaveWriter); the save service hands the frame's saves over at the end of
// every frame and waits for them on a pause or a loss of focus. Files handed over together are
// written in an order that keeps a torn set on the player's side (see SaveRank).
class SerializationManager {
 public:
  // The largest save file read. The game's own are a few kilobytes; reading needs at most 16x a
  // file's size in memory, so no save file can take more than 64 MB.
  static constexpr std::size_t kMaxSaveFileBytes = std::size_t{4} << 20;

  static std::filesystem::path FilePath(std::string_view directoryName, std::string_view itemName);

  // Encodes `saveData` and everything it references and stages the bytes for the background
  // writer; false when the record could not be encoded. Newer bytes of the same file replace
  // staged ones, so several saves in one frame cost one write.
  static bool Save(std::string_view directoryName, std::string_view itemName, const SavedObject& saveData);
  // Messages for the player about save files that could not be read, each given once.
  static std::vector<std::string> TakePlayerNotices();
  // Hands everything staged over to the writer (returns at once).
  static void CommitSaves();
  // Hands everything over and waits (bounded) until it is on disk; true when nothing is left.
  static bool FlushSaves(std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));

  // A file that exists but cannot be read (no permission; a folder, pipe or device in its place)
  // loads as none with a warning, and is never saved over in this run (Save returns false); the
  // player is told through TakePlayerNotices. A file over kMaxSaveFileBytes is damaged. Temporary
  // files left in the folder by an interrupted save are removed the first time it is read.
  // Damaged copies are numbered: ".damaged" is the newest, ".damaged.1" and ".damaged.2" older.
  //
  // The root record of the file (after any bytes of it still on their way are written), or none: silently when the file is missing; with the diagnostic
  // line "Failed to load Data" and a warning naming the file when it is unreadable or damaged. A
  // damaged file is first copied aside to "<item>.meta.damaged" so that the next save, which
  // replaces it, does not destroy what is left of the player's progress.
  static std::optional<SavedObject> Load(std::string_view directoryName, std::string_view itemName);

  // Load, for a caller that expects one kind of record: a file holding another kind is treated as
  // damaged (reported, copied aside, none returned), so the caller falls back to its defaults.
  template <class T>
  static std::optional<T> LoadRecord(std::string_view directoryName, std::string_view itemName) {
    std::optional<SavedObject> loaded = Load(directoryName, itemName);
    if (!loaded) return std::nullopt;
    if (T* record = std::get_if<T>(&*loaded)) return std::move(*record);
    ReportUnexpectedRecord(directoryName, itemName, *loaded);
    return std::nullopt;
  }

  // A new serialiser with the 3-vector and rotation surrogates registered.
  static BinaryFormatter GetBinaryFormatter();

  // Raw files: <data directory>/<directory>/<item>, no extension added.
  static bool SaveAsset(std::string_view directoryName, std::string_view itemName, std::span<const std::uint8_t> saveObject);
  // A PNG or JPEG picture written by SaveAsset; none when missing or not such a picture.
  static std::optional<Texture2D> LoadImage(std::string_view directoryName, std::string_view imageName);

 private:
  static void ReportUnexpectedRecord(std::string_view directoryName, std::string_view itemName, const SavedObject& found);
};

}  // namespace game
