/*
 * Turns a sprite name into a GL texture on first use and answers later requests from the map. Find
 * records the name before it tries the file, so a failure is remembered just like a success and
 * the disk is not asked again until SetFolder changes the folder. The cache owns its textures:
 * loading and clearing need the GL context current, and a Sprite pointer from Find holds until the
 * next Clear.
 */
#include "platform/render/sprite_cache.h"

#include <stb_image.h>

#include "platform/log/log.h"
#include "platform/storage/atomic_file.h"

namespace platform::render {

namespace {
// The name becomes one file name inside the folder, so a separator or a dot entry is refused:
// "a/b" would lead into another folder.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}
}  // namespace

SpriteCache::~SpriteCache() { Clear(); }

void SpriteCache::Clear() {
  for (auto& [name, s] : sprites_)
    if (s.texture) glDeleteTextures(1, &s.texture);
  sprites_.clear();
}

void SpriteCache::SetFolder(std::filesystem::path folder) {
  // Setting the same folder again keeps the loaded textures and the remembered failures.
  if (folder == folder_) return;
  Clear();
  folder_ = std::move(folder);
}

const SpriteCache::Sprite* SpriteCache::Find(std::string_view name) {
  if (name.empty()) return nullptr;
  const std::string key(name);
  if (auto it = sprites_.find(key); it != sprites_.end()) return it->second.texture ? &it->second : nullptr;
  // The new entry has texture 0, and the early returns below leave it so, which is how a failure
  // is cached. The reference and the returned pointer survive later insertions, because
  // unordered_map does not move its elements.
  Sprite& s = sprites_[key];
  if (!IsPlainName(name)) {
    log::Warn("sprite '" + key + "': not a sprite name; drawn as its plain colour");
    return nullptr;
  }
  const auto path = folder_ / (key + ".png");
  // A picture file is hostile until checked: a regular file of a sane size, whose header claims
  // a sane size too (stb_image would allocate whatever the header says).
  constexpr std::size_t kMaxSpriteFileBytes = std::size_t{16} << 20;
  constexpr int kMaxSpriteSide = 4096;
  const storage::FileRead read = storage::ReadFile(path, kMaxSpriteFileBytes);
  if (read.missing) {
    log::Diag("sprite '" + key + "': no " + path.string() + "; drawn as its plain colour");
    return nullptr;
  }
  if (!read.ok()) {
    log::Warn(path.string() + " " + read.error + "; the sprite is drawn as its plain colour");
    return nullptr;
  }
  const auto* bytes = read.bytes.data();
  const int size = static_cast<int>(read.bytes.size());
  int w = 0, h = 0, channels = 0;
  // Reads the header alone, before pixels are allocated. At 4096 a side the decoded RGBA picture
  // takes 64 MiB at most.
  if (!stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
    log::Warn(path.string() + ": not a picture stb_image can read (" + stbi_failure_reason() + ")");
    return nullptr;
  }
  if (w > kMaxSpriteSide || h > kMaxSpriteSide) {
    log::Warn(path.string() + ": " + std::to_string(w) + "x" + std::to_string(h) + " is larger than a sprite can be (" +
              std::to_string(kMaxSpriteSide) + " a side)");
    return nullptr;
  }
  unsigned char* pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
  if (!pixels) {
    log::Warn(path.string() + ": not a picture stb_image can read (" + stbi_failure_reason() + ")");
    return nullptr;
  }
  glGenTextures(1, &s.texture);
  glBindTexture(GL_TEXTURE_2D, s.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The minifying filter below reads mipmap levels, so without them the texture would be
  // incomplete.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  stbi_image_free(pixels);
  s.size = {w, h};
  return &s;
}

}  // namespace platform::render
