#include "platform/render/meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/looks/model_library.h"

namespace platform::render {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void BeginPart(MeshData& m) { m.parts.push_back({static_cast<std::uint32_t>(m.indices.size()), 0}); }
void EndPart(MeshData& m) { m.parts.back().count = static_cast<std::uint32_t>(m.indices.size()) - m.parts.back().first; }

// A flat face: corner + u * s + v * t for s, t in 0..1; wound so that its normal is u x v.
void Face(MeshData& m, glm::vec3 corner, glm::vec3 u, glm::vec3 v) {
  const glm::vec3 n = glm::normalize(glm::cross(u, v));
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({corner, n, {0, 0}});
  m.vertices.push_back({corner + u, n, {1, 0}});
  m.vertices.push_back({corner + u + v, n, {1, 1}});
  m.vertices.push_back({corner + v, n, {0, 1}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// Rings of a surface of revolution about Y: profile(t) gives (radius, y) and its normal's
// (radial, y) components for t in 0..1 going upwards.
template <class Profile>
void Revolve(MeshData& m, int segments, int steps, Profile profile) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (int r = 0; r <= steps; ++r) {
    const float t = static_cast<float>(r) / static_cast<float>(steps);
    glm::vec2 p, n;
    profile(t, p, n);
    for (int s = 0; s <= segments; ++s) {
      const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float c = std::cos(a), sn = std::sin(a);
      m.vertices.push_back({{p.x * c, p.y, p.x * sn}, glm::normalize(glm::vec3(n.x * c, n.y, n.x * sn)),
                            {static_cast<float>(s) / static_cast<float>(segments), t}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (int r = 0; r < steps; ++r)
    for (int s = 0; s < segments; ++s) {
      const std::uint32_t a = base + static_cast<std::uint32_t>(r) * row + static_cast<std::uint32_t>(s);
      const std::uint32_t b = a + row;
      // Going up the profile and around by +angle (x towards z) winds outward faces this way.
      for (std::uint32_t i : {a, b, a + 1, a + 1, b, b + 1}) m.indices.push_back(i);
    }
}

void Disc(MeshData& m, float y, float radius, bool up, int segments) {
  const auto center = static_cast<std::uint32_t>(m.vertices.size());
  const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
  m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
  for (int s = 0; s <= segments; ++s) {
    const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
    m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)}, n,
                          {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
  }
  for (int s = 0; s < segments; ++s) {
    const std::uint32_t a = center + 1 + static_cast<std::uint32_t>(s);
    if (up)
      for (std::uint32_t i : {center, a + 1, a}) m.indices.push_back(i);
    else
      for (std::uint32_t i : {center, a, a + 1}) m.indices.push_back(i);
  }
}

}  // namespace

MeshData MakeBox() {
  MeshData m;
  BeginPart(m);  // sides
  Face(m, {-0.5f, -0.5f, 0.5f}, {1, 0, 0}, {0, 1, 0});    // +Z
  Face(m, {0.5f, -0.5f, -0.5f}, {-1, 0, 0}, {0, 1, 0});   // -Z
  Face(m, {0.5f, -0.5f, 0.5f}, {0, 0, -1}, {0, 1, 0});    // +X
  Face(m, {-0.5f, -0.5f, -0.5f}, {0, 0, 1}, {0, 1, 0});   // -X
  EndPart(m);
  BeginPart(m);  // top
  Face(m, {-0.5f, 0.5f, 0.5f}, {1, 0, 0}, {0, 0, -1});
  EndPart(m);
  BeginPart(m);  // bottom
  Face(m, {-0.5f, -0.5f, -0.5f}, {1, 0, 0}, {0, 0, 1});
  EndPart(m);
  return m;
}

MeshData MakeSphere(int segments, int rings) {
  MeshData m;
  BeginPart(m);
  Revolve(m, segments, rings, [](float t, glm::vec2& p, glm::vec2& n) {
    const float phi = -0.5f * kPi + kPi * t;
    n = {std::cos(phi), std::sin(phi)};
    p = n * 0.5f;
  });
  EndPart(m);
  return m;
}

MeshData MakeCylinder(int segments) {
  MeshData m;
  BeginPart(m);
  Revolve(m, segments, 1, [](float t, glm::vec2& p, glm::vec2& n) {
    p = {0.5f, t - 0.5f};
    n = {1.0f, 0.0f};
  });
  EndPart(m);
  BeginPart(m);
  Disc(m, 0.5f, 0.5f, true, segments);
  Disc(m, -0.5f, 0.5f, false, segments);
  EndPart(m);
  return m;
}

MeshData MakeCapsule(float aspect, int segments, int rings) {
  // In units of the width: radius 0.5, total height `aspect`; then squeezed into the unit box.
  aspect = std::max(aspect, 1.0f);
  const float half = 0.5f * aspect;
  const float straight = half - 0.5f;
  MeshData m;
  BeginPart(m);
  Revolve(m, segments, 1, [&](float t, glm::vec2& p, glm::vec2& n) {
    p = {0.5f, (t - 0.5f) * 2.0f * straight};
    n = {1.0f, 0.0f};
  });
  EndPart(m);
  BeginPart(m);
  Revolve(m, segments, rings, [&](float t, glm::vec2& p, glm::vec2& n) {  // top cap
    const float phi = 0.5f * kPi * t;
    n = {std::cos(phi), std::sin(phi)};
    p = n * 0.5f + glm::vec2(0.0f, straight);
  });
  Revolve(m, segments, rings, [&](float t, glm::vec2& p, glm::vec2& n) {  // bottom cap
    const float phi = -0.5f * kPi + 0.5f * kPi * t;
    n = {std::cos(phi), std::sin(phi)};
    p = n * 0.5f - glm::vec2(0.0f, straight);
  });
  EndPart(m);
  for (auto& v : m.vertices) v.position.y /= aspect;  // the y scale of the size restores it
  // Normals of a squeezed shape are not squeezed positions: the model's normal matrix handles
  // the scale, so undo it here by the inverse-transpose of the squeeze.
  for (auto& v : m.vertices) v.normal = glm::normalize(glm::vec3(v.normal.x, v.normal.y * aspect, v.normal.z));
  return m;
}

MeshData MakeQuad() {
  // u along +X and v along +Y, as a painted mask counts them.
  MeshData m;
  BeginPart(m);
  const glm::vec3 n(0.0f, 0.0f, -1.0f);
  m.vertices = {{{-0.5f, -0.5f, 0.0f}, n, {0, 0}}, {{-0.5f, 0.5f, 0.0f}, n, {0, 1}}, {{0.5f, 0.5f, 0.0f}, n, {1, 1}},
                {{0.5f, -0.5f, 0.0f}, n, {1, 0}}};
  m.indices = {0, 1, 2, 0, 2, 3};
  EndPart(m);
  return m;
}

MeshData MakeModelMesh(const Model& model, int node) {
  MeshData m;
  std::vector<int> drawn;
  if (node >= 0 && static_cast<std::size_t>(node) < model.nodes.size()) {
    drawn.push_back(node);
  } else {
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
      if (model.nodes[i].parent == -1) drawn.push_back(static_cast<int>(i));
    node = -1;
  }
  const glm::vec3 origin = node >= 0 ? model.nodes[static_cast<std::size_t>(node)].origin() : glm::vec3(0.0f);
  for (std::size_t k = 0; k < drawn.size(); ++k) {  // the nodes are a tree: each is reached once
    const ModelNode& n = model.nodes[static_cast<std::size_t>(drawn[k])];
    for (int c : n.children) drawn.push_back(c);
    if (n.mesh < 0) continue;
    const glm::mat3 linear(n.toModel);
    const glm::mat3 normalMat = glm::transpose(glm::inverse(linear));
    const bool mirrored = glm::determinant(linear) < 0.0f;  // turns the winding
    for (const ModelPrimitive& p : model.meshes[static_cast<std::size_t>(n.mesh)].primitives) {
      const auto base = static_cast<std::uint32_t>(m.vertices.size());
      for (std::size_t i = 0; i < p.positions.size(); ++i) {
        const glm::vec3 normal = normalMat * p.normals[i];
        const float len = glm::length(normal);
        m.vertices.push_back({glm::vec3(n.toModel * glm::vec4(p.positions[i], 1.0f)) - origin,
                              len > 1e-12f ? normal / len : glm::vec3(0.0f, 1.0f, 0.0f), glm::vec2(0.0f)});
      }
      BeginPart(m);
      m.parts.back().material = p.material;
      for (std::size_t t = 0; t + 2 < p.indices.size(); t += 3) {
        m.indices.push_back(base + p.indices[t]);
        m.indices.push_back(base + p.indices[t + (mirrored ? 2 : 1)]);
        m.indices.push_back(base + p.indices[t + (mirrored ? 1 : 2)]);
      }
      EndPart(m);
    }
  }
  return m;
}

}  // namespace platform::render
