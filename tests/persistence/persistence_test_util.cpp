/*
 * Moves raw bytes between the persistence tests and the disk. Fixtures are parsed from annotated
 * hex text, while save files are read back or overwritten as plain bytes, so a test can compare or
 * plant exact file contents.
 */
#include "persistence_test_util.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/storage/atomic_file.h"
#include "platform/storage/save_writer.h"

namespace persistence_test {

std::vector<std::uint8_t> ReadHexFixture(const std::string& name) {
  std::ifstream in(std::filesystem::path(DINER_TEST_FIXTURES) / "persistence" / name);
  EXPECT_TRUE(in) << "missing fixture " << name;
  std::vector<std::uint8_t> bytes;
  std::string line;
  while (std::getline(in, line)) {
    // Without a "#", find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string word;
    while (words >> word) bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
  }
  return bytes;
}

std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) {
  // A read that yields no value becomes an empty vector, so callers cannot tell it from an empty
  // file.
  return platform::storage::ReadFileBytes(path).value_or(std::vector<std::uint8_t>{});
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Bytes of this file still on their way through the save writer would land over these.
  if (auto* writer = platform::storage::SaveWriter::SharedIfStarted()) writer->Flush();
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace persistence_test
