/*
 * Paints the noise of two patterns into textures by drawing one full-target triangle each, with a
 * fragment shader built around the lit programs' own pattern functions. Bake saves the GL state it
 * is about to change, runs BakeOne for each recipe and restores that state whether or not they
 * succeeded. For then hands the lit draws a texture together with the half size they need to map
 * pattern coordinates onto it.
 */
#include "platform/render/pattern_textures.h"

#include "platform/render/gl_util.h"
#include "platform/render/lit_programs.h"

namespace platform::render {

namespace {

// One triangle over the whole target.
const char* kBakeVertex = R"(#version 330 core
void main() {
  vec2 c = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(c, 0.0, 1.0);
}
)";

// Each texel holds the noise at its centre's pattern coordinates.
const char* kBakeFragmentHead = R"(#version 330 core
uniform float uHalfSize;
uniform float uTexelsPerUnit;
out vec4 fragColor;
)";

// The half size and texel count together set the sharpness: doubling halfSize alone covers more
// surface but halves the texels per unit.
struct Recipe {
  GLenum format, layout;  // internal format, and its channels
  float halfSize;
  int texels;
  const char* value;  // of the pattern coordinates p
};

// Texels per unit of pattern coordinates: 64 for plaster, 77 for grime (whose blotches are a little
// finer), several to the finest octave's cell. The squares hold the diner's largest patterned
// surfaces: a 5 m floor at grime's scale 2 reaches 5 units from its centre, a 5 m ceiling at
// plaster's scale 1 reaches 2.5.
constexpr Recipe kPlaster{GL_R8, GL_RED, 4.0f, 512, "vec4(plasterMottling(p), 0.0, 0.0, 1.0)"};
// Channel order is a contract with kFragmentBody, which reads blotches from baked.r and streaks
// from baked.g.
constexpr Recipe kGrime{GL_RG8, GL_RG, 5.0f, 768, "vec4(grimeBlotches(p), grimeStreaks(p), 0.0, 1.0)"};

bool BakeOne(const Recipe& r, GLuint vao, PatternTextures::Baked& out, std::string& error) {
  // gl_FragCoord sits at pixel centres, so plaster's first texel gets p = 0.5 / 64 - 4 = -3.992.
  // Baked::Map takes that back to 0.125 * -3.992 + 0.5 = 0.5 / 512, the centre of the same texel.
  const std::string fragment = std::string(kBakeFragmentHead) + LitPrograms::PatternFunctions() +
                               "void main() {\n  vec2 p = gl_FragCoord.xy / uTexelsPerUnit - uHalfSize;\n  fragColor = " + r.value +
                               ";\n}\n";
  const GLuint program = BuildProgram(kBakeVertex, fragment.c_str(), error);
  if (!program) {
    error = "pattern baker: " + error;
    return false;
  }
  glGenTextures(1, &out.texture);
  glBindTexture(GL_TEXTURE_2D, out.texture);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(r.format), r.texels, r.texels, 0, r.layout, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Keeps linear filtering at the border from blending in texels of the opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  out.halfSize = r.halfSize;
  out.texels = r.texels;

  GLuint fbo = 0;
  glGenFramebuffers(1, &fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, out.texture, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glViewport(0, 0, r.texels, r.texels);
    glUseProgram(program);
    glUniform1f(glGetUniformLocation(program, "uHalfSize"), r.halfSize);
    glUniform1f(glGetUniformLocation(program, "uTexelsPerUnit"), static_cast<float>(r.texels) / (2.0f * r.halfSize));
    // The corners come from gl_VertexID: (-1,-1), (3,-1) and (-1,3), which cover the whole target.
    // No attributes are read, but a core profile still needs a vertex array bound to draw.
    glBindVertexArray(vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
  } else {
    error = "pattern baker: the texture cannot be drawn into";
  }
  // The texture outlives the framebuffer it was attached to; after an incomplete framebuffer it
  // stays in `out` for the destructor to delete.
  glDeleteFramebuffers(1, &fbo);
  glDeleteProgram(program);
  return complete;
}

}  // namespace

PatternTextures::~PatternTextures() {
  for (Baked* b : {&plaster_, &grime_})
    if (b->texture) glDeleteTextures(1, &b->texture);
}

bool PatternTextures::Bake(std::string& error) {
  GLint framebuffer = 0, program = 0, viewport[4] = {};
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program);
  glGetIntegerv(GL_VIEWPORT, viewport);
  // Each of these could spoil the bake: a leftover scissor box would cut the triangle, and
  // blending would mix in the new texture's undefined contents.
  const GLboolean depth = glIsEnabled(GL_DEPTH_TEST), blend = glIsEnabled(GL_BLEND), cull = glIsEnabled(GL_CULL_FACE),
                  scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  GLuint vao = 0;
  glGenVertexArrays(1, &vao);
  // A failed plaster bake skips grime, so `error` keeps the first reason. The result is held
  // rather than returned here, so that the state below is restored either way.
  const bool ok = BakeOne(kPlaster, vao, plaster_, error) && BakeOne(kGrime, vao, grime_, error);
  glBindVertexArray(0);
  glDeleteVertexArrays(1, &vao);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  glUseProgram(static_cast<GLuint>(program));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (blend) glEnable(GL_BLEND);
  if (cull) glEnable(GL_CULL_FACE);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  return ok;
}

// Null sends the caller to the variant that computes the noise per fragment, so a pattern without
// a texture still draws.
const PatternTextures::Baked* PatternTextures::For(ProceduralTexture pattern) const {
  const Baked* b = pattern == ProceduralTexture::Plaster ? &plaster_ : pattern == ProceduralTexture::Grime ? &grime_ : nullptr;
  return b && b->texture ? b : nullptr;
}

}  // namespace platform::render
