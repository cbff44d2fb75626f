#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::storage {

// Writes a whole file so that a reader sees either the old contents or the new ones, never a
// mix: the bytes go to a temporary file in the same directory, are flushed to disk, and the
// temporary file is renamed over the target. Missing parent directories are created.
// Returns false (and leaves any previous file untouched) when any step fails, with a warning
// that names the file and the reason.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view text);
// The same, silent: "" on success, else why it failed (with the operating system's reason).
std::string WriteFileAtomicallyOrReason(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// The one way the game reads a file. Whatever is at the path is hostile until checked: only a
// regular file is read (a folder, a named pipe, a device or a socket is refused without waiting
// on it), and never more than `maxBytes` of it (a link to an endless device stops there). Errors
// are values, never exceptions. Bytes of the file still on their way through the save writer
// land first.
inline constexpr std::size_t kDefaultReadLimit = std::size_t{64} << 20;

struct FileRead {
  std::vector<std::uint8_t> bytes;  // the whole file when ok()
  // Empty when read; else why not, worded to follow the file's name ("is a folder, not a file",
  // "cannot be opened: Permission denied", "is 70000000 bytes, more than the ... such a file can have").
  std::string error;
  bool missing = false;   // nothing is at the path (error is then "does not exist")
  bool tooLarge = false;  // a regular file larger than the limit
  bool ok() const { return error.empty(); }
};
FileRead ReadFile(const std::filesystem::path& path, std::size_t maxBytes = kDefaultReadLimit);

// ReadFile's bytes or text; none when the file is missing or cannot be read.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path,
                                                       std::size_t maxBytes = kDefaultReadLimit);
std::optional<std::string> ReadFileText(const std::filesystem::path& path, std::size_t maxBytes = kDefaultReadLimit);

// Removes the temporary files of this kind of write ("<name>.<16 hex digits>.tmp") that an
// interrupted write (a kill, a power cut) left in a folder. Once per folder and run, when it is
// first read, after the save writer has finished what it had on its way.
void RemoveStaleTemporaryFiles(const std::filesystem::path& folder);

// Test hook: called after the temporary file is complete and before the rename. Returning
// false aborts the write there, as a crash or a power cut at that moment would.
using BeforeRenameHook = std::function<bool(const std::filesystem::path& temporary)>;
void SetBeforeRenameHookForTesting(BeforeRenameHook hook);

}  // namespace platform::storage
