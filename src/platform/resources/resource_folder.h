#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::resources {

// The resource folder: authored records (scenes, templates, catalogue records) as JSON files.
//
// Its root is, first match wins: SetResourceRoot(path); $DINER_RESOURCE_DIR; the installed copy in
// <prefix>/share/diner-revival/resources when the game runs from <prefix>/bin; the repository's
// resources/ folder, fixed at build time. Paths given to LoadAll and LoadOne are relative to it.

struct ResourceRecord {
  std::string name;             // file name without ".json"
  std::filesystem::path path;   // full path, for messages
  nlohmann::json json;
};

std::filesystem::path ResourceRoot();
// An empty path clears the override.
void SetResourceRoot(std::filesystem::path root);

// Every "*.json" file directly under root/folder (sub-folders are not searched), sorted by file
// name in byte order so the result is the same on every machine. A file that is not valid JSON
// gives one error naming the file and the position of the fault, and is left out; the others still
// load. A missing folder gives one warning and no records.
std::vector<ResourceRecord> LoadAll(std::string_view folder);

// Whether a file name written in a resource record stays inside the folder it is relative to:
// not empty, not absolute, no ".." step and no backslash. Records naming anything else are refused.
bool StaysInsideFolder(std::string_view relativePath);

// One file, e.g. "scenes/restaurant.json". None, with one warning (missing) or one error (not
// valid JSON), when it cannot be loaded.
std::optional<nlohmann::json> LoadOne(std::string_view relativePath);

}  // namespace platform::resources
