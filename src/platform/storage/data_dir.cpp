/*
 * Works out the data, config and state folders afresh on each call, so a changed override or
 * environment variable takes effect at the next one. A getter copies its override under the shared
 * mutex, then passes the copy and its variable names to one resolver, which tries override,
 * environment and home in turn. The setters write under the same mutex.
 */
#include "platform/storage/data_dir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

namespace platform::storage {
namespace {

constexpr const char* kAppFolder = "diner-revival";

struct Overrides {
  std::mutex mutex;
  std::filesystem::path data;
  std::filesystem::path config;
  std::filesystem::path state;
};

// Built on first use, so a call made during another file's static initialization still finds a
// constructed mutex.
Overrides& GetOverrides() {
  static Overrides overrides;
  return overrides;
}

const char* NonEmptyEnv(const char* name) {
  if (name == nullptr) return nullptr;
  const char* value = std::getenv(name);
  return (value != nullptr && *value != '\0') ? value : nullptr;
}

std::filesystem::path HomeDirectory() {
  if (const char* home = NonEmptyEnv("HOME")) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when there is no fixed limit, hence the fallback size.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // A return of 0 with a null result means the user has no entry.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr && *result->pw_dir != '\0') {
    // pw_dir points into buffer, so its text is copied into the returned path before buffer is
    // destroyed.
    return result->pw_dir;
  }
  return {};
}

// Only shared bases get the app folder appended: DINER_DATA_DIR=/x gives /x, while
// XDG_DATA_HOME=/x gives /x/diner-revival.
std::filesystem::path Resolve(const std::filesystem::path& override, const char* ownVariable,
                              const char* xdgVariable, const char* homeRelative) {
  if (!override.empty()) return override;
  if (const char* own = NonEmptyEnv(ownVariable)) return own;
  if (const char* xdg = NonEmptyEnv(xdgVariable)) {
    std::filesystem::path base(xdg);
    if (base.is_absolute()) return base / kAppFolder;
  }
  const auto home = HomeDirectory();
  if (home.empty()) return kAppFolder;
  return home / homeRelative / kAppFolder;
}

}  // namespace

std::filesystem::path DataDirectory() {
  std::filesystem::path override;
  {
    std::lock_guard lock(GetOverrides().mutex);
    override = GetOverrides().data;
  }
  return Resolve(override, "DINER_DATA_DIR", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path ConfigDirectory() {
  std::filesystem::path override;
  {
    std::lock_guard lock(GetOverrides().mutex);
    override = GetOverrides().config;
  }
  return Resolve(override, "DINER_CONFIG_DIR", "XDG_CONFIG_HOME", ".config");
}

std::filesystem::path StateDirectory() {
  std::filesystem::path override;
  {
    std::lock_guard lock(GetOverrides().mutex);
    override = GetOverrides().state;
  }
  // The null name makes NonEmptyEnv skip the game's own variable.
  return Resolve(override, nullptr, "XDG_STATE_HOME", ".local/state");
}

void SetDataDirectoryOverride(std::filesystem::path path) {
  std::lock_guard lock(GetOverrides().mutex);
  GetOverrides().data = std::move(path);
}

void SetConfigDirectoryOverride(std::filesystem::path path) {
  std::lock_guard lock(GetOverrides().mutex);
  GetOverrides().config = std::move(path);
}

void SetStateDirectoryOverride(std::filesystem::path path) {
  std::lock_guard lock(GetOverrides().mutex);
  GetOverrides().state = std::move(path);
}

}  // namespace platform::storage
