// Writes the scene reader's seed corpus and dictionary from the game's own resources.
//
// Seeds: every template file as it is and as an instance in a scene, and the scene files cut into
// small one-object scenes (an object too large to be one keeps its components and gives its
// children a scene each), so that every seed is small enough to mutate quickly.
// Dictionary: the keys and short texts of those files and the authored fields of every component
// type they name, as the registry knows them.

#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"

namespace fs = std::filesystem;
using platform::Json;

namespace {

constexpr std::size_t kMaxSeedBytes = 8 * 1024;
constexpr std::size_t kMaxTokenBytes = 40;

struct Seeds {
  fs::path folder;
  int written = 0;
  std::set<std::string> tokens;
  std::set<std::string> types;

  void Write(const std::string& name, const std::string& text) {
    std::ofstream out(folder / (name + ".json"), std::ios::binary | std::ios::trunc);
    out << text;
    ++written;
  }

  void Collect(const Json& j) {
    if (j.is_object()) {
      for (auto it = j.begin(); it != j.end(); ++it) {
        tokens.insert(it.key());
        if (it.key() == "type" && it.value().is_string()) types.insert(it.value().get<std::string>());
        Collect(it.value());
      }
    } else if (j.is_array()) {
      for (const Json& e : j) Collect(e);
    } else if (j.is_string() && j.get<std::string>().size() <= kMaxTokenBytes) {
      tokens.insert(j.get<std::string>());
    }
  }

  // One object as a scene of its own, or, when it is too large, its components alone and each
  // child in turn.
  void Cut(const Json& object, const std::string& name) {
    const std::string text = Json{{"objects", Json::array({object})}}.dump(1);
    if (text.size() <= kMaxSeedBytes) {
      Write(name, text);
      return;
    }
    if (!object.is_object()) return;
    Json alone = object;
    alone.erase("children");
    const std::string aloneText = Json{{"objects", Json::array({alone})}}.dump(1);
    if (aloneText.size() <= kMaxSeedBytes) Write(name, aloneText);
    if (object.contains("children") && object["children"].is_array()) {
      int i = 0;
      for (const Json& child : object["children"]) Cut(child, name + "-" + std::to_string(i++));
    }
  }
};

std::optional<Json> Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Json j = Json::parse(text.str(), nullptr, false);
  if (j.is_discarded()) {
    std::fprintf(stderr, "make_scene_seeds: %s is not JSON; left out\n", file.c_str());
    return std::nullopt;
  }
  return j;
}

std::vector<fs::path> JsonFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// libFuzzer's dictionary format: one quoted token a line, with \" \\ and \xNN escapes.
std::string DictionaryLine(const std::string& token) {
  std::string line = "\"";
  for (const unsigned char c : token) {
    if (c == '"' || c == '\\') {
      line += '\\';
      line += static_cast<char>(c);
    } else if (c < 0x20 || c >= 0x7f) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      line += hex;
    } else {
      line += static_cast<char>(c);
    }
  }
  return line + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: make_scene_seeds RESOURCES OUT_DIR DICTIONARY\n");
    return 2;
  }
  const fs::path resources = argv[1];
  Seeds seeds;
  seeds.folder = argv[2];
  fs::create_directories(seeds.folder);

  for (const fs::path& file : JsonFiles(resources / "templates")) {
    const auto j = Read(file);
    if (!j) continue;
    seeds.Collect(*j);
    const std::string name = file.stem().string();
    seeds.Write("template-" + name, j->dump(1));
    seeds.Write("instance-" + name,
                Json{{"objects", Json::array({Json{{"template", name}, {"position", {1, 0, 2}}}})}}.dump(1));
  }
  for (const fs::path& file : JsonFiles(resources / "scenes")) {
    const auto j = Read(file);
    if (!j) continue;
    seeds.Collect(*j);
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) continue;
    int i = 0;
    for (const Json& object : (*j)["objects"]) seeds.Cut(object, file.stem().string() + "-" + std::to_string(i++));
  }

  // Every authored field of the component types named, including those the files leave unset.
  platform::log::SetSink([](platform::log::Level, std::string_view) {});
  for (const std::string& type : seeds.types)
    if (const platform::ComponentType* t = platform::ComponentRegistry::Shared().Find(type))
      for (const auto& field : t->fields) seeds.tokens.insert(field.name);
  for (const char* key : {"objects", "name", "tag", "layer", "active", "position", "rotation", "scale", "components",
                          "children", "template", "type", "enabled"})
    seeds.tokens.insert(key);

  std::ofstream dictionary(argv[3], std::ios::trunc);
  for (const std::string& token : seeds.tokens) dictionary << DictionaryLine("\"" + token + "\"") << "\n";
  std::printf("make_scene_seeds: %d seeds, %zu dictionary entries\n", seeds.written, seeds.tokens.size());
  return 0;
}
