/*
 * Finds the object the scene is viewed from and registers the authored fields of the view
 * components. ViewObject asks the world for a Camera and searches by object name when there is
 * none. The registered strings are the names scene files use, so changing one breaks scenes
 * already authored with it.
 */
#include "platform/looks/view_components.h"

#include "platform/input/input_actions.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
// Depth first, a parent before its children. An inactive object ends the search of its whole
// branch, as nothing below it can be shown.
const SceneObject* FindNamed(const SceneObject& o, std::string_view name) {
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (const auto& child : o.children())
    if (const SceneObject* found = FindNamed(*child, name)) return found;
  return nullptr;
}
}  // namespace

const SceneObject* ViewObject(const World& world, const Camera** camera) {
  if (camera) *camera = nullptr;
  if (const Camera* c = world.FindObjectOfType<Camera>()) {
    if (camera) *camera = c;
    return c->object();
  }
  // "Main Camera" is looked for under all the roots before "Camera" is tried, so a plain "Camera"
  // in an earlier root does not win over it.
  for (std::string_view name : {"Main Camera", "Camera"})
    for (const SceneObject* root : world.roots())
      if (const SceneObject* found = FindNamed(*root, name)) return found;
  return nullptr;
}

void RegisterViewComponents(ComponentRegistry& registry) {
  RegisterEnumNames<LightType>(
      {{"directional", LightType::Directional}, {"point", LightType::Point}, {"ambient", LightType::Ambient},
       {"bounce", LightType::Bounce}});
  registry.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
  registry.Register<Light>("Light")
      .Field("lightType", &Light::type)  // "type" names the component in a scene file
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
  registry.Register<Billboard>("Billboard")
      .Field("sprite", &Billboard::sprite)
      .Field("text", &Billboard::text)
      .Field("color", &Billboard::color)
      .Field("size", &Billboard::size)
      .Field("offset", &Billboard::offset);
  RegisterInputActionComponents(registry);
}

}  // namespace platform
