#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace platform {

class ComponentRegistry;
class PhysicsWorld;
class RigidBody;

namespace physics_detail {
struct ColliderSlot;
}

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// The shape of a collider in its object's local frame, before the object's scale.
struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};  // box: full size
  float radius = 0.5f;   // sphere, capsule
  float height = 2.0f;   // capsule: full height, caps included
  int axis = 1;          // capsule: 0 along X, 1 along Y, 2 along Z
  const std::vector<glm::vec3>* vertices = nullptr;  // mesh
  const std::vector<int>* triangles = nullptr;       // mesh: three vertex indices per triangle
  std::uint64_t meshRevision = 0;
};

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
  bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
};

// A collision volume on a scene object. It follows the object's world transform; a collider on an
// object with a RigidBody (solid, not a mesh) is part of that body and moves with it instead.
// Enabled while the component is enabled and its object active. A trigger is hit by ray casts and
// reports OnTriggerEnter, but nothing collides with it.
class Collider : public Component {
 public:
  bool isTrigger = false;  // authored
  glm::vec3 center{0.0f};  // authored, local

  Collider() = default;
  Collider(const Collider& other) : Component(other), isTrigger(other.isTrigger), center(other.center) {}
  ~Collider() override;

  virtual ShapeDesc shape() const = 0;
  // Characters are not part of a body and count as moving for trigger checks.
  virtual bool isCharacter() const { return false; }

  // The body this collider belongs to or moves with (on its object or a parent), if any.
  RigidBody* attachedRigidbody() const;
  // The world-space box around the collider.
  Bounds bounds() const;
  // True while the collider is in the physics world.
  bool registered() const { return slot_ != nullptr; }
  // Changes each time the physics world moves or reshapes this collider (navigation uses it to see
  // which obstacles changed).
  std::uint64_t physicsRevision() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::ColliderSlot* slot_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1.0f};  // authored, full size
  ShapeDesc shape() const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // authored
  ShapeDesc shape() const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;  // authored
  float height = 2.0f;  // authored, caps included
  int direction = 1;    // authored: 0 X, 1 Y, 2 Z
  ShapeDesc shape() const override;
};

// A static triangle mesh (walls, counters, floors of any outline). It never joins a moving body.
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec3> vertices;  // authored, local
  std::vector<int> triangles;       // authored, three indices per triangle
  // Replaces the mesh from code.
  void SetMesh(std::vector<glm::vec3> v, std::vector<int> t);
  ShapeDesc shape() const override;

 private:
  std::uint64_t revision_ = 0;
};

// World-space corner points of a shape (a box around spheres and capsules), for bounds and
// footprints.
std::vector<glm::vec3> ShapeWorldPoints(const ShapeDesc& shape, const glm::mat4& localToWorld);

void RegisterColliderComponents(ComponentRegistry& registry);

}  // namespace platform
