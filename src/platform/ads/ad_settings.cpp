/*
 * Looks up one text setting at a time in a JSON file in the configuration directory. Nothing is
 * cached: each lookup reads and parses the file again, so an edit counts from the next call and a
 * malformed file warns each time.
 */
#include "platform/ads/ad_settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/data_dir.h"

namespace platform::ads {

std::optional<std::string> AdSetting(std::string_view key) {
  const std::filesystem::path file = storage::ConfigDirectory() / kAdSettingsFile;
  const storage::FileRead read = storage::ReadFile(file, std::size_t{1} << 20);
  if (read.missing) return std::nullopt;
  if (!read.ok()) {
    log::Warn(file.string() + " " + read.error + "; the advertising settings keep their defaults");
    return std::nullopt;
  }
  // With exceptions off, malformed text yields a discarded value instead of throwing. An array
  // must be refused here too, since find on it would just report the key as absent, without a
  // warning.
  const nlohmann::json json = nlohmann::json::parse(read.bytes.begin(), read.bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) {
    log::Warn(file.string() + ": not a JSON object of texts; the advertising settings keep their defaults");
    return std::nullopt;
  }
  const auto it = json.find(std::string(key));
  if (it == json.end()) return std::nullopt;
  if (!it->is_string()) {
    log::Warn(file.string() + ": \"" + std::string(key) + "\" must be a text; it keeps its default");
    return std::nullopt;
  }
  return it->get<std::string>();
}

// An empty text in the file still counts as set and wins over the fallback.
std::string AdSettingOr(std::string_view key, std::string_view fallback) {
  std::optional<std::string> value = AdSetting(key);
  return value ? std::move(*value) : std::string(fallback);
}

}  // namespace platform::ads
