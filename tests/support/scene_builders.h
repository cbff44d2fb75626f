#pragma once

#include <string>

#include <glm/glm.hpp>

namespace platform {
class SceneObject;
class World;
}  // namespace platform

namespace testsupport {

// A solid box: an object at a world position with a box collider of the given size.
platform::SceneObject* Box(platform::World& world, const std::string& name, const glm::vec3& position,
                           const glm::vec3& size, platform::SceneObject* parent = nullptr);

}  // namespace testsupport
