#pragma once

// The set-up the engine's fuzz targets share: logging silenced, and a folder of the process's own
// (on tmpfs when there is one) as the data and config folder, removed when the process ends.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/data_dir.h"

namespace fuzz {

inline const std::filesystem::path& PrivateFolder(const char* name) {
  static std::filesystem::path folder;
  if (!folder.empty()) return folder;
  platform::log::SetSink([](platform::log::Level, std::string_view) {});
  std::string pattern = (std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
  pattern += std::string("/diner-fuzz-") + name + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) std::abort();
  folder = pattern;
  platform::storage::SetConfigDirectoryOverride(folder);
  platform::storage::SetDataDirectoryOverride(folder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  });
  return folder;
}

}  // namespace fuzz
