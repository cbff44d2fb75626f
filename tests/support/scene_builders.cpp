/*
 * Builds a solid box for test scenes: a named object, under a parent if one is given, is
 * positioned and then gets a sized collider.
 */
#include "scene_builders.h"

#include "platform/physics/collider.h"
#include "platform/scene/world.h"

namespace testsupport {

platform::SceneObject* Box(platform::World& world, const std::string& name, const glm::vec3& position,
                           const glm::vec3& size, platform::SceneObject* parent) {
  platform::SceneObject* o = world.CreateObject(name, parent);
  o->SetPosition(position);
  o->AddComponent<platform::BoxCollider>()->size = size;
  return o;
}

}  // namespace testsupport
