#include "platform/render/scene_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/animation/animator.h"
#include "platform/animation/pose.h"
#include "platform/log/log.h"
#include "platform/looks/material.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/looks/model_library.h"
#include "platform/looks/view_components.h"
#include "platform/paint/paintable.h"
#include "platform/physics/particle_system.h"
#include "platform/render/gl_util.h"
#include "platform/render/sprite_cache.h"
#include "platform/scene/world.h"

namespace platform::render {

namespace {

// Takes no model matrix: SpriteBatch::Add already writes corners in world space, so only the view
// and projection remain. The locations 0, 1 and 2 match the SpriteVertex layout described in Init.
const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Both drawn shapes work on distance from the quad's centre, scaled so that the middle of an edge
// is 1. The dot is full up to 0.55 and gone at 1. For the panel, the middle of an edge gives q =
// (0.25, -0.75), a length of 0.25 and so alpha 0, while at 0.95 the length is 0.2 and the fade has
// only begun; corners are rounded with the same radius of 0.25.
const char* kSpriteFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
uniform int uShape;  // 0: the texture, 1: a soft round dot, 2: a rounded panel
void main() {
  vec4 c = vColor;
  if (uShape == 1) {
    c.a *= 1.0 - smoothstep(0.55, 1.0, length(vUv - 0.5) * 2.0);
  } else if (uShape == 2) {
    vec2 q = abs(vUv - 0.5) * 2.0 - vec2(0.75);
    c.a *= 1.0 - smoothstep(0.2, 0.25, length(max(q, 0.0)));
  } else {
    c *= texture(uTex, vUv);
  }
  if (c.a < 0.01) discard;
  fragColor = c;
}
)";

// One corner of a sprite quad, in world space. The buffer is filled straight from a vector of
// these, so a change to the fields needs the matching attribute setup in Init and inputs in the
// sprite vertex shader.
struct SpriteVertex {
  glm::vec3 position;
  glm::vec2 uv;
  glm::vec4 color;
};

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// What a slot with a missing material looks like: loud, so that an author sees it.
const Material& MissingMaterial() {
  static const Material m = [] {
    Material x;
    x.name = "(missing)";
    x.color = Color{1.0f, 0.0f, 1.0f, 1.0f};
    return x;
  }();
  return m;
}
// Stands in when a renderer lists no materials, or when a model part has no usable glTF material
// index. Like the missing material it is a function-local static: draws keep a pointer to it until
// the frame is done, and the tests for parts that look alike compare addresses.
const Material& PlainMaterial() {
  static const Material m = [] {
    Material x;
    x.name = "(none)";
    x.color = Color{0.8f, 0.8f, 0.8f, 1.0f};
    return x;
  }();
  return m;
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
  if (!spriteProgram_) return;  // nothing was made (no context)
  auto release = [](GpuMesh& m) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
  };
  release(box_);
  release(sphere_);
  release(cylinder_);
  release(quad_);
  for (auto& [k, m] : capsules_) release(m);
  for (auto& [k, m] : models_)
    if (m.mesh.vao) release(m.mesh);
  for (auto& [k, m] : masks_) glDeleteTextures(1, &m.texture);
  glDeleteVertexArrays(1, &spriteVao_);
  glDeleteBuffers(1, &spriteVbo_);
  glDeleteTextures(1, &whiteTexture_);
  glDeleteProgram(spriteProgram_);
}

bool SceneRenderer::Init(std::string& error) {
  if (!lit_.Init(error) || !patterns_.Bake(error)) return false;
  spriteProgram_ = BuildProgram(kSpriteVertex, kSpriteFragment, error);
  if (!spriteProgram_) return false;
  spriteViewProj_ = glGetUniformLocation(spriteProgram_, "uViewProj");
  spriteTex_ = glGetUniformLocation(spriteProgram_, "uTex");
  spriteShape_ = glGetUniformLocation(spriteProgram_, "uShape");
  box_ = Upload(MakeBox());
  sphere_ = Upload(MakeSphere());
  cylinder_ = Upload(MakeCylinder());
  quad_ = Upload(MakeQuad());

  glGenVertexArrays(1, &spriteVao_);
  glGenBuffers(1, &spriteVbo_);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &whiteTexture_);
  glBindTexture(GL_TEXTURE_2D, whiteTexture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  return true;
}

SceneRenderer::GpuMesh SceneRenderer::Upload(const MeshData& data) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glGenBuffers(1, &m.vbo);
  glGenBuffers(1, &m.ebo);
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)), data.indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
  glBindVertexArray(0);
  m.parts = data.parts;
  m.count = static_cast<GLsizei>(data.indices.size());
  if (!data.vertices.empty()) {
    m.boundsMin = m.boundsMax = data.vertices.front().position;
    for (const Vertex& v : data.vertices) {
      m.boundsMin = glm::min(m.boundsMin, v.position);
      m.boundsMax = glm::max(m.boundsMax, v.position);
    }
  }
  return m;
}

const SceneRenderer::GpuMesh& SceneRenderer::Capsule(float aspect) {
  // Rounds the aspect to steps of 0.05 so that nearly equal capsules share one mesh: 2.03 gives
  // 40.6, rounded to key 41, and a mesh of aspect 2.05. The clamp keeps keys in 20..400, that is
  // aspects 1 to 20, which also bounds the cache. The renderer's size still stretches the mesh to
  // its exact height.
  const int key = std::clamp(static_cast<int>(std::lround(aspect * 20.0f)), 20, 400);
  auto it = capsules_.find(key);
  if (it == capsules_.end()) it = capsules_.emplace(key, Upload(MakeCapsule(static_cast<float>(key) / 20.0f))).first;
  return it->second;
}

GLuint SceneRenderer::MaskFor(const PaintableTexture& paint) {
  // Creates the entry on first sight. It is marked as seen before any early return, so
  // DropUnseenMasks keeps it whatever happens below.
  MaskTexture& m = masks_[&paint];
  m.seen = true;
  // Pixels are uploaded again only when the revision has changed, so an untouched stain costs no
  // transfer.
  if (m.texture && m.revision == paint.revision()) return m.texture;
  const auto& pixels = paint.pixels();
  const int w = std::max(1, paint.width), h = std::max(1, paint.height);
  // A buffer with fewer than four bytes per pixel would make glTexImage2D read past its end. The 0
  // returned here means no mask to the callers.
  if (pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return 0;
  if (!m.texture) {
    glGenTextures(1, &m.texture);
    glBindTexture(GL_TEXTURE_2D, m.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, m.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Specifies the whole image again instead of updating part of it, so a changed width or height
  // needs no separate handling.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  m.revision = paint.revision();
  return m.texture;
}

// ------------------------------------------------------------------------------------ a frame

struct SceneRenderer::Frame {
  glm::vec2 size{1.0f};  // the viewport, at least a pixel each way
  float fov = 60.0f;
  float nearPlane = 0.05f;
  Color background;
  glm::mat4 viewProj{1.0f};
  glm::vec3 right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};  // the camera's axes in the world
  std::array<glm::vec4, 6> planes{};  // the view's sides, near and far: a point p inside has dot(xyz, p) + w >= 0

  // Whether any of the box (centre, half sizes) can be in view.
  bool Sees(glm::vec3 center, glm::vec3 half) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), center) + glm::dot(glm::abs(glm::vec3(p)), half) + p.w < 0.0f) return false;
    return true;
  }
};

struct SceneRenderer::Lights {
  struct Point {
    glm::vec3 position, color;
    float range, distance;
  };
  glm::vec3 sunDir{0.0f, -1.0f, 0.0f};
  glm::vec3 sunColor{0.0f};  // black without a sun
  glm::vec3 ambient{0.0f};
  glm::vec3 bounce{0.0f};
  std::vector<Point> points;  // the nearest to the camera first, at most kMaxFrameLights
};

struct SceneRenderer::Draw {
  const Material* material;
  GLuint vao;
  std::uint32_t first, count;
  glm::mat4 model;
  glm::vec3 metric;
  bool emission;
  bool twoSided;
  bool flatFaces;  // a box or a quad: every face flat, its vertices carrying its normal
  GLuint mask;
  float depth;
  glm::vec3 boundsMin, boundsMax;  // the mesh's box in the world, for the lights that reach it
  float reach;                     // the farthest the mesh's vertices lie from its origin along an axis, in metres
};

struct SceneRenderer::DrawLists {
  std::vector<Draw> opaque, blended;
};

// The frame's camera-facing quads, in one vertex buffer that goes up once: llvmpipe waits for the
// draws already queued when a buffer that one of them reads is written again.
struct SceneRenderer::SpriteBatch {
  glm::vec3 right, up;  // the camera's, so that every quad faces it
  std::vector<SpriteVertex> quads;
  struct Run {
    int shape;  // kSpriteFragment's uShape
    GLuint texture;
    GLint first;
    GLsizei count;
  };
  std::vector<Run> runs;  // in drawing order
  std::size_t inRuns = 0;  // the quads' vertices that a run already draws

  void Add(glm::vec3 c, glm::vec2 half, glm::vec4 color) {
    const glm::vec3 r = right * half.x, u = up * half.y;
    // Corners run bottom left, bottom right, top right, top left. The v coordinate is 1 at the
    // bottom and 0 at the top, so the first row of a texture's pixels appears at the top. Each
    // quad becomes six vertices because the sprites are drawn without an index buffer.
    const SpriteVertex v[4] = {{c - r - u, {0, 1}, color}, {c + r - u, {1, 1}, color}, {c + r + u, {1, 0}, color}, {c - r + u, {0, 0}, color}};
    for (int i : {0, 1, 2, 0, 2, 3}) quads.push_back(v[i]);
  }
};

void SceneRenderer::Render(const World& world, glm::ivec2 viewport, SpriteCache* sprites) {
  stats_ = {};
  labels_.clear();
  const Frame frame = SetUpView(world, viewport);
  BeginFrame(frame, viewport);
  UploadFrame(frame, CollectLights(world));
  DrawLists draws = CollectDraws(world, frame);
  DropUnseenMasks();
  DrawOpaque(draws.opaque);
  DrawBlended(draws.blended);
  SpriteBatch batch = BeginSprites(frame);
  DrawParticles(world, batch);
  DrawBillboards(world, frame, sprites, batch);
  DrawSprites(frame, batch);
  EndFrame();
}

// The camera. The scene counts +X right, +Y up, +Z forward; GL's eye looks down -Z, so the view
// mirrors Z, which also turns the triangles' winding (front faces are clockwise on screen).
SceneRenderer::Frame SceneRenderer::SetUpView(const World& world, glm::ivec2 viewport) {
  Frame f;
  f.size = glm::vec2(std::max(1, viewport.x), std::max(1, viewport.y));
  const Camera* camera = nullptr;
  const SceneObject* eye = ViewObject(world, &camera);
  glm::mat4 cameraToWorld(1.0f);
  if (eye) {
    cameraToWorld = glm::translate(glm::mat4(1.0f), eye->position()) * glm::mat4_cast(eye->rotation());
  } else {
    if (!reportedNoCamera_) log::Warn("renderer: the scene has no camera; drawing from a default view");
    reportedNoCamera_ = true;
    cameraToWorld = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 1.6f, -5.0f));
  }
  f.fov = camera ? std::clamp(camera->fieldOfView, 5.0f, 170.0f) : 60.0f;
  f.nearPlane = camera ? std::max(camera->nearClipPlane, 1e-3f) : 0.05f;
  const float farPlane = camera ? std::max(camera->farClipPlane, f.nearPlane * 2.0f) : 200.0f;
  f.background = camera ? camera->backgroundColor : Camera{}.backgroundColor;
  view_.hasCamera = eye != nullptr;
  view_.position = glm::vec3(cameraToWorld[3]);
  view_.view = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
  view_.projection = glm::perspective(glm::radians(f.fov), f.size.x / f.size.y, f.nearPlane, farPlane);
  f.viewProj = view_.projection * view_.view;
  f.right = glm::vec3(cameraToWorld[0]);
  f.up = glm::vec3(cameraToWorld[1]);
  f.forward = glm::vec3(cameraToWorld[2]);
  // The sides of the view from the rows of its matrix: clip x, y and z between -w and w.
  const glm::mat4 rows = glm::transpose(f.viewProj);
  for (int i = 0; i < 3; ++i) {
    f.planes[static_cast<std::size_t>(2 * i)] = rows[3] + rows[i];
    f.planes[static_cast<std::size_t>(2 * i + 1)] = rows[3] - rows[i];
  }
  return f;
}

// The background, and the state the solid pass draws with.
void SceneRenderer::BeginFrame(const Frame& frame, glm::ivec2 viewport) {
  glViewport(0, 0, viewport.x, viewport.y);
  glClearColor(frame.background.r, frame.background.g, frame.background.b, frame.background.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The meshes are wound counter-clockwise seen from outside, and the mirrored Z of the view
  // reverses that on screen. Changing either one without this line would cull the outer faces and
  // show the inner ones.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
}

// The first directional light is the sun; ambient lights add up; the point lights nearest the
// camera are kept. A scene without lights still shows its shapes.
SceneRenderer::Lights SceneRenderer::CollectLights(const World& world) const {
  Lights lights;
  bool haveSun = false, haveAmbient = false, anyLight = false;
  for (const Light* l : world.FindObjectsOfType<Light>()) {
    anyLight = true;
    const glm::vec3 c = Rgb(l->color) * std::max(0.0f, l->intensity);
    switch (l->type) {
      case LightType::Directional:
        if (!haveSun) {
          haveSun = true;
          lights.sunDir = glm::normalize(l->object()->forward());
          lights.sunColor = c;
        }
        break;
      case LightType::Ambient:
        haveAmbient = true;
        lights.ambient += c;
        break;
      case LightType::Bounce:
        lights.bounce += c;
        break;
      case LightType::Point: {
        const glm::vec3 p = l->object()->position();
        lights.points.push_back({p, c, std::max(0.01f, l->range), glm::length(p - view_.position)});
        break;
      }
    }
  }
  if (!anyLight) {
    lights.sunDir = glm::normalize(glm::vec3(0.35f, -1.0f, 0.55f));
    lights.sunColor = glm::vec3(0.7f);
  }
  if (!haveAmbient) lights.ambient = glm::vec3(anyLight ? 0.25f : 0.4f);
  auto& points = lights.points;
  std::sort(points.begin(), points.end(), [](const Lights::Point& a, const Lights::Point& b) { return a.distance < b.distance; });
  if (points.size() > kMaxFrameLights) points.resize(kMaxFrameLights);
  return lights;
}

// What is the same for every lit draw of the frame, in the lit programs' frame block: the camera
// and the lights.
void SceneRenderer::UploadFrame(const Frame& frame, const Lights& lights) {
  FrameBlock b;
  b.viewProj = frame.viewProj;
  b.eye = glm::vec4(view_.position, 1.0f);
  b.sunDir = glm::vec4(lights.sunDir, 0.0f);
  b.sunColor = glm::vec4(lights.sunColor, 0.0f);
  b.ambient = glm::vec4(lights.ambient, 0.0f);
  b.bounce = glm::vec4(lights.bounce, 0.0f);
  framePoints_.clear();
  framePointColors_.clear();
  for (std::size_t i = 0; i < lights.points.size(); ++i) {
    const Lights::Point& p = lights.points[i];
    b.pointPosRange[i] = glm::vec4(p.position, p.range);
    b.pointColor[i] = glm::vec4(p.color, 1.0f / p.range);
    framePoints_.push_back(b.pointPosRange[i]);
    framePointColors_.push_back(p.color);
  }
  // The light that adds nothing: at the eye (so that it never lies straight behind a fragment from
  // the eye, where the shine would divide by zero), black, and reaching no farther than 1e-30 m.
  b.pointPosRange[kNoLight] = glm::vec4(view_.position, 1e-30f);
  b.pointColor[kNoLight] = glm::vec4(0.0f, 0.0f, 0.0f, 1e30f);
  lit_.UploadFrame(b);
  current_ = nullptr;
  boundPattern_ = 0;
}

// ------------------------------------------------------------------------------------ meshes

// Every mesh renderer's draws, sorted into solid and see-through (a colour with alpha, or a stain
// masked by its painted texture). The stains' masks are brought up to date on the way.
SceneRenderer::DrawLists SceneRenderer::CollectDraws(const World& world, const Frame& frame) {
  DrawLists out;
  // Clears the marks before the renderers are visited; MaskFor sets them again for each mask still
  // in use.
  for (auto& [k, m] : masks_) m.seen = false;
  for (const MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>()) {
    ++stats_.renderers;
    AddDraws(*r, frame, out);
  }
  return out;
}

const SceneRenderer::GpuMesh& SceneRenderer::MeshFor(const MeshRenderer& r, glm::vec3 s) {
  switch (r.shape) {
    case MeshShape::Box:
    case MeshShape::Model:  // a model that cannot be had
      break;
    case MeshShape::Sphere:
      return sphere_;
    case MeshShape::Cylinder:
      return cylinder_;
    case MeshShape::Capsule:
      // Height over the larger horizontal side: a size of (0.5, 2, 0.5) gives 4. The floor on the
      // divisor avoids a division by zero for a capsule without width.
      return Capsule(std::abs(s.y) / std::max(1e-4f, std::max(std::abs(s.x), std::abs(s.z))));
    case MeshShape::Quad:
      return quad_;
  }
  return box_;
}

namespace {

// A body part's pose: the part of a model drawn on an object of its own, under an object with an
// animator, turns on its joint (the object's origin) for the animator's motion. Drawing only.
glm::mat4 PartPoseMatrix(const MeshRenderer& r, const SceneObject& o) {
  if (r.shape != MeshShape::Model || !IsPosedPart(r.node)) return glm::mat4(1.0f);
  // The part's own animator (a sign's), else the body's above it.
  const Animator* animator = nullptr;
  for (const SceneObject* up = &o; up && !animator; up = up->parent()) animator = up->GetComponent<Animator>();
  if (!animator || !animator->isActiveAndEnabled()) return glm::mat4(1.0f);
  float hipHeight = 0.0f;
  if (const Model* model = r.FindModel())
    if (const int torso = model->FindNode("torso"); torso >= 0) hipHeight = model->nodes[static_cast<std::size_t>(torso)].origin().y;
  const ShownMotion shown = MotionOf(*animator);
  const PartPose pose = PoseOf(r.node, shown.motion, shown.cycles, hipHeight);
  // The part turns on its joint, which the renderer's centre puts where it belongs in the object.
  return glm::translate(glm::mat4(1.0f), pose.offset + r.center) * glm::mat4_cast(pose.rotation) *
         glm::translate(glm::mat4(1.0f), -r.center);
}

}  // namespace

// Uploaded once for each model and node; a node the model lacks is reported once.
const SceneRenderer::GpuModel* SceneRenderer::ModelFor(const MeshRenderer& r) {
  const Model* model = r.FindModel();
  if (!model) return nullptr;
  auto it = models_.find({model, r.node});
  if (it == models_.end()) {
    // A node that was not found is cached too, with `found` false. That is what holds the warning
    // to one, and later calls return null from the cache so that AddDraws falls back to the box.
    GpuModel g;
    const int node = r.node.empty() ? -1 : model->FindNode(r.node);
    g.found = r.node.empty() || node >= 0;
    if (!g.found) log::Warn("model '" + model->name + "' has no node '" + r.node + "'; drawn as a box");
    const MeshData data = g.found ? MakeModelMesh(*model, node) : MeshData{};
    // A node without triangles is found but gets no buffers. AddModelDraws sees the missing vertex
    // array and draws nothing, rather than a box.
    if (!data.indices.empty()) g.mesh = Upload(data);
    for (const ModelMaterial& mm : model->materials) {
      Material& m = g.materials.emplace_back();
      m.name = mm.name;
      m.color = mm.baseColor;
      m.emission = mm.emissive;
      // glTF stores roughness and the lit shader wants its opposite: a roughness of 0.3 becomes a
      // smoothness of 0.7.
      m.smoothness = std::clamp(1.0f - mm.roughness, 0.0f, 1.0f);
      if (mm.emissive.r > 0.0f || mm.emissive.g > 0.0f || mm.emissive.b > 0.0f) m.EnableKeyword("_EMISSION");
    }
    it = models_.emplace(std::make_pair(model, r.node), std::move(g)).first;
  }
  return it->second.found ? &it->second : nullptr;
}

void SceneRenderer::AddDraws(const MeshRenderer& r, const Frame& frame, DrawLists& out) {
  const SceneObject* o = r.object();
  glm::vec3 s = r.size;
  for (int i = 0; i < 3; ++i)
    if (std::abs(s[i]) < 1e-4f) s[i] = 1e-4f;
  const GpuModel* gpuModel = r.shape == MeshShape::Model ? ModelFor(r) : nullptr;
  const GpuMesh* mesh = gpuModel ? &gpuModel->mesh : &MeshFor(r, s);
  const glm::mat4 model = o->localToWorld() * PartPoseMatrix(r, *o) * glm::translate(glm::mat4(1.0f), r.center) *
                          glm::scale(glm::mat4(1.0f), s);
  const glm::vec3 metric = glm::abs(s * o->lossyScale());
  GLuint mask = 0;
  if (const auto* paint = o->GetComponent<PaintableTexture>(); paint && paint->isActiveAndEnabled()) mask = MaskFor(*paint);
  const glm::vec4 center = model * glm::vec4(0, 0, 0, 1);
  const float depth = glm::dot(glm::vec3(center) - view_.position, frame.forward);
  // The mesh's box in the world: its centre moved, its half sizes through the matrix's magnitudes.
  const glm::vec3 localCenter = (mesh->boundsMin + mesh->boundsMax) * 0.5f, localHalf = (mesh->boundsMax - mesh->boundsMin) * 0.5f;
  const glm::vec3 worldCenter(model * glm::vec4(localCenter, 1.0f));
  glm::vec3 worldHalf(0.0f);
  for (int c = 0; c < 3; ++c) worldHalf += glm::abs(glm::vec3(model[c])) * localHalf[c];
  const glm::vec3 farthest = glm::max(glm::abs(mesh->boundsMin), glm::abs(mesh->boundsMax)) * metric;
  const float reach = std::max({farthest.x, farthest.y, farthest.z});
  if (!frame.Sees(worldCenter, worldHalf)) return;
  const bool flatFaces = !gpuModel && (r.shape == MeshShape::Box || r.shape == MeshShape::Quad);
  const Draw placed{nullptr, mesh->vao, 0,     0, model, metric, false, false, flatFaces, mask, depth, worldCenter - worldHalf,
                    worldCenter + worldHalf, reach};
  if (gpuModel) {
    AddModelDraws(r, *gpuModel, placed, out);
    return;
  }

  auto slotMaterial = [&](int slot) -> const Material* {
    if (r.materials.empty()) return &PlainMaterial();
    if (slot >= static_cast<int>(r.materials.size())) slot = 0;
    const Material* m = r.materials[static_cast<std::size_t>(slot)].get();
    return m ? m : &MissingMaterial();
  };
  // Parts that share a material are drawn in one call when they are all of the mesh.
  const int parts = static_cast<int>(mesh->parts.size());
  bool same = true;
  for (int p = 1; p < parts; ++p) same = same && slotMaterial(p) == slotMaterial(0) && r.IsKeywordEnabledFor(p, "_EMISSION") ==
                                                                                       r.IsKeywordEnabledFor(0, "_EMISSION");
  for (int p = 0; p < (same ? 1 : parts); ++p) {
    const int slot = p < static_cast<int>(r.materials.size()) ? p : 0;
    const Material* m = slotMaterial(p);
    Draw d = placed;
    d.material = m;
    d.first = same ? 0u : mesh->parts[static_cast<std::size_t>(p)].first;
    d.count = same ? static_cast<std::uint32_t>(mesh->count) : mesh->parts[static_cast<std::size_t>(p)].count;
    d.emission = r.IsKeywordEnabledFor(slot, "_EMISSION");
    d.twoSided = r.shape == MeshShape::Quad;
    (m->color.a < 0.999f || mask ? out.blended : out.opaque).push_back(d);
  }
}

// A model's parts: the renderer's slot of the part's glTF material when it has one (a name that
// names no material shows the warning colour), else the file's material. Drawn in one call when
// every part looks the same.
void SceneRenderer::AddModelDraws(const MeshRenderer& r, const GpuModel& model, const Draw& placed, DrawLists& out) {
  if (!model.mesh.vao) return;
  auto has = [](const std::vector<std::string>& list) { return std::find(list.begin(), list.end(), "_EMISSION") != list.end(); };
  auto look = [&](const MeshData::Part& part) -> std::pair<const Material*, bool> {
    const int slot = part.material;
    // A slot authored as null leaves the file's material: [null, "Green"] re-colours material 1 only.
    const auto index = static_cast<std::size_t>(slot);
    const MaterialRef* ref = slot >= 0 && index < r.materials.size() ? &r.materials[index] : nullptr;
    if (ref && (ref->material || !ref->name.empty()))
      return {ref->material ? ref->get() : &MissingMaterial(), r.IsKeywordEnabledFor(slot, "_EMISSION")};
    const Material* m = slot >= 0 && index < model.materials.size() ? &model.materials[index] : &PlainMaterial();
    // The renderer's enabled keywords win over its disabled ones, and only when neither lists
    // emission does the file's material decide.
    const bool glow = has(r.enabledKeywords) || (!has(r.disabledKeywords) && m->IsKeywordEnabled("_EMISSION"));
    return {m, glow};
  };
  const auto& parts = model.mesh.parts;
  bool same = true;
  for (std::size_t p = 1; p < parts.size(); ++p) same = same && look(parts[p]) == look(parts[0]);
  // A mesh without parts yields no draw at all, hence the minimum with the number of parts.
  for (std::size_t p = 0; p < (same ? std::min<std::size_t>(1, parts.size()) : parts.size()); ++p) {
    const auto [m, glow] = look(parts[p]);
    Draw d = placed;
    d.material = m;
    d.first = same ? 0u : parts[p].first;
    d.count = same ? static_cast<std::uint32_t>(model.mesh.count) : parts[p].count;
    d.emission = glow;
    (m->color.a < 0.999f || d.mask ? out.blended : out.opaque).push_back(d);
  }
}

// The masks of stains that are gone.
void SceneRenderer::DropUnseenMasks() {
  for (auto it = masks_.begin(); it != masks_.end();) {
    // A paint component that was disabled this frame goes as well, since MaskFor was not called
    // for it. It is uploaded anew when it is next drawn.
    if (!it->second.seen) {
      glDeleteTextures(1, &it->second.texture);
      it = masks_.erase(it);
    } else {
      ++it;
    }
  }
}

// The frame's point lights whose range reaches the draw's box, at most kMaxDrawLights of them
// (the nearest to the box), in the frame's order; returns how many.
int SceneRenderer::PickLights(const Draw& d, GLint out[kMaxDrawLights]) const {
  const int lights = static_cast<int>(framePoints_.size());
  if (!options_.lightsByRange) {
    for (int i = 0; i < std::min(lights, kMaxDrawLights); ++i) out[i] = i;
    return std::min(lights, kMaxDrawLights);
  }
  struct Reach {
    float distance;
    int index;
  };
  Reach reach[kMaxFrameLights];
  int n = 0;
  for (int i = 0; i < lights; ++i) {
    const glm::vec4& light = framePoints_[static_cast<std::size_t>(i)];
    const glm::vec3 p(light);
    const float distance = glm::length(p - glm::clamp(p, d.boundsMin, d.boundsMax));
    if (distance < light.w) reach[n++] = {distance, i};
  }
  if (n > kMaxDrawLights) {
    std::partial_sort(reach, reach + kMaxDrawLights, reach + n, [](const Reach& a, const Reach& b) { return a.distance < b.distance; });
    n = kMaxDrawLights;
  }
  std::sort(reach, reach + n, [](const Reach& a, const Reach& b) { return a.index < b.index; });
  for (int i = 0; i < n; ++i) out[i] = reach[i].index;
  return n;
}

// Whether the draw's lights (the first `count` of `lights`; the rest add nothing) all have one
// colour at strengths of their own: then `color` is the strongest one's and `strengths` holds
// the square roots of each light's strength against it (0 for a light that adds nothing).
bool SceneRenderer::ShareAColor(const GLint lights[kMaxDrawLights], int count, glm::vec3& color, glm::vec4& strengths) const {
  auto brightest = [](glm::vec3 c) { return std::max({c.r, c.g, c.b}); };
  color = glm::vec3(0.0f);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 c = framePointColors_[static_cast<std::size_t>(lights[i])];
    if (brightest(c) > brightest(color)) color = c;
  }
  strengths = glm::vec4(0.0f);
  const float top = brightest(color);
  if (top <= 0.0f) return true;  // no light at all: every strength 0
  for (int i = 0; i < count; ++i) {
    const glm::vec3 c = framePointColors_[static_cast<std::size_t>(lights[i])];
    const float k = brightest(c) / top;
    if (glm::any(glm::greaterThan(glm::abs(c - color * k), glm::vec3(1e-5f * top)))) return false;
    strengths[i] = std::sqrt(k);
  }
  return true;
}

void SceneRenderer::DrawMesh(const Draw& d) {
  const Material& m = *d.material;
  if (m.color.a < 0.004f) return;  // every fragment would be dropped
  GLint lights[kMaxDrawLights] = {kNoLight, kNoLight, kNoLight, kNoLight};
  const int lit = PickLights(d, lights);
  glm::vec3 sharedColor(0.0f);
  glm::vec4 strengths(0.0f);
  const bool oneColor = options_.oneLightColor && ShareAColor(lights, lit, sharedColor, strengths);
  // The baked noise holds pattern coordinates up to its half size (those of a surface reach as
  // far as its vertices do, times the pattern's scale).
  const PatternTextures::Baked* baked = options_.bakedPatterns ? patterns_.For(m.texture) : nullptr;
  const float patternReach = d.reach * std::max(std::abs(m.textureScale.x), std::abs(m.textureScale.y));
  if (baked && !(patternReach <= baked->halfSize)) baked = nullptr;
  // Flat faces save most on a pattern's coordinates: a plain box shares the program that lights
  // the models (a program costs llvmpipe about 2 MB).
  const bool flatFaces = d.flatFaces && options_.flatFaces && m.texture != ProceduralTexture::None;
  const LitProgram* p = lit_.Get({m.texture, d.mask != 0, baked != nullptr, flatFaces, oneColor});
  if (!p) return;
  if (p != current_) {
    glUseProgram(p->id);
    current_ = p;
  }
  glUniformMatrix4fv(p->model, 1, GL_FALSE, glm::value_ptr(d.model));
  const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(d.model)));
  glUniform3fv(p->metric, 1, glm::value_ptr(d.metric));
  glUniform4f(p->color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform3f(p->texColor, m.textureColor.r, m.textureColor.g, m.textureColor.b);
  glUniform2f(p->texScale, m.textureScale.x, m.textureScale.y);
  const glm::vec3 glow = d.emission ? Rgb(m.emission) : glm::vec3(0.0f);
  glUniform3fv(p->emission, 1, glm::value_ptr(glow));
  glUniform1f(p->smooth, std::clamp(m.smoothness, 0.0f, 1.0f));
  glUniform4iv(p->lights, 1, lights);
  if (oneColor) {
    glUniform3fv(p->lightColor, 1, glm::value_ptr(sharedColor));
    glUniform4fv(p->lightStrength, 1, glm::value_ptr(strengths));
  }
  if (baked) {
    glUniform4fv(p->patternMap, 1, glm::value_ptr(baked->Map()));
    if (boundPattern_ != baked->texture) {
      glActiveTexture(GL_TEXTURE0 + LitPrograms::kPatternUnit);
      glBindTexture(GL_TEXTURE_2D, baked->texture);
      glActiveTexture(GL_TEXTURE0);
      boundPattern_ = baked->texture;
    }
  }
  if (d.mask) {
    glActiveTexture(GL_TEXTURE0 + LitPrograms::kMaskUnit);
    glBindTexture(GL_TEXTURE_2D, d.mask);
  }
  glBindVertexArray(d.vao);
  auto draw = [&] {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(d.first) * sizeof(std::uint32_t)));
  };
  glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
  draw();
  // A two-sided surface's back faces, lit from their own side: the normal turned round.
  if (d.twoSided) {
    glCullFace(GL_FRONT);
    glUniformMatrix3fv(p->normalMat, 1, GL_FALSE, glm::value_ptr(-normalMat));
    draw();
    glCullFace(GL_BACK);
  }
  ++stats_.drawCalls;
}

// Nearest first: what is hidden behind them fails the depth test before its pattern is painted
// (a software rasteriser spends most of a frame on those patterns). llvmpipe draws nothing until
// it is flushed, and this thread spends a few milliseconds queueing a frame's draws: every
// kFlushEvery draws the queued ones go to the rasteriser's threads, which draw them while this
// thread queues the next.
void SceneRenderer::DrawOpaque(std::vector<Draw>& draws) {
  constexpr int kFlushEvery = 16;
  std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.depth < b.depth; });
  int queued = 0;
  for (const Draw& d : draws) {
    DrawMesh(d);
    if (++queued % kFlushEvery == 0) glFlush();
  }
}

// See-through surfaces after the solid ones, farthest first, without hiding each other. The
// blending and the read-only depth stay on for the sprites after them.
void SceneRenderer::DrawBlended(std::vector<Draw>& draws) {
  std::stable_sort(draws.begin(), draws.end(), [](const Draw& a, const Draw& b) { return a.depth > b.depth; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  // Stains lie on walls: pulled towards the camera in depth so they do not flicker into them.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1.0f, -2.0f);
  for (const Draw& d : draws) DrawMesh(d);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

// ------------------------------------------------------------------------------------ sprites

// Particles and billboards: camera-facing quads, drawn with the sprite program, both sides.
SceneRenderer::SpriteBatch SceneRenderer::BeginSprites(const Frame& frame) { return SpriteBatch{frame.right, frame.up, {}, {}, 0}; }

// The quads added since the last run make a run of their own, drawn with this shape and texture.
void SceneRenderer::EndSpriteRun(SpriteBatch& batch, int shape, GLuint texture) {
  if (batch.quads.size() == batch.inRuns) return;
  batch.runs.push_back({shape, texture ? texture : whiteTexture_, static_cast<GLint>(batch.inRuns),
                        static_cast<GLsizei>(batch.quads.size() - batch.inRuns)});
  batch.inRuns = batch.quads.size();
}

void SceneRenderer::DrawSprites(const Frame& frame, const SpriteBatch& batch) {
  if (batch.runs.empty()) return;
  glUseProgram(spriteProgram_);
  current_ = nullptr;
  glUniformMatrix4fv(spriteViewProj_, 1, GL_FALSE, glm::value_ptr(frame.viewProj));
  glUniform1i(spriteTex_, 0);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(spriteVao_);
  glBindBuffer(GL_ARRAY_BUFFER, spriteVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.quads.size() * sizeof(SpriteVertex)), batch.quads.data(), GL_STREAM_DRAW);
  glActiveTexture(GL_TEXTURE0);
  for (const SpriteBatch::Run& run : batch.runs) {
    glUniform1i(spriteShape_, run.shape);
    glBindTexture(GL_TEXTURE_2D, run.texture);
    glDrawArrays(GL_TRIANGLES, run.first, run.count);
    ++stats_.drawCalls;
  }
}

// Every particle as a soft round dot, in one call; it fades as it ages.
void SceneRenderer::DrawParticles(const World& world, SpriteBatch& batch) {
  for (const ParticleSystem* ps : world.FindObjectsOfType<ParticleSystem>()) {
    for (const Particle& p : ps->particles()) {
      const float half = std::max(0.001f, ps->SizeAt(p.age, p.lifetime)) * 0.5f;
      const float life = p.lifetime > 0.0f ? std::clamp(1.0f - p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
      batch.Add(p.position, glm::vec2(half), glm::vec4(Rgb(ps->startColor), ps->startColor.a * (0.35f + 0.65f * life)));
      ++stats_.particles;
    }
  }
  EndSpriteRun(batch, 1, 0);
}

// Each billboard in front of the camera: its rounded panel, then its sprite on it; a text without
// a sprite becomes a label for the widget layer.
void SceneRenderer::DrawBillboards(const World& world, const Frame& frame, SpriteCache* sprites, SpriteBatch& batch) {
  for (const Billboard* b : world.FindObjectsOfType<Billboard>()) {
    const glm::vec3 c = b->object()->position() + b->offset;
    const float depth = glm::dot(c - view_.position, frame.forward);
    if (depth <= frame.nearPlane) continue;
    const glm::vec2 half = glm::max(b->size, glm::vec2(0.01f)) * 0.5f;
    batch.Add(c, half * 1.15f, b->color.vec());
    EndSpriteRun(batch, 2, 0);
    const SpriteCache::Sprite* sprite = sprites ? sprites->Find(b->sprite) : nullptr;
    const glm::vec3 front = c - frame.forward * 0.01f;  // just before its panel
    if (sprite) {
      batch.Add(front, half * 0.85f, glm::vec4(1.0f));
      EndSpriteRun(batch, 0, sprite->texture);
    }
    if (b->bar >= 0.0f) {
      // Over the panel (clear of what stands under it): a dark track, and the filled share from
      // its left end.
      const float fill = std::min(b->bar, 1.0f);
      const glm::vec2 track(half.x * 1.1f, std::max(half.y * 0.16f, 0.012f));
      const glm::vec3 at = front + frame.up * (half.y * 1.15f + track.y * 1.8f);
      batch.Add(at, track, glm::vec4(0.08f, 0.08f, 0.1f, 0.85f * b->color.a));
      EndSpriteRun(batch, 2, 0);
      if (fill > 0.0f) {
        const glm::vec2 inner(track.x - track.y * 0.35f, track.y * 0.65f);
        const glm::vec3 fillAt = at - frame.forward * 0.005f - frame.right * (inner.x * (1.0f - fill));
        batch.Add(fillAt, glm::vec2(inner.x * fill, inner.y), b->barColor.vec());
        EndSpriteRun(batch, 2, 0);
      }
    }
    if (!b->text.empty() && !sprite) {
      const glm::vec4 clip = frame.viewProj * glm::vec4(c, 1.0f);
      if (clip.w > 0.0f) {
        const glm::vec3 ndc = glm::vec3(clip) / clip.w;
        const float pixelsPerMetre = frame.size.y / (2.0f * depth * std::tan(glm::radians(frame.fov) * 0.5f));
        labels_.push_back(
            {b->text, {(ndc.x * 0.5f + 0.5f) * frame.size.x, (0.5f - ndc.y * 0.5f) * frame.size.y}, half.y * 0.7f * std::max(b->textScale, 0.0f) * pixelsPerMetre,
             b->textColor.vec()});
      }
    }
  }
}

// The state the widget layer expects after the scene.
void SceneRenderer::EndFrame() {
  glBindVertexArray(0);
  // The next frame depends on this too: glClear leaves the depth buffer alone while depth writes
  // are off, and BeginFrame clears before it sets the mask itself.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
}

}  // namespace platform::render
