// Feeds arbitrary text to the settings reader. Besides crashes and escaping exceptions, it checks
// that a store read from the text saves what it kept and that the saved file reads back whole,
// with the same values.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/log/log.h"
#include "private_folder.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/settings.h"

namespace {

std::filesystem::path g_folder;

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = fuzz::PrivateFolder("settings");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using platform::storage::Settings;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Settings::Parsed parsed = Settings::Parse(text);

  const std::filesystem::path file = g_folder / "settings.json";
  std::filesystem::remove(g_folder / "settings.json.broken");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  {
    Settings store(file);
    for (const auto& [key, value] : parsed.values)
      if (store.GetInt(key, value ^ 1) != value) std::abort();
    if (!store.Save()) std::abort();
  }
  // A broken file is kept aside, byte for byte, before the first save replaces it.
  if (parsed.problem && ReadAll(g_folder / "settings.json.broken") != text) std::abort();

  const Settings::Parsed saved = Settings::Parse(ReadAll(file));
  if (saved.problem || saved.values != parsed.values) std::abort();
  return 0;
}
