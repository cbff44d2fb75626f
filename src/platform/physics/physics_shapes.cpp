// Bullet shapes built from colliders' shape descriptions.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_impl.h"

namespace platform {

namespace physics_detail {

// Turns shape descriptions and scales into Bullet geometry, and estimates volumes from a slot's
// key with a small positive floor. BuildShape picks a builder by kind, retires the slot's previous
// bundle and tags the new shape with its slot so that queries can trace hits back. Mesh data is
// copied into the bundle because Bullet reads it in place, and a mesh with no usable triangles
// ends up with a null shape.
float ShapeVolume(const ColliderSlot& s) {
  const glm::vec3 sc = glm::abs(s.key.scale);
  switch (s.key.kind) {
    case ShapeKind::Box: return std::max(1e-6f, s.key.size.x * sc.x * s.key.size.y * sc.y * s.key.size.z * sc.z);
    case ShapeKind::Sphere: {
      const float r = s.key.radius * std::max({sc.x, sc.y, sc.z});
      return std::max(1e-6f, 4.18879f * r * r * r);
    }
    case ShapeKind::Capsule: {
      const float r = s.key.radius;
      return std::max(1e-6f, 3.14159f * r * r * s.key.height);
    }
    case ShapeKind::Mesh: return 1e-6f;
  }
  return 1e-6f;
}

namespace {

std::unique_ptr<btCollisionShape> BoxShape(const ShapeDesc& d, const glm::vec3& sc) {
  const glm::vec3 half = glm::max(d.size * sc * 0.5f, glm::vec3(1e-4f));
  auto box = std::make_unique<btBoxShape>(Bt(half));
  // The margin lies inside the box's size and must stay below its thinnest half extent. A half
  // extent of 0.004 gets 0.002; from 0.02 upwards it is 0.01.
  box->setMargin(std::min(0.01f, 0.5f * std::min({half.x, half.y, half.z})));
  return box;
}

std::unique_ptr<btCollisionShape> SphereShape(const ShapeDesc& d, const glm::vec3& sc) {
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, 2, 1) becomes
  // 1.
  return std::make_unique<btSphereShape>(std::max(1e-4f, d.radius * std::max({sc.x, sc.y, sc.z})));
}

// The radius scales with the larger of the two scales across the capsule's axis.
std::unique_ptr<btCollisionShape> CapsuleShape(const ShapeDesc& d, const glm::vec3& sc) {
  const int a = d.axis;
  const float across = a == 0 ? std::max(sc.y, sc.z) : a == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
  const float r = std::max(1e-4f, d.radius * across);
  // Height includes the caps. With axis 1, height 2, radius 0.5 and scale (2, 1, 1), the radius
  // becomes 1 and no cylinder is left, giving a sphere.
  const float cylinder = std::max(0.0f, d.height * sc[a] - 2.0f * r);
  if (a == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
  if (a == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
  return std::make_unique<btCapsuleShape>(r, cylinder);
}

// Copies the scaled vertices and the triangles that name existing vertices; false when some
// triangles had to be left out.
bool CopyMesh(ShapeBundle& g, const ShapeDesc& d, const glm::vec3& scale) {
  static const std::vector<glm::vec3> noVertices;
  static const std::vector<int> noTriangles;
  const auto& verts = d.vertices ? *d.vertices : noVertices;
  const auto& tris = d.triangles ? *d.triangles : noTriangles;
  for (const glm::vec3& v : verts) {
    const glm::vec3 p = v * scale;
    g.meshVertices.insert(g.meshVertices.end(), {p.x, p.y, p.z});
  }
  // Leftover indices are reported but never read: seven indices yield two triangles and a false
  // result.
  bool bad = tris.size() % 3 != 0;
  const int n = static_cast<int>(verts.size());
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
    const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
    // An index outside the vertex list would make Bullet read beyond the array, so the whole
    // triangle is dropped.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
      bad = true;
      continue;
    }
    g.meshTriangles.insert(g.meshTriangles.end(), {a, b, c});
  }
  return !bad;
}

}  // namespace

}  // namespace physics_detail

using namespace physics_detail;

void PhysicsWorld::Impl::BuildMeshShape(ShapeBundle& g, const ColliderSlot& s, const ShapeDesc& d,
                                        const glm::vec3& scale) {
  if (!CopyMesh(g, d, scale))
    WarnOnce("mesh collider of '" + s.collider->name() +
             "': its triangle list is not a whole number of triangles or names missing vertices; those "
             "triangles are left out");
  if (g.meshTriangles.empty()) {
    WarnOnce("mesh collider of '" + s.collider->name() + "' has no triangles; nothing can hit it");
    return;
  }
  // Bullet keeps pointers into these vectors, so the bundle must outlive the shape and the vectors
  // must not grow afterwards.
  g.meshArray = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(g.meshTriangles.size() / 3), g.meshTriangles.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(g.meshVertices.size() / 3), g.meshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
  g.shape = std::make_unique<btBvhTriangleMeshShape>(g.meshArray.get(), true);
}

void PhysicsWorld::Impl::BuildShape(ColliderSlot& s, const ShapeDesc& d, const glm::vec3& scale) {
  const glm::vec3 sc = glm::abs(scale);
  // The old shape may still be referenced by a body's compound until that body is rebuilt.
  if (s.geometry) retired.push_back(std::move(s.geometry));
  auto g = std::make_unique<ShapeBundle>();
  switch (d.kind) {
    case ShapeKind::Box: g->shape = BoxShape(d, sc); break;
    case ShapeKind::Sphere: g->shape = SphereShape(d, sc); break;
    case ShapeKind::Capsule: g->shape = CapsuleShape(d, sc); break;
    // Meshes take the signed scale, so a negative one mirrors the vertices; the other kinds are
    // symmetric and use its absolute value.
    case ShapeKind::Mesh: BuildMeshShape(*g, s, d, scale); break;
  }
  // The shape holds the slot's address, so the slot must not move while the shape is in use.
  if (g->shape) g->shape->setUserPointer(&s);
  s.shape = g->shape.get();
  s.geometry = std::move(g);
  // The sign matters here: centre x of 1 under scale -2 lands at -2, on the mirrored side.
  s.scaledCenter = d.center * scale;
}

}  // namespace platform
