#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace platform::storage {

// The settings store: named integers that outlive the app ("Sound", "senstivity", ...).
//
// The store is one JSON object of integers in a file, by default ConfigDirectory()/settings.json.
// It is read on first use. A missing file silently gives the defaults (every GetInt returns the
// default its caller passes). A broken file gives exactly one warning naming the file and what is
// wrong with it:
//   - not JSON, or not a JSON object at the top: every key reads as its default;
//   - an object with some bad entries (strings, booleans, fractions, integers outside the range of
//     int): those entries read as their defaults, the good ones are kept.
// Before the first save replaces a broken file, its bytes are kept next to it as
// "settings.json.broken", so nothing the player or a maintainer wrote there is lost.
//
// SetInt and DeleteKey hand the whole store to the background save writer at once (SaveWriter:
// atomic replacement, newest bytes win), so a value the game set is on disk a moment later and
// a slider dragged across many values costs the game thread no disk wait. A failed write warns
// (naming the file and the reason) and keeps the value in memory for this run. Reading a store
// waits for bytes of its file still on their way.
//
// Anything at the file's place that cannot be read (a folder, a named pipe, a file without read
// permission, a file over 1 MiB) gives one warning, the defaults, and is never saved over.
//
// Keys are any text. Bytes that are not valid UTF-8 are written as U+FFFD, so such a key does not
// read back under the same bytes in a later run; the rest of the file is unaffected.
//
// All operations are safe to call from any thread; none throws.
class Settings {
 public:
  // A store bound to one file (tests use these).
  explicit Settings(std::filesystem::path file);

  // The process-wide store. Its file follows ConfigDirectory(): if the config directory changes
  // (an override set or cleared), the next call reads the store found there.
  static Settings& Shared();

  int GetInt(std::string_view key, int defaultValue = 0);
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);

  // Writes the whole store now, on the calling thread. Returns false when the file could not be
  // written.
  bool Save();

  // The file this store reads and writes.
  std::filesystem::path file();

  // What the text of a settings file holds: the entries that read as integers and, for a broken
  // file, what is wrong with it (the words that follow the file's name in the warning).
  struct Parsed {
    std::map<std::string, int, std::less<>> values;
    std::optional<std::string> problem;
  };
  // Reads the text as the store reads its file. Never throws.
  static Parsed Parse(std::string_view text);

 private:
  Settings() = default;  // follows ConfigDirectory()

  void EnsureLoadedLocked();
  void LoadLocked();
  enum class Write { Now, InBackground };
  bool SaveLocked(Write when);

  std::mutex mutex_;
  bool followsConfigDirectory_ = false;
  std::filesystem::path file_;
  bool loaded_ = false;
  std::map<std::string, int, std::less<>> values_;
  // The bytes of a broken file, kept aside before the first save overwrites it.
  std::optional<std::string> brokenContents_;
  // Something that is not a readable file stands where the settings go (a folder, a pipe, a file
  // without read permission): it is never replaced.
  bool unreadable_ = false;
};

}  // namespace platform::storage
