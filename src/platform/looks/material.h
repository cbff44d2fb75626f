#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/fields.h"

namespace platform {

// The procedural textures the renderer can paint on a surface.
enum class ProceduralTexture { None, Tiles, Wood, Plaster, Paint, Metal, Grime };

// How a surface looks: a shared record, loaded by name from resources/materials/<name>.json
// (or registered by code), and referred to by name from the scene files. Changing a shared
// material changes every renderer that uses it; MeshRenderer::InstanceMaterial gives one
// renderer a copy of its own.
//   {"color": "#d9c9a8", "texture": "tiles", "textureColor": [0.3, 0.3, 0.3],
//    "textureScale": [4, 4], "emission": [0, 0, 0], "keywords": ["_EMISSION"]}
struct Material {
  std::string name;
  Color color;
  ProceduralTexture texture = ProceduralTexture::None;
  Color textureColor{0.5f, 0.5f, 0.5f, 1.0f};  // the pattern's second colour
  glm::vec2 textureScale{1.0f, 1.0f};           // pattern repeats per metre
  Color emission{0.0f, 0.0f, 0.0f, 1.0f};       // glow, shown while "_EMISSION" is enabled
  float smoothness = 0.2f;
  std::vector<std::string> keywords;            // enabled shader keywords

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;

  static void Describe(FieldTable<Material>& t);
};

// A material field of a component: authored as the material's name (or null for an empty slot).
// A name that names no material keeps the name (it is written back as it was) and reads as no
// material; the renderer draws such a slot in a warning colour.
struct MaterialRef {
  std::string name;
  std::shared_ptr<Material> material;

  MaterialRef() = default;
  MaterialRef(std::shared_ptr<Material> m) : name(m ? m->name : std::string()), material(std::move(m)) {}

  Material* get() const { return material.get(); }
  Material* operator->() const { return material.get(); }
  explicit operator bool() const { return static_cast<bool>(material); }
  // The same record (or the same missing name).
  friend bool operator==(const MaterialRef& a, const MaterialRef& b) {
    return a.material == b.material && (a.material || a.name == b.name);
  }
};

template <>
struct FieldCodec<MaterialRef> {
  static bool Read(const Json& j, MaterialRef& out, LoadContext& ctx);
  static Json Write(const MaterialRef& v) { return v.name.empty() ? Json(nullptr) : Json(v.name); }
  static void VisitRefs(MaterialRef&, const RefVisitor&) {}  // materials are shared records
};

}  // namespace platform
