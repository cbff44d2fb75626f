/*
 * Turns the bytes of a binary glTF file into a Model in the scene's frame and caches the result by
 * path. ParseModel reads materials, then meshes, then nodes, because each step checks its indices
 * against what the earlier one built; PlaceNodes then needs the finished parent and child links.
 * The first fault ends the parse with a reason and no model. ModelLibrary's Find locks the mutex
 * and hands over to Load, which keeps failures as null entries, so a bad file is read and reported
 * once.
 */
#include "platform/looks/model_library.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <tiny_gltf.h>

#include "platform/log/log.h"
#include "platform/resources/resource_folder.h"
#include "platform/storage/atomic_file.h"

namespace platform {

namespace {

// More vertices than any model of the game needs; a file that asks for more (one large buffer
// view read through many accessors, or one mesh placed by thousands of nodes) is refused.
constexpr std::size_t kMaxVertices = std::size_t{1} << 22;
// Checked before the node list is allocated, and low enough that node indices fit an int.
constexpr int kMaxNodes = 1 << 16;

// The one step that turns glTF's right-handed frame into the scene's: X mirrored.
const glm::mat4 kMirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));

std::string Str(std::size_t n) { return std::to_string(n); }

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

// An empty box means no point so far. The first point becomes both corners, so the origin is not
// drawn in by mistake: points at 2 and 5 give 2 to 5, not 0 to 5.
void Grow(std::optional<Bounds>& b, glm::vec3 p) {
  if (!b) {
    b = Bounds{p, p};
    return;
  }
  b->min = glm::min(b->min, p);
  b->max = glm::max(b->max, p);
}
// Adding the two opposite corners is enough to cover an axis-aligned box. An empty one adds
// nothing, which lets nodes without geometry pass through.
void Grow(std::optional<Bounds>& b, const std::optional<Bounds>& o) {
  if (!o) return;
  Grow(b, o->min);
  Grow(b, o->max);
}

// The elements of an accessor, every byte of them checked to lie inside its buffer view and the
// view inside its buffer before anything is read.
struct Elements {
  // Points into the loader's buffer, so it is good only while that tinygltf model lives. It stays
  // null when count is 0.
  const std::uint8_t* data = nullptr;
  // Bytes from the start of one element to the start of the next; larger than the element itself
  // when attributes are interleaved.
  std::size_t stride = 0;
  std::size_t count = 0;
  int componentType = 0;
};

// Reads accessors into plain vectors. It keeps a reference to the model, which must outlive it,
// and every read goes through Open first.
class Reader {
 public:
  explicit Reader(const tinygltf::Model& m) : m_(m) {}

  // False with the reason in `error`. `componentTypes` lists the types accepted.
  bool Open(int index, int type, std::initializer_list<int> componentTypes, Elements& out, std::string& error) const {
    const std::string what = "accessor " + std::to_string(index);
    if (index < 0 || static_cast<std::size_t>(index) >= m_.accessors.size()) return Fail(error, what + " does not exist");
    const tinygltf::Accessor& a = m_.accessors[static_cast<std::size_t>(index)];
    if (a.sparse.isSparse) return Fail(error, what + " is sparse (not supported)");
    if (a.type != type) return Fail(error, what + " has the wrong element type");
    if (std::find(componentTypes.begin(), componentTypes.end(), a.componentType) == componentTypes.end())
      return Fail(error, what + " has the wrong component type");
    if (a.bufferView < 0 || static_cast<std::size_t>(a.bufferView) >= m_.bufferViews.size())
      return Fail(error, what + " names no buffer view");
    const tinygltf::BufferView& v = m_.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || static_cast<std::size_t>(v.buffer) >= m_.buffers.size())
      return Fail(error, "buffer view " + std::to_string(a.bufferView) + " names no buffer");
    const std::size_t bufferSize = m_.buffers[static_cast<std::size_t>(v.buffer)].data.size();
    // Written as a subtraction because offset + length could wrap round. For a buffer of 100 bytes
    // and an offset of 90, a length of 20 is refused, as only 10 bytes are left.
    if (v.byteOffset > bufferSize || v.byteLength > bufferSize - v.byteOffset)
      return Fail(error, "buffer view " + std::to_string(a.bufferView) + " reaches past the end of its buffer");
    // Component size times component count: a VEC3 of floats is 4 * 3 = 12 bytes.
    const std::size_t element = static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(a.componentType))) *
                                static_cast<std::size_t>(tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(a.type)));
    // A stride of zero means that the elements are packed one after another.
    const std::size_t stride = v.byteStride ? v.byteStride : element;
    if (stride < element) return Fail(error, "buffer view " + std::to_string(a.bufferView) + " has a stride shorter than " + what + "'s elements");
    // This also limits what the callers allocate, since they resize their output to the count.
    if (a.count > kMaxVertices) return Fail(error, what + " has " + Str(a.count) + " elements, more than a model may have");
    out = Elements{nullptr, stride, a.count, a.componentType};
    // Leaving here keeps count - 1 below from wrapping at zero. For a view of 100 bytes, offset 4,
    // stride 24 and element 12, (100 - 4 - 12) / 24 is 3, so four elements fit: the last ends at
    // byte 88, and a fifth would end at 112.
    if (a.count == 0) return true;
    // The last element ends at byteOffset + (count - 1) * stride + element, within the view.
    if (a.byteOffset > v.byteLength || element > v.byteLength - a.byteOffset ||
        (a.count - 1) > (v.byteLength - a.byteOffset - element) / stride)
      return Fail(error, what + " reaches past the end of its buffer view");
    out.data = m_.buffers[static_cast<std::size_t>(v.buffer)].data.data() + v.byteOffset + a.byteOffset;
    return true;
  }

  bool Vec3s(int index, std::vector<glm::vec3>& out, std::string& error) const {
    Elements e;
    if (!Open(index, TINYGLTF_TYPE_VEC3, {TINYGLTF_COMPONENT_TYPE_FLOAT}, e, error)) return false;
    out.resize(e.count);
    for (std::size_t i = 0; i < e.count; ++i) {
      float v[3];
      // Copied byte by byte because the file's offsets need not be aligned for a float.
      std::memcpy(v, e.data + i * e.stride, sizeof v);
      out[i] = glm::vec3(v[0], v[1], v[2]);
    }
    return true;
  }

  // Widens the three index types to 32 bits, so later code handles one kind. The values are not
  // compared with the vertex count here; ReadPrimitive does that.
  bool Indices(int index, std::vector<std::uint32_t>& out, std::string& error) const {
    Elements e;
    if (!Open(index, TINYGLTF_TYPE_SCALAR,
              {TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT}, e,
              error))
      return false;
    out.resize(e.count);
    for (std::size_t i = 0; i < e.count; ++i) {
      const std::uint8_t* p = e.data + i * e.stride;
      if (e.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE) {
        out[i] = *p;
      } else if (e.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT) {
        std::uint16_t v;
        std::memcpy(&v, p, sizeof v);
        out[i] = v;
      } else {
        std::memcpy(&out[i], p, sizeof out[i]);
      }
    }
    return true;
  }

 private:
  static bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
  }
  const tinygltf::Model& m_;
};

ModelMaterial ReadMaterial(const tinygltf::Material& g) {
  ModelMaterial m;
  m.name = g.name;
  const auto& base = g.pbrMetallicRoughness.baseColorFactor;
  // A factor of another length is passed over, and the colour keeps ModelMaterial's default.
  if (base.size() == 4) m.baseColor = Color{float(base[0]), float(base[1]), float(base[2]), float(base[3])};
  // The extension multiplies the emissive colour and may take it above 1: a factor of (1, 0.5, 0)
  // with strength 4 gives (4, 2, 0). Without it, or when its value is not a number, the factor
  // stands alone.
  float strength = 1.0f;
  if (auto it = g.extensions.find("KHR_materials_emissive_strength"); it != g.extensions.end() && it->second.Has("emissiveStrength")) {
    const tinygltf::Value& s = it->second.Get("emissiveStrength");
    if (s.IsNumber()) strength = static_cast<float>(s.GetNumberAsDouble());
  }
  if (g.emissiveFactor.size() == 3)
    m.emissive = Color{float(g.emissiveFactor[0]) * strength, float(g.emissiveFactor[1]) * strength, float(g.emissiveFactor[2]) * strength, 1.0f};
  m.metallic = static_cast<float>(g.pbrMetallicRoughness.metallicFactor);
  m.roughness = static_cast<float>(g.pbrMetallicRoughness.roughnessFactor);
  return m;
}

// glTF's frame to the scene's, the triangles wound again so that they still face outwards.
void Mirror(ModelPrimitive& p) {
  for (glm::vec3& v : p.positions) v.x = -v.x;
  for (glm::vec3& n : p.normals) n.x = -n.x;
  // Negating x turns each triangle's winding round, and swapping two corners turns it back: 0, 1,
  // 2 becomes 0, 2, 1.
  for (std::size_t t = 0; t + 2 < p.indices.size(); t += 3) std::swap(p.indices[t + 1], p.indices[t + 2]);
}

// Normals for a primitive that has none: every triangle gets corners of its own, facing its way.
void MakeFlat(ModelPrimitive& p) {
  // Works on corners that are already mirrored and rewound, so the cross product below faces
  // outwards. Vertices cannot stay shared, because neighbouring triangles need different normals
  // at the same point.
  std::vector<glm::vec3> corners;
  corners.reserve(p.indices.size());
  p.normals.clear();
  p.normals.reserve(p.indices.size());
  for (std::size_t t = 0; t + 2 < p.indices.size(); t += 3) {
    const glm::vec3 a = p.positions[p.indices[t]], b = p.positions[p.indices[t + 1]], c = p.positions[p.indices[t + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle with next to no area has no direction of its own. It gets an upward normal, as
    // dividing by a length of zero would give values that are not numbers.
    const glm::vec3 unit = len > 1e-12f ? n / len : glm::vec3(0.0f, 1.0f, 0.0f);
    for (glm::vec3 v : {a, b, c}) {
      corners.push_back(v);
      p.normals.push_back(unit);
    }
  }
  // Replaced only after the loop, which still reads the old positions through the old indices. A
  // square of 4 vertices and 6 indices ends with 6 positions, and the indices then simply count
  // from 0 to 5.
  p.positions = std::move(corners);
  for (std::size_t i = 0; i < p.indices.size(); ++i) p.indices[i] = static_cast<std::uint32_t>(i);
}

// One triangle-list primitive, mirrored into the scene's frame and wound to match.
bool ReadPrimitive(const Reader& reader, const tinygltf::Primitive& g, std::size_t materialCount, ModelPrimitive& out,
                   std::string& error) {
  const auto position = g.attributes.find("POSITION");
  if (position == g.attributes.end()) {
    error = "a primitive has no positions";
    return false;
  }
  if (!reader.Vec3s(position->second, out.positions, error)) return false;
  for (const glm::vec3& p : out.positions)
    if (!Finite(p)) {
      error = "accessor " + std::to_string(position->second) + " holds a position that is not a number";
      return false;
    }
  const auto normal = g.attributes.find("NORMAL");
  if (normal != g.attributes.end()) {
    if (!reader.Vec3s(normal->second, out.normals, error)) return false;
    // One index picks both the position and the normal, so the two lists must match in length.
    if (out.normals.size() != out.positions.size()) {
      error = "accessor " + std::to_string(normal->second) + " has not one normal a position";
      return false;
    }
  }
  // A negative index means that the primitive has no index accessor; its vertices are then taken
  // in order, three to a triangle.
  if (g.indices >= 0) {
    if (!reader.Indices(g.indices, out.indices, error)) return false;
  } else {
    out.indices.resize(out.positions.size());
    for (std::size_t i = 0; i < out.indices.size(); ++i) out.indices[i] = static_cast<std::uint32_t>(i);
  }
  if (out.indices.size() % 3 != 0) {
    error = "a triangle list has " + Str(out.indices.size()) + " indices, not a multiple of three";
    return false;
  }
  // Has to come before MakeFlat, which looks up positions by these indices without a check of its
  // own.
  for (std::uint32_t i : out.indices)
    if (i >= out.positions.size()) {
      error = "accessor " + std::to_string(g.indices) + " names vertex " + std::to_string(i) + " of " + Str(out.positions.size());
      return false;
    }
  // -1 stands for no material and is kept as it is.
  if (g.material < -1 || g.material >= static_cast<int>(materialCount)) {
    error = "a primitive names material " + std::to_string(g.material) + ", which does not exist";
    return false;
  }
  out.material = g.material;
  Mirror(out);
  // Normals read from the file were turned by Mirror along with the positions; only a primitive
  // without them is rebuilt.
  if (out.normals.empty()) MakeFlat(out);
  return true;
}

bool ReadLocalTransform(const tinygltf::Node& g, glm::mat4& out, std::string& error) {
  out = glm::mat4(1.0f);
  // A matrix takes precedence: when one is given, translation, rotation and scale are not looked
  // at. Without one, each part left out keeps its neutral value, so a bare node gets the identity.
  if (!g.matrix.empty()) {
    if (g.matrix.size() != 16) {
      error = "node '" + g.name + "' has a matrix of " + Str(g.matrix.size()) + " numbers";
      return false;
    }
    // For example, number 12 lands in out[3][0], the x of the translation.
    for (int i = 0; i < 16; ++i) out[i / 4][i % 4] = static_cast<float>(g.matrix[static_cast<std::size_t>(i)]);  // column-major
  } else {
    if ((!g.translation.empty() && g.translation.size() != 3) || (!g.rotation.empty() && g.rotation.size() != 4) ||
        (!g.scale.empty() && g.scale.size() != 3)) {
      error = "node '" + g.name + "' has a translation, rotation or scale of the wrong length";
      return false;
    }
    glm::vec3 t(0.0f), s(1.0f);
    glm::quat r(1.0f, 0.0f, 0.0f, 0.0f);
    if (!g.translation.empty()) t = glm::vec3(float(g.translation[0]), float(g.translation[1]), float(g.translation[2]));
    // glTF stores a quaternion as x, y, z, w, while this constructor takes w first.
    if (!g.rotation.empty()) r = glm::quat(float(g.rotation[3]), float(g.rotation[0]), float(g.rotation[1]), float(g.rotation[2]));
    if (!g.scale.empty()) s = glm::vec3(float(g.scale[0]), float(g.scale[1]), float(g.scale[2]));
    // Read from right to left: a point is scaled, then rotated, then translated.
    out = glm::translate(glm::mat4(1.0f), t) * glm::mat4_cast(r) * glm::scale(glm::mat4(1.0f), s);
  }
  if (!Finite(out)) {
    error = "node '" + g.name + "' has a transform that is not a number";
    return false;
  }
  // The vertices are mirrored already, so the transform has to take mirrored points to mirrored
  // points. The mirror is its own inverse, so in a chain of parents the inner pairs cancel and the
  // whole chain is mirrored once. A translation of (2, 3, 4) becomes (-2, 3, 4).
  out = kMirror * out * kMirror;
  return true;
}

// Every mesh's triangle lists; primitives of another mode are left out with a warning.
bool ReadMeshes(const tinygltf::Model& g, Model& model, std::string& error, std::vector<std::string>* warnings) {
  const Reader reader(g);
  // Runs over all the meshes together, so many small ones cannot pass the limit between them.
  std::size_t vertices = 0;
  for (const tinygltf::Mesh& gm : g.meshes) {
    // Added even if none of its primitives is kept, so that positions in this list match the
    // file's mesh indices, which the nodes use.
    ModelMesh& mesh = model.meshes.emplace_back();
    mesh.name = gm.name;
    for (const tinygltf::Primitive& gp : gm.primitives) {
      if (gp.mode != TINYGLTF_MODE_TRIANGLES) {
        if (warnings)
          warnings->push_back("mesh '" + gm.name + "': a primitive of mode " + std::to_string(gp.mode) +
                              " is left out (only triangle lists are drawn)");
        continue;
      }
      ModelPrimitive p;
      if (!ReadPrimitive(reader, gp, model.materials.size(), p, error)) {
        error = "mesh '" + gm.name + "': " + error;
        return false;
      }
      // Counted after ReadPrimitive, because MakeFlat may have raised the number of vertices.
      vertices += p.positions.size();
      if (vertices > kMaxVertices) {
        error = "has more than " + Str(kMaxVertices) + " vertices";
        return false;
      }
      // A primitive with no indices draws nothing and is dropped without a warning.
      if (!p.indices.empty()) mesh.primitives.push_back(std::move(p));
    }
  }
  return true;
}

// The nodes with their transforms, meshes, parents and children: every index in range, every
// node of one parent at most.
bool LinkNodes(const tinygltf::Model& g, Model& model, std::string& error) {
  if (g.nodes.size() > static_cast<std::size_t>(kMaxNodes)) {
    error = Str(g.nodes.size()) + " nodes, more than a model may have";
    return false;
  }
  const int count = static_cast<int>(g.nodes.size());
  // Sized in full before the loop: a node writes itself into children that may come later in the
  // list, and the references taken below must not be moved by growth.
  model.nodes.resize(g.nodes.size());
  for (int i = 0; i < count; ++i) {
    const tinygltf::Node& gn = g.nodes[static_cast<std::size_t>(i)];
    ModelNode& n = model.nodes[static_cast<std::size_t>(i)];
    n.name = gn.name;
    if (!ReadLocalTransform(gn, n.local, error)) return false;
    if (gn.mesh < -1 || gn.mesh >= static_cast<int>(model.meshes.size())) {
      error = "node '" + gn.name + "' names mesh " + std::to_string(gn.mesh) + ", which does not exist";
      return false;
    }
    n.mesh = gn.mesh;
    for (int c : gn.children) {
      // Catches only a node that names itself as a child. Longer loops pass here and are found by
      // PlaceNodes.
      if (c < 0 || c >= count || c == i) {
        error = "node '" + gn.name + "' names child " + std::to_string(c) + ", which does not exist";
        return false;
      }
      ModelNode& child = model.nodes[static_cast<std::size_t>(c)];
      // Also refuses a child listed twice by the same node. One parent at most is what lets
      // PlaceNodes visit each node no more than once.
      if (child.parent != -1) {
        error = "node " + std::to_string(c) + " has two parents";
        return false;
      }
      child.parent = i;
      n.children.push_back(c);
    }
  }
  return true;
}

// The transforms to model space, parents before children from the roots (a node not reached is
// part of a loop), then the bounds, children before parents.
bool PlaceNodes(Model& model, std::string& error) {
  const int count = static_cast<int>(model.nodes.size());
  std::vector<int> order;
  order.reserve(model.nodes.size());
  for (int i = 0; i < count; ++i)
    if (model.nodes[static_cast<std::size_t>(i)].parent == -1) order.push_back(i);
  // The list grows while it is walked, hence the index instead of an iterator. If node 0 is the
  // root, 2 its child and 1 the child of 2, the order becomes 0, 2, 1, and each parent's toModel
  // is ready when its child multiplies by it.
  for (std::size_t k = 0; k < order.size(); ++k) {
    ModelNode& n = model.nodes[static_cast<std::size_t>(order[k])];
    n.toModel = n.parent == -1 ? n.local : model.nodes[static_cast<std::size_t>(n.parent)].toModel * n.local;
    for (int c : n.children) order.push_back(c);
  }
  // Every node in a loop has its one parent inside that loop, so no root leads there and the order
  // comes out short.
  if (order.size() != model.nodes.size()) {
    error = "the nodes' children form a loop";
    return false;
  }
  std::size_t placed = 0;
  // Going backwards, a node's box already holds all of its children's boxes by the time it is
  // merged into its parent's.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    ModelNode& n = model.nodes[static_cast<std::size_t>(*it)];
    if (n.mesh >= 0)
      for (const ModelPrimitive& p : model.meshes[static_cast<std::size_t>(n.mesh)].primitives) {
        // Counts a mesh again for each node that places it: 1000 vertices placed by three nodes
        // count as 3000. This limits the work done here, which the count in ReadMeshes cannot see.
        placed += p.positions.size();
        for (glm::vec3 v : p.positions) Grow(n.bounds, glm::vec3(n.toModel * glm::vec4(v, 1.0f)));
      }
    if (placed > kMaxVertices) {
      error = "its nodes place more than " + Str(kMaxVertices) + " vertices";
      return false;
    }
    // Finite inputs can still overflow to infinity once the transforms of several parents are
    // multiplied together.
    if (n.bounds && !(Finite(n.bounds->min) && Finite(n.bounds->max))) {
      error = "node '" + n.name + "' is placed at a point that is not a number";
      return false;
    }
    if (n.parent != -1) Grow(model.nodes[static_cast<std::size_t>(n.parent)].bounds, n.bounds);
  }
  return true;
}

// Images are not used: they are neither decoded nor checked.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

// A model is one file: nothing it names outside itself is read (but it is said why it fails).
bool AnyFileExists(const std::string&, void*) { return true; }
std::string SamePath(const std::string& path, void*) { return path; }
// The reason is appended to the loader's error text, which ParseModel puts into its own message.
bool NoFileRead(std::vector<unsigned char>*, std::string* err, const std::string& path, void*) {
  if (err) *err += "'" + path + "' is outside the file (a model is one .glb)\n";
  return false;
}
bool NoFileWrite(std::string*, const std::string&, const std::vector<unsigned char>&, void*) { return false; }

// Makes the loader's text fit one log line: "a\nb\n" becomes "a;b". The end is trimmed first, or
// the last line break would leave a stray semicolon.
std::string Trimmed(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
  std::replace(s.begin(), s.end(), '\n', ';');
  return s;
}

}  // namespace

// Names need not be unique; the first match in file order wins. An empty name would match an
// unnamed node, so callers that mean the whole model must test for that beforehand, as
// MeshRenderer::ModelBounds does.
int Model::FindNode(std::string_view name) const {
  for (std::size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

std::unique_ptr<Model> ParseModel(std::span<const std::uint8_t> bytes, std::string& error, std::vector<std::string>* warnings) {
  // The loader takes the length as an unsigned int, so a larger size would be cut short by the
  // cast below.
  if (bytes.size() > ModelLibrary::kMaxFileBytes || bytes.size() > UINT_MAX) {
    error = "is larger than a model file can be";
    return nullptr;
  }
  tinygltf::TinyGLTF loader;
  // Both sets of callbacks must be in place before the load, which is when images and outside
  // files would be asked for.
  loader.SetImageLoader(&SkipImage, nullptr);
  loader.SetFsCallbacks(tinygltf::FsCallbacks{&AnyFileExists, &SamePath, &NoFileRead, &NoFileWrite, nullptr});
  tinygltf::Model g;
  std::string err, warn;
  bool ok = false;
  try {
    ok = loader.LoadBinaryFromMemory(&g, &err, &warn, bytes.data(), static_cast<unsigned int>(bytes.size()), "");
  } catch (const std::exception& e) {  // its JSON parser may throw on what it was not built for
    err = e.what();
  }
  if (!ok) {
    error = "not a glTF binary file (" + (err.empty() ? std::string("unreadable") : Trimmed(err)) + ")";
    return nullptr;
  }
  if (g.meshes.empty()) {
    error = "has no meshes";
    return nullptr;
  }
  // Held by a unique_ptr so that each early return below frees the half-built model.
  auto model = std::make_unique<Model>();
  for (const tinygltf::Material& m : g.materials) model->materials.push_back(ReadMaterial(m));
  if (!ReadMeshes(g, *model, error, warnings)) return nullptr;
  if (!LinkNodes(g, *model, error) || !PlaceNodes(*model, error)) return nullptr;
  std::optional<Bounds> all;
  // The roots are enough, since PlaceNodes has merged every child's box into its parent's.
  for (const ModelNode& n : model->nodes)
    if (n.parent == -1) Grow(all, n.bounds);
  // Meshes alone are not enough: if no node uses them, or those used have no triangles, there is
  // no box to give.
  if (!all) {
    error = "has no triangles that a node places";
    return nullptr;
  }
  model->bounds = *all;
  return model;
}

ModelLibrary::ModelLibrary() : folder_(resources::ResourceRoot() / "models") {}

ModelLibrary& ModelLibrary::Shared() {
  static ModelLibrary library;
  return library;
}

// Cached models stay, because entries are keyed by full path: the same name in the new folder is a
// different entry, and pointers handed out before remain good.
void ModelLibrary::SetFolder(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
}

std::filesystem::path ModelLibrary::folder() const {
  // Returns a copy made under the lock, so the caller's path is unaffected by a later SetFolder.
  std::lock_guard lock(mutex_);
  return folder_;
}

// With no dot or slash allowed, a name cannot lead out of the folder: "fryer-2" passes, while
// "../a" and "a.glb" do not. The ranges are spelled out so that the locale plays no part.
bool ModelLibrary::IsModelName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// folder() has released the mutex by the time the other overload locks it; holding it across both
// would lock it twice on one thread.
const Model* ModelLibrary::Find(std::string_view name) { return Find(folder(), name); }

const Model* ModelLibrary::Find(const std::filesystem::path& folder, std::string_view name) {
  // Held through reading and parsing too, so two threads asking for one model load it once, and
  // requests for other models wait meanwhile.
  std::lock_guard lock(mutex_);
  return Load(folder, name);
}

// Expects the caller to hold the mutex, as it reads and changes the cache without locking. The
// returned pointer belongs to the library.
const Model* ModelLibrary::Load(const std::filesystem::path& folder, std::string_view name) {
  const std::string key(name);
  if (!IsModelName(name)) {
    // Kept under a key no path can be, so that it is reported once.
    if (models_.emplace("\n" + key, nullptr).second)
      log::Warn("model '" + key + "': not a model name (a plain file name: letters, digits, '_' and '-')");
    return nullptr;
  }
  const std::filesystem::path path = folder / (key + ".glb");
  // A null entry counts as found, so a file that failed is not tried again, even if it has since
  // been put right.
  if (auto it = models_.find(path.string()); it != models_.end()) return it->second.get();
  // The entry is made before the file is read, so each failure below leaves it null simply by
  // returning.
  std::unique_ptr<Model>& slot = models_[path.string()];
  const storage::FileRead read = storage::ReadFile(path, kMaxFileBytes);
  if (!read.ok()) {
    log::Warn("model '" + key + "': " + path.string() + " " + read.error);
    return nullptr;
  }
  std::string error;
  std::vector<std::string> warnings;
  slot = ParseModel(read.bytes, error, &warnings);
  // Logged before the result is looked at, so warnings gathered ahead of a fatal fault are still
  // shown.
  for (const std::string& w : warnings) log::Warn("model '" + key + "': " + path.string() + ": " + w);
  if (!slot) {
    log::Warn("model '" + key + "': " + path.string() + ": " + error);
    return nullptr;
  }
  slot->name = key;
  return slot.get();
}

}  // namespace platform
