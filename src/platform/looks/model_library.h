#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"
#include "platform/scene/fields.h"

namespace platform {

// A model as authored in a glTF binary file (.glb), read into the scene's frame: metres, +Y up,
// +Z forward, +X right. glTF is right-handed and the scene is not, so X is mirrored on loading
// (the model's front, glTF's +Z and Blender's -Y, faces the object's forward and its left side
// stays on its left); the triangles are wound again to match. Everything here is in that frame.
struct ModelNode {
  std::string name;
  int parent = -1;                // -1 for a root
  std::vector<int> children;
  glm::mat4 local{1.0f};          // from the parent's space (from TRS or the matrix)
  glm::mat4 toModel{1.0f};        // from this node's space to the model's
  int mesh = -1;                  // -1: no mesh
  std::optional<Bounds> bounds;   // of this node and its children, in model space; none if empty

  glm::vec3 origin() const { return glm::vec3(toModel[3]); }
};

// One primitive as a triangle list: three indices a triangle, counter-clockwise seen from outside.
struct ModelPrimitive {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;       // one a position; flat when the file has none
  std::vector<std::uint32_t> indices;   // each below positions.size()
  int material = -1;                    // into Model::materials; -1: none
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

// A glTF material's factors as given (textures are not read).
struct ModelMaterial {
  std::string name;
  Color baseColor{1.0f, 1.0f, 1.0f, 1.0f};
  Color emissive{0.0f, 0.0f, 0.0f, 1.0f};  // times KHR_materials_emissive_strength when present
  float metallic = 1.0f;
  float roughness = 1.0f;
};

struct Model {
  std::string name;
  std::vector<ModelNode> nodes;
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  Bounds bounds;  // the whole model's, in model space

  // The first node of that name, or -1.
  int FindNode(std::string_view name) const;
};

// Reads a .glb held in memory. None, with the reason in `error`, when the bytes are no glTF binary,
// any accessor or buffer view reaches outside its buffer, an index names no vertex, the nodes do
// not form a tree, or nothing is left to draw. Only triangle lists are read: a primitive of another
// mode is left out with a line in `warnings`.
std::unique_ptr<Model> ParseModel(std::span<const std::uint8_t> bytes, std::string& error,
                                  std::vector<std::string>* warnings = nullptr);

// The models by name: <folder>/<name>.glb, read once. A name is a plain file name (letters, digits,
// '_' and '-'). A model that cannot be had (a bad name, a missing or damaged file) is reported
// once, with the file and the reason, and reads as none from then on.
//
// One instance serves the whole program; its folder is <resources>/models until set. A file is
// read once for the whole run: what Find returns stays valid until the program ends.
class ModelLibrary {
 public:
  static ModelLibrary& Shared();

  void SetFolder(std::filesystem::path folder);
  std::filesystem::path folder() const;

  // In the library's folder.
  const Model* Find(std::string_view name);
  // In the given folder (a world's <resources>/models).
  const Model* Find(const std::filesystem::path& folder, std::string_view name);

  static bool IsModelName(std::string_view name);
  static constexpr std::size_t kMaxFileBytes = std::size_t{32} << 20;

 private:
  ModelLibrary();
  const Model* Load(const std::filesystem::path& folder, std::string_view name);

  mutable std::mutex mutex_;
  std::filesystem::path folder_;
  std::unordered_map<std::string, std::unique_ptr<Model>> models_;  // by file path; null: failed
};

}  // namespace platform
