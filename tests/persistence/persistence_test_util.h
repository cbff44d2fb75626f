#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/data_dir.h"
#include "support/temp_dir.h"

namespace persistence_test {

// A fresh data directory for the duration of a test.
class ScopedDataDir {
 public:
  ScopedDataDir() { platform::storage::SetDataDirectoryOverride(dir_.path()); }
  ~ScopedDataDir() { platform::storage::SetDataDirectoryOverride({}); }
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return dir_ / relative; }

 private:
  testsupport::TempDir dir_;
};

// Bytes of an annotated hex fixture: pairs of hex digits, "#" to the end of a line is a comment.
std::vector<std::uint8_t> ReadHexFixture(const std::string& name);

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace persistence_test
