#pragma once

#include <array>
#include <string>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/looks/material.h"

namespace platform::render {

// The point lights the frame block holds at most (the nearest to the camera), and the most that
// light one draw (the nearest of those that reach its bounds). Every lit program sums
// kMaxDrawLights lights; a draw reached by fewer fills the rest with kNoLight, which adds nothing.
inline constexpr int kMaxFrameLights = 32;
inline constexpr int kMaxDrawLights = 4;
inline constexpr int kNoLight = kMaxFrameLights;

// What is the same for every lit draw of a frame, in one uniform block (std140) that every lit
// program reads: uploaded once a frame.
struct FrameBlock {
  glm::mat4 viewProj{1.0f};
  glm::vec4 eye{0.0f};       // xyz
  glm::vec4 sunDir{0.0f};    // xyz, the way the light travels
  glm::vec4 sunColor{0.0f};  // rgb
  glm::vec4 ambient{0.0f};   // rgb
  glm::vec4 bounce{0.0f};    // rgb, from below
  std::array<glm::vec4, kMaxFrameLights + 1> pointPosRange{};  // xyz position, w range; then kNoLight
  std::array<glm::vec4, kMaxFrameLights + 1> pointColor{};     // rgb, w 1 / range
};

// Which lit program draws a material slot. A software rasteriser runs every branch and every
// iteration a shader could take for every fragment, so whatever differs from draw to draw and
// costs work (the pattern, the stain mask) or saves it (flat faces, one light colour) picks a
// program of its own. Each program costs the driver about two megabytes, so the
// number of point lights does not; programs are built when a draw first needs them.
struct LitVariant {
  ProceduralTexture pattern = ProceduralTexture::None;
  bool masked = false;     // alpha from the stain's painted texture, fragments it clears dropped
  bool baked = false;      // the pattern's costly noise read from its baked texture
  bool flatFaces = false;  // every face flat, its vertices carrying its normal: lit per vertex where the eye does not matter
  bool oneColor = false;   // the point lights share a colour, each at its own strength

  static constexpr int kCount = 7 * 2 * 2 * 2 * 2;
  int Index() const;
};

// Where one lit program's per-draw uniforms are, looked up once.
struct LitProgram {
  GLuint id = 0;
  GLint model = -1, normalMat = -1, metric = -1, color = -1, texColor = -1, texScale = -1, emission = -1, smooth = -1,
        lights = -1, patternMap = -1, lightColor = -1, lightStrength = -1;
};

// The lit programs, each built the first time a draw needs it, and the frame block they share.
class LitPrograms {
 public:
  static constexpr GLuint kFrameBinding = 0;
  // Texture units: the stain mask and the baked pattern.
  static constexpr int kMaskUnit = 0;
  static constexpr int kPatternUnit = 1;

  LitPrograms() = default;
  ~LitPrograms();
  LitPrograms(const LitPrograms&) = delete;
  LitPrograms& operator=(const LitPrograms&) = delete;

  // Needs a current GL 3.3 context: builds the plain variant for lights of one colour (a shader
  // error shows here) and the frame block's buffer. False with the reason in `error`.
  bool Init(std::string& error);
  // The variant's program; null (reported once) when it does not build.
  const LitProgram* Get(LitVariant v);
  void UploadFrame(const FrameBlock& block);

  // The functions that paint the patterns, which the pattern baker shares.
  static const char* PatternFunctions();

 private:
  bool Build(LitVariant v, std::string& error);

  std::array<LitProgram, LitVariant::kCount> programs_{};
  std::array<bool, LitVariant::kCount> failed_{};
  GLuint frameBuffer_ = 0;
};

}  // namespace platform::render
