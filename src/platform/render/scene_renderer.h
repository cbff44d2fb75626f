#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "platform/looks/material.h"
#include "platform/render/lit_programs.h"
#include "platform/render/meshes.h"
#include "platform/render/pattern_textures.h"

namespace platform {
class World;
class MeshRenderer;
class PaintableTexture;
struct Model;
}  // namespace platform

namespace platform::render {

class SpriteCache;

// What the camera sees this frame, for the widget layer and for tests.
struct ViewInfo {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  bool hasCamera = false;
};

// A text that belongs to a billboard, at its place on the screen (pixels, origin top left).
struct WorldLabel {
  std::string text;
  glm::vec2 screen{0.0f};
  float pixelHeight = 0.0f;
  glm::vec4 color{0.1f, 0.1f, 0.1f, 1.0f};
};

// Draws the scene as the camera sees it: every shown MeshRenderer with its material slots (lit by
// the scene's lights, procedural patterns, emission, alpha-blended where a colour is see-through,
// stains masked by their painted texture), particles as camera-facing sprites and billboards.
// It only reads the scene.
//
// The camera, the sun, the ambient and bounce light and up to kMaxFrameLights point lights (the
// nearest to the camera) go up once a frame; each draw is lit by the nearest kMaxDrawLights of
// those whose range reaches its bounds (a point light adds nothing beyond its range). Each draw
// runs a lit program made for its pattern and stain mask (see LitPrograms).
//
// Material slots per shape: slot 0 paints the whole shape; with more slots, a box's top takes
// slot 1 and its bottom slot 2, a cylinder's or a capsule's caps slot 1. A model's part authored
// with glTF material i takes slot i when the renderer has it, else the file's own colours.
class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Needs a current GL 3.3 context. False with the reason in `error`.
  bool Init(std::string& error);

  // Shortcuts that do not change the picture, on by default; off to compare with the long way.
  struct Options {
    bool lightsByRange = true;  // off: every draw lit by the frame's first kMaxDrawLights lights
    bool bakedPatterns = true;  // off: every pattern computed per fragment
  };
  void SetOptions(const Options& options) { options_ = options; }
  // Draws into the bound framebuffer of the given size. `sprites` may be null.
  void Render(const World& world, glm::ivec2 viewport, SpriteCache* sprites);

  const ViewInfo& lastView() const { return view_; }
  const std::vector<WorldLabel>& labels() const { return labels_; }
  struct Stats {
    int drawCalls = 0;
    int renderers = 0;
    int particles = 0;
  };
  const Stats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::vector<MeshData::Part> parts;
    GLsizei count = 0;
    glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};  // of the vertices, in the mesh's own space
  };
  // A model (or one node of it) on the GPU: a part per primitive, with the file's materials.
  struct GpuModel {
    GpuMesh mesh;                     // no vao: nothing to draw (a node without triangles)
    std::vector<Material> materials;  // the glTF materials, as the lit program draws them
    bool found = false;               // false: the node is not in the model (drawn as a box)
  };
  struct MaskTexture {
    GLuint texture = 0;
    std::uint64_t revision = 0;
    bool seen = false;
  };
  GpuMesh Upload(const MeshData& data);
  const GpuMesh& Capsule(float aspect);
  const GpuMesh& MeshFor(const MeshRenderer& r, glm::vec3 size);
  // None when the renderer's model (or node) cannot be had: it is drawn as a box then.
  const GpuModel* ModelFor(const MeshRenderer& r);
  GLuint MaskFor(const PaintableTexture& paint);

  // The passes of a frame, in the order Render runs them. The types are the cpp's own.
  struct Frame;        // the camera's view of this frame, which every pass draws with
  struct Lights;       // the sun, the ambient light and the nearest point lights
  struct Draw;         // one draw call of a mesh renderer's material slot
  struct DrawLists;    // the solid draws and the see-through ones
  struct SpriteBatch;  // the frame's camera-facing quads, in runs of one shape and texture
  Frame SetUpView(const World& world, glm::ivec2 viewport);
  void BeginFrame(const Frame& frame, glm::ivec2 viewport);
  Lights CollectLights(const World& world) const;
  void UploadFrame(const Frame& frame, const Lights& lights);
  DrawLists CollectDraws(const World& world, const Frame& frame);
  void AddDraws(const MeshRenderer& r, const Frame& frame, DrawLists& out);
  void AddModelDraws(const MeshRenderer& r, const GpuModel& model, const Draw& placed, DrawLists& out);
  void DropUnseenMasks();
  int PickLights(const Draw& d, GLint out[kMaxDrawLights]) const;
  void DrawMesh(const Draw& d);
  void DrawOpaque(std::vector<Draw>& draws);
  void DrawBlended(std::vector<Draw>& draws);
  SpriteBatch BeginSprites(const Frame& frame);
  void EndSpriteRun(SpriteBatch& batch, int shape, GLuint texture);
  void DrawParticles(const World& world, SpriteBatch& batch);
  void DrawBillboards(const World& world, const Frame& frame, SpriteCache* sprites, SpriteBatch& batch);
  void DrawSprites(const Frame& frame, const SpriteBatch& batch);
  void EndFrame();

  Options options_;
  LitPrograms lit_;
  PatternTextures patterns_;
  const LitProgram* current_ = nullptr;  // the lit program in use
  GLuint boundPattern_ = 0;              // the baked pattern on its texture unit
  std::vector<glm::vec4> framePoints_;   // this frame's point lights: position, range
  GLuint spriteProgram_ = 0;
  GLint spriteViewProj_ = -1, spriteTex_ = -1, spriteShape_ = -1;
  GpuMesh box_, sphere_, cylinder_, quad_;
  std::unordered_map<int, GpuMesh> capsules_;  // by aspect in twentieths
  std::map<std::pair<const Model*, std::string>, GpuModel> models_;  // by model and node
  std::unordered_map<const PaintableTexture*, MaskTexture> masks_;
  GLuint spriteVao_ = 0, spriteVbo_ = 0;
  GLuint whiteTexture_ = 0;
  bool reportedNoCamera_ = false;
  ViewInfo view_;
  std::vector<WorldLabel> labels_;
  Stats stats_;
};

}  // namespace platform::render
