/*
 * Finds the folder that holds the game's JSON records and reads them, either one file or a whole
 * folder in name order. Both loaders ask ResourceRoot for the base path on each call, so a changed
 * override takes effect from the next load. Failures go to the log and reach the caller only as a
 * shorter list or an empty optional.
 */
#include "platform/resources/resource_folder.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace platform::resources {
namespace {

struct RootOverride {
  std::mutex mutex;
  std::filesystem::path root;
};

// A function-local static is built on first use, so the override also works while other static
// objects are still being set up.
RootOverride& Override() {
  static RootOverride value;
  return value;
}

std::optional<nlohmann::json> ParseFile(const std::filesystem::path& path) {
  auto text = storage::ReadFileText(path);
  if (!text) {
    log::Error("resources: could not read " + path.string());
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(*text);
  } catch (const nlohmann::json::exception& e) {
    // The message names the line and column of a syntax fault, or the number too large for a
    // double (out_of_range).
    log::Error("resources: " + path.string() + ": " + e.what());
    return std::nullopt;
  }
}

}  // namespace

std::filesystem::path ResourceRoot() {
  {
    std::lock_guard lock(Override().mutex);
    if (!Override().root.empty()) return Override().root;
  }
  // Read again on each call; a variable set to nothing counts as unset.
  if (const char* env = std::getenv("DINER_RESOURCE_DIR"); env != nullptr && *env != '\0') return env;
  // An installed game keeps its resources in <prefix>/share/diner-revival/resources, beside
  // <prefix>/bin; a game run from its build tree reads the source tree's folder.
  static const std::filesystem::path installed = [] {
    // Runs once, on the first call that gets this far, and the answer is kept for the rest of the
    // process.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::path();
    // Two steps up from the program: /opt/diner/bin/game gives /opt/diner, then
    // /opt/diner/share/diner-revival/resources.
    const auto candidate = exe.parent_path().parent_path() / "share" / "diner-revival" / "resources";
    return std::filesystem::is_directory(candidate, ec) ? candidate : std::filesystem::path();
  }();
  if (!installed.empty()) return installed;
  return DINER_RESOURCE_DIR;
}

void SetResourceRoot(std::filesystem::path root) {
  std::lock_guard lock(Override().mutex);
  Override().root = std::move(root);
}

std::vector<ResourceRecord> LoadAll(std::string_view folder) {
  const auto dir = ResourceRoot() / folder;
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    log::Warn("resources: no folder " + dir.string());
    return {};
  }

  std::vector<std::filesystem::path> files;
  // The error_code forms report a listing fault instead of throwing. A fault ends the loop, and
  // the files found before it are still loaded.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const auto& path = it->path();
    // Kept apart from `ec`, which the loop tests, so one file whose type cannot be read is skipped
    // without ending the listing.
    std::error_code typeError;
    if (path.extension() == ".json" && it->is_regular_file(typeError)) files.push_back(path);
  }
  if (ec) log::Error("resources: could not list " + dir.string() + ": " + ec.message());

  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
    return a.filename().string() < b.filename().string();
  });

  std::vector<ResourceRecord> records;
  records.reserve(files.size());
  for (auto& path : files) {
    if (auto json = ParseFile(path)) {
      // Braced values are evaluated left to right, so the stem is taken before the path is moved
      // away.
      records.push_back({path.stem().string(), std::move(path), std::move(*json)});
    }
  }
  return records;
}

std::optional<nlohmann::json> LoadOne(std::string_view relativePath) {
  const auto path = ResourceRoot() / relativePath;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    log::Warn("resources: no file " + path.string());
    return std::nullopt;
  }
  return ParseFile(path);
}

bool StaysInsideFolder(std::string_view relativePath) {
  if (relativePath.empty() || relativePath.find('\\') != std::string_view::npos) return false;
  const std::filesystem::path path{std::string(relativePath)};
  if (path.is_absolute() || path.has_root_name()) return false;
  // Whole steps are compared, so "a..b.json" passes, while "a/../b.json" is refused although it
  // would end up inside.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

}  // namespace platform::resources
