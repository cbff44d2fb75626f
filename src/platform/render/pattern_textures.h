#pragma once

#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/looks/material.h"

namespace platform::render {

// The costly noise of the plaster and the grime patterns (several octaves of it per fragment),
// painted once at start-up into textures over a square of pattern coordinates around the origin,
// by the same shader functions that compute it per fragment. A surface whose pattern coordinates
// stay inside the square reads them there (with linear filtering, which the texel spacing keeps
// below what a screen shows); a larger one goes on computing them.
class PatternTextures {
 public:
  struct Baked {
    GLuint texture = 0;
    float halfSize = 0.0f;  // pattern coordinates -halfSize..halfSize on both axes
    int texels = 0;         // along each side
    // Pattern coordinates to texture coordinates: xy * p + zw.
    glm::vec4 Map() const { return {0.5f / halfSize, 0.5f / halfSize, 0.5f, 0.5f}; }
  };

  PatternTextures() = default;
  ~PatternTextures();
  PatternTextures(const PatternTextures&) = delete;
  PatternTextures& operator=(const PatternTextures&) = delete;

  // Needs a current GL 3.3 context; leaves the framebuffer, viewport and program as they were.
  // False with the reason in `error`.
  bool Bake(std::string& error);
  // The pattern's baked noise, or null when it has none.
  const Baked* For(ProceduralTexture pattern) const;

 private:
  Baked plaster_, grime_;
};

}  // namespace platform::render
