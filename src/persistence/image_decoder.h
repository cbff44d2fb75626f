#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace game {

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // 8-bit RGBA rows from the top
};

// Decodes a PNG or JPEG picture; none for anything else or a broken picture.
std::optional<DecodedImage> DecodePngOrJpeg(std::span<const std::uint8_t> bytes);

}  // namespace game
