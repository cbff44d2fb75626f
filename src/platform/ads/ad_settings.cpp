#include "platform/ads/ad_settings.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/storage/data_dir.h"

namespace platform::ads {

std::optional<std::string> AdSetting(std::string_view key) {
  const std::filesystem::path file = storage::ConfigDirectory() / kAdSettingsFile;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Warn(file.string() + ": cannot be read; the advertising settings keep their defaults");
    return std::nullopt;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  const nlohmann::json json = nlohmann::json::parse(buffer.str(), nullptr, /*allow_exceptions=*/false);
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

std::string AdSettingOr(std::string_view key, std::string_view fallback) {
  std::optional<std::string> value = AdSetting(key);
  return value ? std::move(*value) : std::string(fallback);
}

}  // namespace platform::ads
