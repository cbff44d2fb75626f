#include "temp_dir.h"  // same folder: the support library itself does not get tests/ on its path

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/storage/save_writer.h"

namespace testsupport {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "diner-test-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "could not create a temporary folder from " << pattern;
  }
  path_ = pattern;
}

namespace {
// Saves go through the background writer: a test that reads, writes or removes files first lets
// what is on its way land, as a later run of the game would find it.
void SettleSaves() {
  if (auto* writer = platform::storage::SaveWriter::SharedIfStarted()) writer->Flush();
}
}  // namespace

TempDir::~TempDir() {
  SettleSaves();
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

ScopedEnv::ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
  if (const char* old = std::getenv(name_.c_str())) previous_ = old;
  if (value) {
    ::setenv(name_.c_str(), value->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

ScopedEnv::~ScopedEnv() {
  if (previous_) {
    ::setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

void WriteTextFile(const std::filesystem::path& path, std::string_view text) {
  SettleSaves();
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) ADD_FAILURE() << "could not write " << path;
}

std::string ReadTextFile(const std::filesystem::path& path) {
  SettleSaves();
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace testsupport
