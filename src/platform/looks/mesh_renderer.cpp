/*
 * Answers what a renderer draws: which material fills a slot, which shader keywords hold there and
 * how large its model is, and registers the component's fields. Slot numbers are checked against
 * `materials` before use. Materials are shared until InstanceMaterial swaps a slot over to a
 * private copy, which `instances_` remembers. Keyword questions go through the renderer's two
 * lists first and reach the slot's material only when neither list decides. ModelBounds builds on
 * FindModel, which borrows the model from the shared ModelLibrary.
 */
#include "platform/looks/mesh_renderer.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/looks/model_library.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
bool Has(const std::vector<std::string>& list, std::string_view k) { return std::find(list.begin(), list.end(), k) != list.end(); }
}  // namespace

const MaterialRef& MeshRenderer::sharedMaterial() const {
  static const MaterialRef none;
  return materials.empty() ? none : materials.front();
}

bool MeshRenderer::SetMaterial(int slot, MaterialRef m) {
  if (slot < 0 || slot >= static_cast<int>(materials.size())) {
    log::Diag("renderer '" + (object() ? object()->path() : std::string()) + "': no material slot " + std::to_string(slot) + " (it has " +
              std::to_string(materials.size()) + ")");
    return false;
  }
  materials[static_cast<std::size_t>(slot)] = std::move(m);
  return true;
}

// Ownership is told by pointer: a slot whose record is already in `instances_` is returned as it
// stands. If SetMaterial later puts a shared material back, the next call makes a fresh copy, and
// the older one stays in `instances_`.
Material* MeshRenderer::InstanceMaterial(int slot) {
  if (slot < 0 || slot >= static_cast<int>(materials.size())) return nullptr;
  MaterialRef& ref = materials[static_cast<std::size_t>(slot)];
  if (!ref) return nullptr;
  if (std::find(instances_.begin(), instances_.end(), ref.material) != instances_.end()) return ref.get();
  auto copy = std::make_shared<Material>(*ref.material);
  copy->name = ref.material->name + " (Instance)";
  instances_.push_back(copy);
  ref.material = std::move(copy);  // the slot keeps its authored name
  return ref.get();
}

void MeshRenderer::EnableKeyword(std::string_view keyword) {
  // Taking the keyword off the opposite list first keeps it from standing in both after a call.
  std::erase(disabledKeywords, keyword);
  if (!Has(enabledKeywords, keyword)) enabledKeywords.emplace_back(keyword);
}

void MeshRenderer::DisableKeyword(std::string_view keyword) {
  std::erase(enabledKeywords, keyword);
  if (!Has(disabledKeywords, keyword)) disabledKeywords.emplace_back(keyword);
}

bool MeshRenderer::IsKeywordEnabled(std::string_view keyword) const { return IsKeywordEnabledFor(0, keyword); }

bool MeshRenderer::IsKeywordEnabledFor(int slot, std::string_view keyword) const {
  // Authored data may list a keyword as both enabled and disabled; enabled wins because it is
  // tested first.
  if (Has(enabledKeywords, keyword)) return true;
  if (Has(disabledKeywords, keyword)) return false;
  if (slot < 0 || slot >= static_cast<int>(materials.size())) return false;
  const Material* m = materials[static_cast<std::size_t>(slot)].get();
  return m && m->IsKeywordEnabled(keyword);
}

const Model* MeshRenderer::FindModel() const {
  if (shape != MeshShape::Model) return nullptr;
  ModelLibrary& library = ModelLibrary::Shared();
  // A renderer without an object has no world to take a resource root from, so the library's own
  // folder serves.
  return object() ? library.Find(object()->world().resourceRoot() / "models", model) : library.Find(model);
}

std::optional<Bounds> MeshRenderer::ModelBounds() const {
  const Model* m = FindModel();
  if (!m) return std::nullopt;
  Bounds b = m->bounds;
  if (!node.empty()) {
    const int n = m->FindNode(node);
    if (n < 0 || !m->nodes[static_cast<std::size_t>(n)].bounds) return std::nullopt;
    const ModelNode& part = m->nodes[static_cast<std::size_t>(n)];
    // Only the origin is taken off, so the part keeps its turn and scale from the model: heights 1
    // to 1.5 with an origin at 1 become 0 to 0.5.
    b = Bounds{part.bounds->min - part.origin(), part.bounds->max - part.origin()};
  }
  // With x from 0 to 1, size -2 and center 0, a is 0 and c is -2, so the corners must be sorted
  // again to give -2 to 0.
  const glm::vec3 a = b.min * size + center, c = b.max * size + center;  // a negative size mirrors
  return Bounds{glm::min(a, c), glm::max(a, c)};
}

void RegisterLooksComponents(ComponentRegistry& registry) {
  RegisterEnumNames<MeshShape>({{"box", MeshShape::Box},
                                {"sphere", MeshShape::Sphere},
                                {"cylinder", MeshShape::Cylinder},
                                {"capsule", MeshShape::Capsule},
                                {"quad", MeshShape::Quad},
                                {"model", MeshShape::Model}});
  // `instances_` is not a field: a slot holding a private copy is written by the name in its
  // MaterialRef, which is still the authored one.
  registry.Register<MeshRenderer>("MeshRenderer")
      .Field("shape", &MeshRenderer::shape)
      .Field("model", &MeshRenderer::model)
      .Field("node", &MeshRenderer::node)
      .Field("size", &MeshRenderer::size)
      .Field("center", &MeshRenderer::center)
      .Field("materials", &MeshRenderer::materials)
      .Field("enabledKeywords", &MeshRenderer::enabledKeywords)
      .Field("disabledKeywords", &MeshRenderer::disabledKeywords);
}

}  // namespace platform
