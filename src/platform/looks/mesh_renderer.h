#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/looks/material.h"
#include "platform/physics/collider.h"
#include "platform/scene/component.h"

namespace platform {

class ComponentRegistry;
struct Model;

enum class MeshShape { Box, Sphere, Cylinder, Capsule, Quad, Model };

// What an object looks like: a simple shape (or a model by name) of a size, centred `center` from
// the object's origin, drawn with an ordered list of material slots. The headless game and the
// renderer read the same data; game code changes a look only through it (a finish replaces
// material slots, a switched-on fryer enables "_EMISSION").
//
// A model (MeshShape::Model) is <resources>/models/<model>.glb, authored at its real size in metres,
// Y up, its origin at the bottom centre: `size` scales it as authored (1, 1, 1 keeps it) and
// `center` moves it. With `node` set only that node and its children are drawn, moved so that the
// node's origin is the object's (one part of a model on an object of its own). A model that cannot
// be had is drawn as the box of `size`. Its parts take material slot i where the glTF material i
// is used and the renderer has that slot (not null); the others show the file's own colours.
//
// Shader keywords set on the renderer apply to this renderer only, over the keywords of its
// materials (which are shared with every renderer using them).
class MeshRenderer : public Component {
 public:
  MeshShape shape = MeshShape::Box;
  std::string model;  // for MeshShape::Model
  std::string node;   // the model's part to draw; empty: the whole model
  glm::vec3 size{1.0f, 1.0f, 1.0f};
  glm::vec3 center{0.0f, 0.0f, 0.0f};
  std::vector<MaterialRef> materials;  // the slots, in order

  // Slot 0, or none when there are no slots.
  Material* material() const { return materials.empty() ? nullptr : materials.front().get(); }
  const MaterialRef& sharedMaterial() const;
  // Puts a material into a slot. Slots beyond the list are refused (diagnostic line, false).
  bool SetMaterial(int slot, MaterialRef m);
  // Gives the slot a copy of its material that belongs to this renderer alone, and returns it
  // (the same copy on later calls). None for an empty or missing slot.
  Material* InstanceMaterial(int slot = 0);

  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  // The renderer's own setting when it has one, else whether slot 0's material enables it.
  bool IsKeywordEnabled(std::string_view keyword) const;
  // Whether a slot is drawn with the keyword (the renderer's setting over the slot's material).
  bool IsKeywordEnabledFor(int slot, std::string_view keyword) const;

  // The model this renderer names, from its world's <resources>/models; none for another shape
  // or a model that cannot be had.
  const Model* FindModel() const;
  // The model's box in the object's own space: the part (or the whole) as drawn, scaled by `size`
  // and moved by `center`. None when FindModel has none or the model has no such node.
  std::optional<Bounds> ModelBounds() const;

  // Drawn: enabled and shown.
  bool isVisible() const { return isActiveAndEnabled(); }

  // The renderer's own keyword settings (authored, and changed by the calls above).
  std::vector<std::string> enabledKeywords;
  std::vector<std::string> disabledKeywords;

 private:
  std::vector<std::shared_ptr<Material>> instances_;
};

void RegisterLooksComponents(ComponentRegistry& registry);

}  // namespace platform
