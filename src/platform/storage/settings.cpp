#include "platform/storage/settings.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/save_writer.h"

namespace platform::storage {
namespace {

constexpr const char* kFileName = "settings.json";
// The settings share no state with the save files; their place in the writer's order is last.
constexpr int kSettingsRank = 100;
// A settings file is a few hundred bytes; anything this large is not read at all.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

std::optional<int> AsInt(const nlohmann::json& value) {
  if (value.is_number_unsigned()) {
    const auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
    return static_cast<int>(v);
  }
  if (value.is_number_integer()) {
    const auto v = value.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(v);
  }
  return std::nullopt;
}

}  // namespace

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {}

Settings& Settings::Shared() {
  static Settings* shared = [] {
    auto* settings = new Settings();
    settings->followsConfigDirectory_ = true;
    return settings;
  }();
  return *shared;
}

int Settings::GetInt(std::string_view key, int defaultValue) {
  std::lock_guard lock(mutex_);
  EnsureLoadedLocked();
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void Settings::SetInt(std::string_view key, int value) {
  std::lock_guard lock(mutex_);
  EnsureLoadedLocked();
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value) return;
  values_.insert_or_assign(std::string(key), value);
  SaveLocked(Write::InBackground);
}

bool Settings::HasKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  EnsureLoadedLocked();
  return values_.find(key) != values_.end();
}

void Settings::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  EnsureLoadedLocked();
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  SaveLocked(Write::InBackground);
}

bool Settings::Save() {
  std::lock_guard lock(mutex_);
  EnsureLoadedLocked();
  return SaveLocked(Write::Now);
}

std::filesystem::path Settings::file() {
  std::lock_guard lock(mutex_);
  EnsureLoadedLocked();
  return file_;
}

void Settings::EnsureLoadedLocked() {
  if (followsConfigDirectory_) {
    auto current = ConfigDirectory() / kFileName;
    if (current != file_) {
      file_ = std::move(current);
      loaded_ = false;
    }
  }
  if (!loaded_) LoadLocked();
}

void Settings::LoadLocked() {
  loaded_ = true;
  values_.clear();
  brokenContents_.reset();

  unreadable_ = false;
  const auto broken = [&](std::string_view what, const std::string& contents) {
    log::Warn("settings: " + file_.string() + " " + std::string(what) +
              "; a copy is kept as " + file_.filename().string() + ".broken when settings are next saved");
    brokenContents_ = contents;
  };

  RemoveStaleTemporaryFiles(file_.parent_path());
  // ReadFile first lets a value set a moment ago land (it may still be on its way to the disk).
  FileRead read = ReadFile(file_, kMaxFileBytes);
  if (read.missing) return;  // first run: defaults
  if (!read.ok()) {
    // Something is there that cannot be read: it may hold the player's settings, so it is left
    // alone; this run's changes are kept in memory only.
    unreadable_ = true;
    log::Warn("settings: " + file_.string() + " " + read.error +
              "; using the defaults, and settings changed in this run are not saved over it");
    return;
  }
  const std::optional<std::string> text(std::in_place, read.bytes.begin(), read.bytes.end());

  Parsed parsed = Parse(*text);
  values_ = std::move(parsed.values);
  if (parsed.problem) broken(*parsed.problem, *text);
}

Settings::Parsed Settings::Parse(std::string_view text) {
  Parsed parsed;
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // Not only syntax: a number too large for a double (1e999) is refused with out_of_range.
    parsed.problem = std::string("is not valid JSON (") + e.what() + "); using the defaults";
    return parsed;
  }
  if (!root.is_object()) {
    parsed.problem = std::string("holds a JSON ") + root.type_name() + ", not an object; using the defaults";
    return parsed;
  }

  std::vector<std::string> rejected;
  for (const auto& [key, value] : root.items()) {
    if (auto v = AsInt(value)) {
      parsed.values.emplace(key, *v);
    } else {
      rejected.push_back(key);
    }
  }
  if (!rejected.empty()) {
    std::string keys;
    for (const auto& key : rejected) {
      if (!keys.empty()) keys += ", ";
      keys += '"' + key + '"';
    }
    parsed.problem = "has values that are not whole numbers in the range of int (" + keys +
                     "); those keys use their defaults";
  }
  return parsed;
}

bool Settings::SaveLocked(Write when) {
  if (unreadable_) return false;  // said once, when it was read
  if (brokenContents_) {
    auto aside = file_;
    aside += ".broken";
    // Never replace the broken file before its copy is safe: the copy is written here and now
    // (once per broken file), before the new settings are handed to the writer.
    if (!WriteFileAtomically(aside, std::string_view(*brokenContents_))) return false;
    brokenContents_.reset();
  }
  nlohmann::json root = nlohmann::json::object();
  for (const auto& [key, value] : values_) root[key] = value;
  const std::string text =
      root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  SaveWriter& writer = SaveWriter::Shared();
  if (when == Write::Now) {
    // Older bytes still on their way must not land after these.
    writer.FlushFile(file_);
    return WriteFileAtomically(file_, std::string_view(text));
  }
  // A slider dragged for a second is many changes; the writer keeps only the newest. A failed
  // write is logged and not retried: the next change writes the whole store again.
  writer.Stage(file_, std::vector<std::uint8_t>(text.begin(), text.end()), kSettingsRank, SaveWriter::Retry::No);
  writer.Commit();
  return true;
}

}  // namespace platform::storage
