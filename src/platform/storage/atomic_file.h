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

// Reads a whole file; none when it is missing or unreadable.
std::optional<std::vector<std::uint8_t>> ReadFileBytes(const std::filesystem::path& path);
std::optional<std::string> ReadFileText(const std::filesystem::path& path);

// Test hook: called after the temporary file is complete and before the rename. Returning
// false aborts the write there, as a crash or a power cut at that moment would.
using BeforeRenameHook = std::function<bool(const std::filesystem::path& temporary)>;
void SetBeforeRenameHookForTesting(BeforeRenameHook hook);

}  // namespace platform::storage
