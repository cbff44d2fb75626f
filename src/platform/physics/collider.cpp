/*
 * Puts colliders into the physics world while they are enabled and describes their authored fields
 * as a ShapeDesc. The physics world calls shape() on registering and again on each sync, so
 * out-of-range values are corrected in the returned copy and the authored fields stay as they are.
 * ShapeWorldPoints turns such a description into world points, which bounds() folds into a box.
 */
#include "platform/physics/collider.h"

#include <algorithm>

#include "platform/physics/physics_world.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

Collider::~Collider() {
  // Unregister clears both pointers, so this does nothing after an OnDisable.
  if (physics_ && slot_) physics_->Unregister(*this);
}

void Collider::OnEnable() {
  if (!object() || object()->isTemplate()) return;
  PhysicsWorld::Of(world()).Register(*this);
}

void Collider::OnDisable() {
  if (physics_ && slot_) physics_->Unregister(*this);
}

Bounds Collider::bounds() const {
  Bounds b;
  if (!object()) return b;
  const std::vector<glm::vec3> points = ShapeWorldPoints(shape(), object()->localToWorld());
  // A mesh without vertices gives a box of zero size at the object's position.
  if (points.empty()) {
    b.min = b.max = object()->position();
    return b;
  }
  // Starting from a real point keeps the world origin out of the box.
  b.min = b.max = points.front();
  for (const glm::vec3& p : points) {
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  return b;
}

ShapeDesc BoxCollider::shape() const {
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  s.center = center;
  s.size = glm::abs(size);
  return s;
}

ShapeDesc SphereCollider::shape() const {
  ShapeDesc s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.radius = std::max(0.0f, radius);
  return s;
}

ShapeDesc CapsuleCollider::shape() const {
  ShapeDesc s;
  s.kind = ShapeKind::Capsule;
  s.center = center;
  s.radius = std::max(0.0f, radius);
  // The caps alone need two radii: radius 0.5 with height 0.3 becomes height 1.
  s.height = std::max(height, 2.0f * s.radius);
  // ShapeWorldPoints indexes a vector with this axis, so it must stay within 0 to 2.
  s.axis = std::clamp(direction, 0, 2);
  return s;
}

void MeshCollider::SetMesh(std::vector<glm::vec3> v, std::vector<int> t) {
  vertices = std::move(v);
  triangles = std::move(t);
  // The vectors keep their addresses when their contents change; the revision is what tells the
  // new mesh from the old.
  ++revision_;
}

ShapeDesc MeshCollider::shape() const {
  ShapeDesc s;
  s.kind = ShapeKind::Mesh;
  s.center = center;
  // Borrowed pointers: the description must not outlive this collider.
  s.vertices = &vertices;
  s.triangles = &triangles;
  s.meshRevision = revision_;
  return s;
}

std::vector<glm::vec3> ShapeWorldPoints(const ShapeDesc& shape, const glm::mat4& localToWorld) {
  std::vector<glm::vec3> out;
  auto add = [&](const glm::vec3& local) { out.push_back(glm::vec3(localToWorld * glm::vec4(local, 1.0f))); };
  if (shape.kind == ShapeKind::Mesh) {
    if (shape.vertices)
      for (const glm::vec3& v : *shape.vertices) add(v + shape.center);
    return out;
  }
  glm::vec3 half(0.5f);
  switch (shape.kind) {
    case ShapeKind::Box: half = shape.size * 0.5f; break;
    // The corners turn with the object, so a sphere of radius 1 rotated 45 degrees about Y reaches
    // 1.41 along X.
    case ShapeKind::Sphere: half = glm::vec3(shape.radius); break;
    case ShapeKind::Capsule:
      half = glm::vec3(shape.radius);
      half[shape.axis] = std::max(shape.radius, shape.height * 0.5f);
      break;
    case ShapeKind::Mesh: break;
  }
  // Each bit of i picks a side on one axis: i = 5 gives +x, -y, +z.
  for (int i = 0; i < 8; ++i)
    add(shape.center + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y, (i & 4) ? half.z : -half.z));
  return out;
}

namespace {
template <class T>
void ColliderFields(ComponentTypeBuilder<T>& b) {
  b.Field("isTrigger", &T::isTrigger).Field("center", &T::center);
}
}  // namespace

void RegisterColliderComponents(ComponentRegistry& registry) {
  {
    auto b = registry.Register<BoxCollider>("BoxCollider");
    ColliderFields(b);
    b.Field("size", &BoxCollider::size);
  }
  {
    auto b = registry.Register<SphereCollider>("SphereCollider");
    ColliderFields(b);
    b.Field("radius", &SphereCollider::radius);
  }
  {
    auto b = registry.Register<CapsuleCollider>("CapsuleCollider");
    ColliderFields(b);
    b.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
  }
  {
    auto b = registry.Register<MeshCollider>("MeshCollider");
    ColliderFields(b);
    b.Field("vertices", &MeshCollider::vertices).Field("triangles", &MeshCollider::triangles);
  }
}

}  // namespace platform
