#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace platform {
struct Model;
}

namespace platform::render {

// One vertex: position, normal, texture coordinate.
struct Vertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};
  glm::vec2 uv{0.0f};
};

// A triangle list in a unit box centred on the origin (-0.5..0.5 on each axis), triangles
// counter-clockwise seen from outside. `parts` splits the indices into the groups that material
// slots paint: a box has sides, top and bottom; a cylinder and a capsule the side and the caps;
// a sphere and a quad one part.
struct MeshData {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  struct Part {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    int material = -1;  // a model's part: the glTF material it was authored with (-1: none)
  };
  std::vector<Part> parts;
};

MeshData MakeBox();
MeshData MakeSphere(int segments = 24, int rings = 16);
MeshData MakeCylinder(int segments = 24);
// A capsule `aspect` times as tall as it is wide (its hemispheres stay round at any aspect >= 1).
MeshData MakeCapsule(float aspect, int segments = 20, int rings = 8);
// A square in the XY plane facing -Z (towards a camera that looks along +Z at it).
MeshData MakeQuad();
// A model's triangles in model space, one part per primitive of every node drawn: the whole model
// (node -1), or that node and its children moved so that the node's origin is the origin. Not in
// the unit box: a model keeps its authored size.
MeshData MakeModelMesh(const Model& model, int node = -1);

}  // namespace platform::render
