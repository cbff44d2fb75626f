/*
 * Moves pictures between OpenGL, memory and PNG files, with Picture as the common form: tightly
 * packed RGBA bytes, top row first. Both framebuffer readers go through ReadPixels, which turns
 * GL's bottom-up rows over, so WritePng can hand the bytes to stb_image_write as they are. The
 * readers need a current GL context with the framebuffer in question bound; the PNG functions need
 * none.
 */
#include "platform/render/screenshot.h"

#include <algorithm>
#include <cstring>

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

namespace platform::render {

glm::u8vec4 Picture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= size.x || y >= size.y) return glm::u8vec4(0);
  // Widened before multiplying, so a large picture does not overflow int. In a picture 10 wide,
  // (3, 2) is pixel 23 and starts at byte 92.
  const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

namespace {

Picture ReadPixels(glm::ivec2 size, GLenum buffer) {
  Picture p;
  p.size = glm::max(size, glm::ivec2(0));
  const std::size_t row = static_cast<std::size_t>(p.size.x) * 4;
  p.rgba.assign(row * static_cast<std::size_t>(p.size.y), 0);
  // A zero or negative size ends here as an empty picture, before any GL call.
  if (p.rgba.empty()) return p;
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL_BACK is valid only with the default framebuffer bound, GL_COLOR_ATTACHMENT0 only with a
  // framebuffer object.
  glReadBuffer(buffer);
  glReadPixels(0, 0, p.size.x, p.size.y, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
  // GL counts rows from the bottom.
  std::vector<std::uint8_t> swap(row);
  // Rows are swapped in pairs from the outside in: with height 5, 0 with 4 and 1 with 3, while row
  // 2 stays.
  for (int y = 0; y < p.size.y / 2; ++y) {
    std::uint8_t* a = p.rgba.data() + static_cast<std::size_t>(y) * row;
    std::uint8_t* b = p.rgba.data() + static_cast<std::size_t>(p.size.y - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return p;
}

}  // namespace

Picture ReadBackBuffer(glm::ivec2 size) {
  Picture p = ReadPixels(size, GL_BACK);
  for (std::size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;  // the window is opaque
  return p;
}

Picture ReadFramebufferWithAlpha(glm::ivec2 size) { return ReadPixels(size, GL_COLOR_ATTACHMENT0); }

bool WritePng(const std::filesystem::path& file, const Picture& picture, std::string& error, bool alpha) {
  if (picture.size.x <= 0 || picture.size.y <= 0) {
    error = "empty picture";
    return false;
  }
  if (alpha) {
    stbi_write_png_compression_level = 9;
    if (!stbi_write_png(file.string().c_str(), picture.size.x, picture.size.y, 4, picture.rgba.data(), picture.size.x * 4)) {
      error = "cannot write " + file.string();
      return false;
    }
    return true;
  }
  // The window is opaque: three channels, packed hard, keep the pictures (the README's too) small.
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.rgba.size() / 4 * 3);
  for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) rgb.insert(rgb.end(), {picture.rgba[i], picture.rgba[i + 1], picture.rgba[i + 2]});
  stbi_write_png_compression_level = 9;
  if (!stbi_write_png(file.string().c_str(), picture.size.x, picture.size.y, 3, rgb.data(), picture.size.x * 3)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

// A file that cannot be decoded gives an empty picture of size 0. The 4 asks for RGBA whatever the
// file holds, which is what the byte count below relies on.
Picture ReadPng(const std::filesystem::path& file) {
  Picture p;
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  if (!data) return p;
  p.size = {w, h};
  p.rgba.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(data);
  return p;
}

}  // namespace platform::render
