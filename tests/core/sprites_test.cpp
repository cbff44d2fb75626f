// The pictures the content names: every sprite a scene, a template or a store record names has
// its file in resources/sprites, drawn by tools/sprites/draw_sprites.py (the interface's glyphs and
// the finishes' swatches) or rendered by the game from the items' looks
// (`diner-revival --bake-icons resources/sprites`: furniture, kitchen equipment, groceries, dishes).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path Resources() { return fs::path(DINER_TEST_FIXTURES) / ".." / ".." / "resources"; }

// The fields whose values are sprite names (a name, or a list of names).
const std::set<std::string> kSpriteFields = {"sprite",         "itemSprite",  "catSprite",          "subSprite",
                                             "itemDisplayImg", "displayImage", "defaultButtonSprite", "soundImages"};

using Names = std::map<std::string, std::set<std::string>>;  // sprite -> the files naming it

void Collect(const nlohmann::json& j, const std::string& file, Names& names) {
  if (j.is_object()) {
    for (const auto& [key, value] : j.items()) {
      if (kSpriteFields.count(key)) {
        if (value.is_string() && !value.get<std::string>().empty()) names[value.get<std::string>()].insert(file);
        if (value.is_array())
          for (const auto& v : value)
            if (v.is_string() && !v.get<std::string>().empty()) names[v.get<std::string>()].insert(file);
      }
      Collect(value, file, names);
    }
  } else if (j.is_array()) {
    for (const auto& v : j) Collect(v, file, names);
  }
}

// Every sprite the content in `folder` names, recursively.
Names NamedIn(const std::string& folder) {
  Names names;
  for (const auto& entry : fs::recursive_directory_iterator(Resources() / folder)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    EXPECT_FALSE(j.is_discarded()) << entry.path();
    Collect(j, fs::relative(entry.path(), Resources()).generic_string(), names);
  }
  return names;
}

Names AllNamed() {
  Names all;
  for (const char* folder : {"scenes", "templates", "DataLoad"})  // the scenes, templates and store records
    for (const auto& [name, files] : NamedIn(folder)) all[name].insert(files.begin(), files.end());
  EXPECT_FALSE(all.empty()) << "no sprite names found under " << Resources();
  return all;
}

fs::path PictureOf(const std::string& name) { return Resources() / "sprites" / (name + ".png"); }

std::string Where(const std::set<std::string>& files) {
  std::string out;
  for (const auto& f : files) out += (out.empty() ? "" : ", ") + f;
  return out;
}

// An RGBA PNG: the signature, then the header chunk with colour type 6.
bool IsRgbaPng(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 26> head{};
  if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
  const std::array<unsigned char, 8> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return std::equal(signature.begin(), signature.end(), head.begin()) &&
         std::string(head.begin() + 12, head.begin() + 16) == "IHDR" && head[25] == 6;
}

TEST(SpritesTest, EveryNamedSpriteHasItsPicture) {
  std::string missing, unreadable;
  for (const auto& [name, files] : AllNamed()) {
    if (!fs::is_regular_file(PictureOf(name)))
      missing += "\n  " + name + " (named in " + Where(files) + ")";
    else if (!IsRgbaPng(PictureOf(name)))
      unreadable += "\n  " + name;
  }
  EXPECT_TRUE(missing.empty()) << "no picture in resources/sprites for:" << missing
                               << "\nrun /usr/bin/python3 tools/sprites/draw_sprites.py, or diner-revival --bake-icons "
                                  "resources/sprites for the items' and dishes' pictures";
  EXPECT_TRUE(unreadable.empty()) << "not an RGBA PNG:" << unreadable;
}

}  // namespace
