#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

namespace platform::render {

// Sprites by name: <resources>/sprites/<name>.png, loaded once into a texture. A name with no
// picture reads as none (reported once), and widgets then draw their plain colour.
class SpriteCache {
 public:
  struct Sprite {
    GLuint texture = 0;
    glm::ivec2 size{0};
  };

  explicit SpriteCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  const Sprite* Find(std::string_view name);
  void SetFolder(std::filesystem::path folder);

 private:
  void Clear();
  std::filesystem::path folder_;
  std::unordered_map<std::string, Sprite> sprites_;  // texture 0: no picture
};

}  // namespace platform::render
