#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace platform::render {

// An RGBA picture, top row first.
struct Picture {
  glm::ivec2 size{0};
  std::vector<std::uint8_t> rgba;

  // The pixel at (x, y) from the top left; black outside the picture.
  glm::u8vec4 At(int x, int y) const;
};

// Reads the back buffer (call after drawing, before the swap).
Picture ReadBackBuffer(glm::ivec2 size);
// Reads the bound offscreen framebuffer's colour with its alpha (a picture on a transparent ground).
Picture ReadFramebufferWithAlpha(glm::ivec2 size);
// Writes a PNG; false with the reason in `error`. The folder must exist. Without `alpha` the
// picture is taken as opaque and written as three channels.
bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error, bool alpha = false);
Picture ReadPng(const std::filesystem::path& file);

}  // namespace platform::render
