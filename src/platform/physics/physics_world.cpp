#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "platform/log/log.h"
#include "platform/physics/particle_system.h"
#include "platform/scene/scene_object.h"

namespace platform {

namespace physics_detail {

constexpr int kColliderTag = 1;
constexpr int kBodyTag = 2;
// Rays of "infinite" length stop here; nothing in a restaurant is farther away.
constexpr float kLongestRay = 10000.0f;
// Contact points closer than this count as touching for overlaps and triggers.
constexpr float kTouching = 0.001f;

struct BodySlot;

// A Bullet shape with the data it points into (triangle meshes reference their arrays).
struct ShapeBundle {
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> meshVertices;
  std::vector<int> meshTriangles;
};

// What a shape was built from; a change rebuilds it.
struct ShapeKey {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  float radius = 0.0f;
  float height = 0.0f;
  int axis = 1;
  std::size_t vertexCount = 0;
  std::size_t triangleCount = 0;
  std::uint64_t meshRevision = 0;
  glm::vec3 scale{1.0f};
  bool operator==(const ShapeKey&) const = default;
};

struct ColliderSlot {
  Collider* collider = nullptr;
  std::uint64_t id = 0;
  std::size_t index = 0;

  ShapeKey key;
  bool built = false;
  std::unique_ptr<ShapeBundle> geometry;
  btCollisionShape* shape = nullptr;  // null for a mesh without triangles
  glm::vec3 scaledCenter{0.0f};

  // A collider that is not part of a body has a collision object of its own.
  std::unique_ptr<btRigidBody> object;
  bool inWorld = false;
  bool kinematic = false;  // has moved since it joined; static until then
  bool trigger = false;
  int layer = 0;

  BodySlot* member = nullptr;  // part of this body's shape
  BodySlot* owner = nullptr;   // the body it belongs to or moves with
  int childIndex = -1;

  bool posed = false;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t revision = 1;
};

struct BodySlot {
  RigidBody* body = nullptr;
  std::size_t index = 0;
  std::vector<ColliderSlot*> members;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> object;
  bool inWorld = false;
  bool dirty = true;
  bool kinematic = false;
  bool gravity = true;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  int layer = 0;
  glm::vec3 com{0.0f};  // centre of mass, from the object's origin, in the object's rotated frame
  bool written = false;
  glm::vec3 writtenPosition{0.0f};
  glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

inline btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
inline glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
inline btQuaternion Bt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

inline int GroupOf(int layer) { return static_cast<int>(LayerBit(layer)); }

ColliderSlot* StandaloneSlot(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderTag ? static_cast<ColliderSlot*>(o->getUserPointer()) : nullptr;
}
BodySlot* BodyOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kBodyTag ? static_cast<BodySlot*>(o->getUserPointer()) : nullptr;
}

// The collider behind a collision object; for a body, the compound child `leaf` or `childIndex`.
ColliderSlot* Resolve(const btCollisionObject* o, const btCollisionShape* leaf, int childIndex) {
  if (ColliderSlot* s = StandaloneSlot(o)) return s;
  if (BodySlot* b = BodyOf(o)) {
    if (leaf && leaf != b->compound.get() && leaf->getUserPointer()) return static_cast<ColliderSlot*>(leaf->getUserPointer());
    if (childIndex >= 0 && childIndex < static_cast<int>(b->members.size())) return b->members[childIndex];
  }
  return nullptr;
}

btTransform ShapeTransform(const ColliderSlot& s) {
  if (s.member && s.member->object && s.member->compound && s.childIndex >= 0 &&
      s.childIndex < s.member->compound->getNumChildShapes())
    return s.member->object->getWorldTransform() * s.member->compound->getChildTransform(s.childIndex);
  if (s.object) return s.object->getWorldTransform();
  return btTransform::getIdentity();
}

// Whether a point lies inside a convex shape (meshes have no inside).
bool ShapeContains(const btCollisionShape* shape, const btTransform& t, const btVector3& point) {
  if (!shape) return false;
  const btVector3 p = t.invXform(point);
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 h = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return std::abs(p.x()) <= h.x() && std::abs(p.y()) <= h.y() && std::abs(p.z()) <= h.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: return p.length() <= static_cast<const btSphereShape*>(shape)->getRadius();
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* c = static_cast<const btCapsuleShape*>(shape);
      btVector3 axisPoint(0, 0, 0);
      const int up = c->getUpAxis();
      axisPoint[up] = std::clamp(p[up], -c->getHalfHeight(), c->getHalfHeight());
      return (p - axisPoint).length() <= c->getRadius();
    }
    default: return false;
  }
}

// Keeps a body from colliding with the colliders that move with it.
struct PairFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                          (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!collides) return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    return !Attached(a, b) && !Attached(b, a);
  }
  static bool Attached(const btCollisionObject* a, const btCollisionObject* b) {
    const ColliderSlot* s = StandaloneSlot(a);
    if (!s || !s->owner) return false;
    if (const BodySlot* body = BodyOf(b)) return s->owner == body;
    if (const ColliderSlot* t = StandaloneSlot(b)) return s->owner == t->owner;
    return false;
  }
};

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

}  // namespace physics_detail

using namespace physics_detail;

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& o) : owner(o) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(Bt(o.gravity_));
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::unordered_map<const SceneObject*, BodySlot*> bodyByObject;
  std::vector<ParticleSystem*> particleSystems;
  std::uint64_t nextId = 1;
  bool ownershipDirty = false;
  bool bodiesDirty = true;
  void MarkDirty(BodySlot& b) {
    b.dirty = true;
    bodiesDirty = true;
  }
  std::vector<std::unique_ptr<ShapeBundle>> retired;
  std::set<std::pair<std::uint64_t, std::uint64_t>> triggerPairs;
  std::unordered_set<std::string> warned;

  void WarnOnce(const std::string& line) {
    if (warned.insert(line).second) log::Warn(line);
  }

  // ---------------------------------------------------------------- shapes and objects

  void AddToWorld(ColliderSlot& s) {
    if (s.inWorld || !s.object) return;
    world.addRigidBody(s.object.get(), GroupOf(s.layer), -1);
    s.inWorld = true;
  }
  void RemoveFromWorld(ColliderSlot& s) {
    if (!s.inWorld) return;
    world.removeRigidBody(s.object.get());
    s.inWorld = false;
  }
  void AddToWorld(BodySlot& b) {
    if (b.inWorld || !b.object) return;
    world.addRigidBody(b.object.get(), GroupOf(b.layer), -1);
    b.inWorld = true;
  }
  void RemoveFromWorld(BodySlot& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.object.get());
    b.inWorld = false;
  }

  BodySlot* FindOwner(const SceneObject* o) const {
    if (bodyByObject.empty()) return nullptr;
    for (const SceneObject* p = o; p; p = p->parent())
      if (auto it = bodyByObject.find(p); it != bodyByObject.end()) return it->second;
    return nullptr;
  }

  void BuildShape(ColliderSlot& s, const ShapeDesc& d, const glm::vec3& scale) {
    const glm::vec3 sc = glm::abs(scale);
    // The old shape may still be referenced by a body's compound until that body is rebuilt.
    if (s.geometry) retired.push_back(std::move(s.geometry));
    auto g = std::make_unique<ShapeBundle>();
    switch (d.kind) {
      case ShapeKind::Box: {
        const glm::vec3 half = glm::max(d.size * sc * 0.5f, glm::vec3(1e-4f));
        auto box = std::make_unique<btBoxShape>(Bt(half));
        box->setMargin(std::min(0.01f, 0.5f * std::min({half.x, half.y, half.z})));
        g->shape = std::move(box);
        break;
      }
      case ShapeKind::Sphere:
        g->shape = std::make_unique<btSphereShape>(std::max(1e-4f, d.radius * std::max({sc.x, sc.y, sc.z})));
        break;
      case ShapeKind::Capsule: {
        const int a = d.axis;
        const float across = a == 0 ? std::max(sc.y, sc.z) : a == 1 ? std::max(sc.x, sc.z) : std::max(sc.x, sc.y);
        const float r = std::max(1e-4f, d.radius * across);
        const float cylinder = std::max(0.0f, d.height * sc[a] - 2.0f * r);
        if (a == 0)
          g->shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (a == 2)
          g->shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        else
          g->shape = std::make_unique<btCapsuleShape>(r, cylinder);
        break;
      }
      case ShapeKind::Mesh: {
        static const std::vector<glm::vec3> noVertices;
        static const std::vector<int> noTriangles;
        const auto& verts = d.vertices ? *d.vertices : noVertices;
        const auto& tris = d.triangles ? *d.triangles : noTriangles;
        for (const glm::vec3& v : verts) {
          const glm::vec3 p = v * scale;
          g->meshVertices.insert(g->meshVertices.end(), {p.x, p.y, p.z});
        }
        bool bad = tris.size() % 3 != 0;
        const int n = static_cast<int>(verts.size());
        for (std::size_t i = 0; i + 2 < tris.size(); i += 3) {
          const int a = tris[i], b = tris[i + 1], c = tris[i + 2];
          if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            bad = true;
            continue;
          }
          g->meshTriangles.insert(g->meshTriangles.end(), {a, b, c});
        }
        if (bad)
          WarnOnce("mesh collider of '" + s.collider->name() +
                   "': its triangle list is not a whole number of triangles or names missing vertices; those "
                   "triangles are left out");
        if (g->meshTriangles.empty()) {
          WarnOnce("mesh collider of '" + s.collider->name() + "' has no triangles; nothing can hit it");
          break;
        }
        g->meshArray = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(g->meshTriangles.size() / 3), g->meshTriangles.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(g->meshVertices.size() / 3), g->meshVertices.data(),
            static_cast<int>(3 * sizeof(btScalar)));
        g->shape = std::make_unique<btBvhTriangleMeshShape>(g->meshArray.get(), true);
        break;
      }
    }
    if (g->shape) g->shape->setUserPointer(&s);
    s.shape = g->shape.get();
    s.geometry = std::move(g);
    s.scaledCenter = d.center * scale;
  }

  static ShapeKey KeyOf(const ShapeDesc& d, const glm::vec3& scale) {
    ShapeKey k;
    k.kind = d.kind;
    k.center = d.center;
    k.size = d.size;
    k.radius = d.radius;
    k.height = d.height;
    k.axis = d.axis;
    k.vertexCount = d.vertices ? d.vertices->size() : 0;
    k.triangleCount = d.triangles ? d.triangles->size() : 0;
    k.meshRevision = d.meshRevision;
    k.scale = scale;
    return k;
  }

  void SetStaticFlags(btRigidBody& o, bool kinematic, bool trigger) {
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    if (kinematic)
      o.forceActivationState(DISABLE_DEACTIVATION);
    else
      o.forceActivationState(ISLAND_SLEEPING);
  }

  // Brings one collider's shape, membership and pose up to date.
  void SyncCollider(ColliderSlot& s) {
    Collider& c = *s.collider;
    SceneObject* o = c.object();
    if (!o) return;
    BodySlot* owner = FindOwner(o);
    const ShapeDesc desc = c.shape();
    const bool joins = owner && owner->body->object() == o && !c.isTrigger && desc.kind != ShapeKind::Mesh &&
                       !c.isCharacter();
    BodySlot* member = joins ? owner : nullptr;
    if (s.member != member) {
      if (s.member) {
        std::erase(s.member->members, &s);
        MarkDirty(*s.member);
      }
      if (member) {
        member->members.push_back(&s);
        MarkDirty(*member);
      }
      s.member = member;
      MembershipChanged();
    }
    bool readd = false;
    if (s.owner != owner) {
      s.owner = owner;
      readd = true;  // the pair filter looks at the owner
    }

    const glm::vec3 scale = o->lossyScale();
    const ShapeKey key = KeyOf(desc, scale);
    bool reshaped = false;
    if (!s.built || !(key == s.key)) {
      BuildShape(s, desc, scale);
      s.key = key;
      s.built = true;
      reshaped = true;
      ++s.revision;
      if (s.member) MarkDirty(*s.member);
    }

    if (s.member) {
      if (s.object) {
        RemoveFromWorld(s);
        s.object.reset();
      }
      s.posed = false;
      return;
    }
    if (!s.shape) {
      if (s.object) {
        RemoveFromWorld(s);
        s.object.reset();
      }
      return;
    }

    const glm::vec3 position = o->position();
    const glm::quat rotation = o->rotation();
    const bool moved = s.posed && (position != s.position || rotation != s.rotation);
    if (!s.object) {
      btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.shape, btVector3(0, 0, 0));
      s.object = std::make_unique<btRigidBody>(info);
      s.object->setUserPointer(&s);
      s.object->setUserIndex(kColliderTag);
      s.object->setFriction(0.6f);
      s.trigger = c.isTrigger;
      s.layer = o->layer();
      SetStaticFlags(*s.object, s.kinematic, s.trigger);
      readd = true;
    } else if (reshaped) {
      s.object->setCollisionShape(s.shape);
      readd = true;
    }
    if (c.isTrigger != s.trigger) {
      s.trigger = c.isTrigger;
      SetStaticFlags(*s.object, s.kinematic, s.trigger);
    }
    if (o->layer() != s.layer) {
      s.layer = o->layer();
      readd = true;
    }
    // A collider that moves becomes kinematic, so that what it pushes gets a velocity and wakes up.
    if (moved && !s.kinematic) {
      s.kinematic = true;
      SetStaticFlags(*s.object, true, s.trigger);
      readd = true;
    }
    if (!s.posed || moved || reshaped) {
      const btTransform t(Bt(rotation), Bt(position + rotation * s.scaledCenter));
      s.object->setWorldTransform(t);
      if (!s.posed) s.object->setInterpolationWorldTransform(t);
      s.position = position;
      s.rotation = rotation;
      if (s.posed) ++s.revision;
      s.posed = true;
      if (s.inWorld && !readd) world.updateSingleAabb(s.object.get());
    }
    if (readd) {
      RemoveFromWorld(s);
      AddToWorld(s);
    } else {
      AddToWorld(s);
    }
  }

  void MembershipChanged() { ++owner.membershipRevision_; }

  void RebuildBody(BodySlot& b) {
    b.dirty = false;
    RigidBody& rb = *b.body;
    SceneObject* o = rb.object();
    RemoveFromWorld(b);
    MembershipChanged();
    if (b.members.empty()) {
      b.object.reset();
      b.compound.reset();
      b.written = false;
      // Recorded even without members, or the next sync would find the body changed again and
      // rebuild it every step (a kinematic item whose collider is off).
      b.kinematic = rb.isKinematic;
      return;
    }
    glm::vec3 weighted(0.0f);
    float volume = 0.0f;
    for (ColliderSlot* m : b.members) {
      const float v = ShapeVolume(*m);
      weighted += m->scaledCenter * v;
      volume += v;
    }
    b.com = volume > 0.0f ? weighted / volume : glm::vec3(0.0f);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.members.size()));
    for (std::size_t i = 0; i < b.members.size(); ++i) {
      ColliderSlot* m = b.members[i];
      btTransform t;
      t.setIdentity();
      t.setOrigin(Bt(m->scaledCenter - b.com));
      compound->addChildShape(t, m->shape);
      m->childIndex = static_cast<int>(i);
    }
    b.kinematic = rb.isKinematic;
    const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
    btVector3 inertia(0, 0, 0);
    if (!b.kinematic) compound->calculateLocalInertia(mass, inertia);
    const glm::vec3 velocity = rb.velocity_;
    const glm::vec3 spin = rb.angularVelocity_;
    if (!b.object) {
      btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, compound.get(), inertia);
      b.object = std::make_unique<btRigidBody>(info);
      b.object->setUserPointer(&b);
      b.object->setUserIndex(kBodyTag);
      b.object->setFriction(0.6f);
      b.object->setRollingFriction(0.02f);
      b.object->setSpinningFriction(0.02f);
    } else {
      b.object->setCollisionShape(compound.get());
      b.object->setMassProps(mass, inertia);
      b.object->updateInertiaTensor();
    }
    b.compound = std::move(compound);
    int flags = b.object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      b.object->setCollisionFlags(flags);
      b.object->forceActivationState(DISABLE_DEACTIVATION);
      b.object->setLinearVelocity(btVector3(0, 0, 0));
      b.object->setAngularVelocity(btVector3(0, 0, 0));
      rb.velocity_ = rb.angularVelocity_ = glm::vec3(0.0f);
    } else {
      b.object->setCollisionFlags(flags);
      b.object->forceActivationState(ACTIVE_TAG);
      b.object->setDeactivationTime(0.0f);
      b.object->setLinearVelocity(Bt(velocity));
      b.object->setAngularVelocity(Bt(spin));
      // Thrown things are small and quick: sweep them so they cannot pass through a thin wall.
      btVector3 aabbMin, aabbMax;
      b.compound->getAabb(btTransform::getIdentity(), aabbMin, aabbMax);
      const btVector3 ext = aabbMax - aabbMin;
      const float extent = ext[ext.minAxis()];
      b.object->setCcdMotionThreshold(std::max(0.01f, extent * 0.5f));
      b.object->setCcdSweptSphereRadius(std::max(0.005f, extent * 0.4f));
    }
    b.gravity = !rb.useGravity;  // forces the gravity update below
    b.drag = b.angularDrag = -1.0f;
    b.layer = o->layer();
    ApplyBodySettings(b);
    const glm::vec3 position = o->position();
    const glm::quat rotation = o->rotation();
    const btTransform t(Bt(rotation), Bt(position + rotation * b.com));
    b.object->setWorldTransform(t);
    b.object->setInterpolationWorldTransform(t);
    b.written = true;
    b.writtenPosition = position;
    b.writtenRotation = rotation;
    AddToWorld(b);
  }

  void ApplyBodySettings(BodySlot& b) {
    RigidBody& rb = *b.body;
    if (!b.object) return;
    if (b.gravity != rb.useGravity) {
      b.gravity = rb.useGravity;
      int flags = b.object->getFlags();
      if (b.gravity)
        flags &= ~BT_DISABLE_WORLD_GRAVITY;
      else
        flags |= BT_DISABLE_WORLD_GRAVITY;
      b.object->setFlags(flags);
      b.object->setGravity(b.gravity ? Bt(owner.gravity_) : btVector3(0, 0, 0));
    }
    if (b.drag != rb.drag || b.angularDrag != rb.angularDrag) {
      b.drag = rb.drag;
      b.angularDrag = rb.angularDrag;
      // Bullet damps by (1 - d)^dt; this matches an exponential drag of `drag` per second.
      b.object->setDamping(1.0f - std::exp(-std::max(0.0f, rb.drag)), 1.0f - std::exp(-std::max(0.0f, rb.angularDrag)));
    }
  }

  void SyncBody(BodySlot& b) {
    RigidBody& rb = *b.body;
    if (rb.isKinematic != b.kinematic) MarkDirty(b);
    if (b.object && rb.object()->layer() != b.layer) MarkDirty(b);
    if (b.dirty) RebuildBody(b);
    if (!b.object) {
      rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = glm::vec3(0.0f);
      rb.velocitySet_ = rb.angularVelocitySet_ = false;
      return;
    }
    ApplyBodySettings(b);
    SceneObject* o = rb.object();
    const glm::vec3 position = o->position();
    const glm::quat rotation = o->rotation();
    const btTransform t(Bt(rotation), Bt(position + rotation * b.com));
    if (b.kinematic) {
      if (!b.written || position != b.writtenPosition || rotation != b.writtenRotation) {
        b.object->setWorldTransform(t);
        if (!b.written) b.object->setInterpolationWorldTransform(t);
        world.updateSingleAabb(b.object.get());
        b.written = true;
        b.writtenPosition = position;
        b.writtenRotation = rotation;
        for (ColliderSlot* m : b.members) ++m->revision;
      }
      rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = glm::vec3(0.0f);
      rb.velocitySet_ = rb.angularVelocitySet_ = false;
      return;
    }
    if (!b.written || position != b.writtenPosition || rotation != b.writtenRotation) {
      // Moved from code: the body jumps there and keeps its velocity.
      b.object->setWorldTransform(t);
      b.object->setInterpolationWorldTransform(t);
      b.object->activate(true);
      world.updateSingleAabb(b.object.get());
      b.written = true;
      b.writtenPosition = position;
      b.writtenRotation = rotation;
    }
    bool wake = false;
    if (rb.velocitySet_) {
      b.object->setLinearVelocity(Bt(rb.velocity_));
      rb.velocitySet_ = false;
      wake = true;
    }
    if (rb.angularVelocitySet_) {
      b.object->setAngularVelocity(Bt(rb.angularVelocity_));
      rb.angularVelocitySet_ = false;
      wake = true;
    }
    if (rb.pendingForce_ != glm::vec3(0.0f)) {
      b.object->applyCentralForce(Bt(rb.pendingForce_));
      wake = true;
    }
    if (rb.pendingImpulse_ != glm::vec3(0.0f)) {
      b.object->applyCentralImpulse(Bt(rb.pendingImpulse_));
      wake = true;
    }
    if (rb.pendingVelocityChange_ != glm::vec3(0.0f)) {
      b.object->setLinearVelocity(b.object->getLinearVelocity() + Bt(rb.pendingVelocityChange_));
      wake = true;
    }
    rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = glm::vec3(0.0f);
    if (wake) b.object->activate(true);
    rb.velocity_ = Glm(b.object->getLinearVelocity());
    rb.angularVelocity_ = Glm(b.object->getAngularVelocity());
  }

  void Sync() {
    ownershipDirty = false;
    for (auto& s : colliders) SyncCollider(*s);
    for (auto& b : bodies) SyncBody(*b);
    bodiesDirty = false;
    retired.clear();
  }

  // Who belongs to which body must be right for queries even between syncs.
  void EnsureStructure() {
    if (ownershipDirty) {
      ownershipDirty = false;
      for (auto& s : colliders) SyncCollider(*s);
    }
    if (bodiesDirty) {
      bodiesDirty = false;
      for (auto& b : bodies)
        if (b->dirty) RebuildBody(*b);
    }
    retired.clear();
  }

  void WriteBack() {
    for (auto& bp : bodies) {
      BodySlot& b = *bp;
      RigidBody& rb = *b.body;
      if (!b.object || b.kinematic) continue;
      rb.sleeping_ = b.object->getActivationState() == ISLAND_SLEEPING;
      rb.velocity_ = Glm(b.object->getLinearVelocity());
      rb.angularVelocity_ = Glm(b.object->getAngularVelocity());
      if (rb.sleeping_ && b.written) continue;
      const btTransform& t = b.object->getWorldTransform();
      const glm::quat rotation = glm::normalize(Glm(t.getRotation()));
      const glm::vec3 position = Glm(t.getOrigin()) - rotation * b.com;
      SceneObject* o = rb.object();
      o->SetPositionAndRotation(position, rotation);
      for (ColliderSlot* m : b.members) ++m->revision;
      // Remember what the object reads back, so that only a move from code counts as a teleport.
      b.written = true;
      b.writtenPosition = o->position();
      b.writtenRotation = o->rotation();
    }
  }

  // ---------------------------------------------------------------- queries

  bool Accept(const ColliderSlot& s, const QueryFilter& f) const {
    const Collider& c = *s.collider;
    if (!c.object()) return false;
    if ((LayerBit(c.object()->layer()) & f.mask) == 0) return false;
    if (c.isTrigger && f.triggers == TriggerHits::Ignore) return false;
    if (f.skip && f.skip(c)) return false;
    return true;
  }

  struct RayCollector : public btCollisionWorld::RayResultCallback {
    RayCollector(Impl& i, const QueryFilter& f, const btVector3& from, const btVector3& to, bool all)
        : impl(i), filter(f), from(from), to(to), all(all) {}
    Impl& impl;
    const QueryFilter& filter;
    btVector3 from, to;
    bool all;
    struct Found {
      ColliderSlot* slot;
      float fraction;
      btVector3 normal;
    };
    std::vector<Found> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (const ColliderSlot* s = StandaloneSlot(o)) return impl.Accept(*s, filter);
      return BodyOf(o) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderSlot* s = Resolve(r.m_collisionObject, nullptr, BodyOf(r.m_collisionObject) ? child : -1);
      if (!s || !impl.Accept(*s, filter)) return m_closestHitFraction;
      if (ShapeContains(s->shape, ShapeTransform(*s), from)) return m_closestHitFraction;
      const btVector3 normal =
          normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      if (all) {
        for (Found& f : found)
          if (f.slot == s) {
            if (r.m_hitFraction < f.fraction) f = {s, r.m_hitFraction, normal};
            return m_closestHitFraction;
          }
        found.push_back({s, r.m_hitFraction, normal});
        return m_closestHitFraction;
      }
      if (found.empty() || r.m_hitFraction < found.front().fraction) {
        found.assign(1, {s, r.m_hitFraction, normal});
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
      }
      return m_closestHitFraction;
    }
  };

  RaycastHit MakeHit(ColliderSlot& s, const glm::vec3& point, const glm::vec3& normal, float distance) const {
    RaycastHit h;
    h.collider = s.collider;
    h.object = s.collider->object();
    h.rigidbody = s.owner ? s.owner->body : nullptr;
    h.point = point;
    const float len = glm::length(normal);
    h.normal = len > 0.0f ? normal / len : glm::vec3(0.0f);
    h.distance = distance;
    return h;
  }

  std::vector<RaycastHit> Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const QueryFilter& filter, bool all) {
    std::vector<RaycastHit> out;
    const float len = glm::length(direction);
    if (!(len > 1e-6f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return out;
    EnsureStructure();
    const glm::vec3 dir = direction / len;
    const float reach = std::min(maxDistance, kLongestRay);
    const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
    RayCollector cb(*this, filter, from, to, all);
    world.rayTest(from, to, cb);
    for (const auto& f : cb.found) {
      const float d = f.fraction * reach;
      out.push_back(MakeHit(*f.slot, origin + dir * d, Glm(f.normal), d));
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
  }

  struct ContactCollector : public btCollisionWorld::ContactResultCallback {
    ContactCollector(Impl& i, const QueryFilter& f, const btCollisionObject* q) : impl(i), filter(f), query(q) {}
    Impl& impl;
    const QueryFilter& filter;
    const btCollisionObject* query;
    bool solidOnly = false;
    struct Found {
      ColliderSlot* slot;
      btVector3 normal;  // the way out, for the query object
      float depth;
    };
    std::vector<Found> found;

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (o == query) return false;
      if (const ColliderSlot* s = StandaloneSlot(o)) {
        if (solidOnly && s->collider->isTrigger) return false;
        return impl.Accept(*s, filter);
      }
      return BodyOf(o) != nullptr;
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override {
      if (cp.getDistance() > kTouching) return 0;
      const bool queryIsFirst = w0->getCollisionObject() == query;
      const btCollisionObjectWrapper* other = queryIsFirst ? w1 : w0;
      const int index = queryIsFirst ? index1 : index0;
      ColliderSlot* s = Resolve(other->getCollisionObject(), other->getCollisionShape(), index);
      if (!s || !impl.Accept(*s, filter)) return 0;
      if (solidOnly && s->collider->isTrigger) return 0;
      // normalWorldOnB points from the second object towards the first.
      const btVector3 out = queryIsFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
      const float depth = -cp.getDistance();
      for (Found& f : found)
        if (f.slot == s) {
          if (depth > f.depth) f = {s, out, depth};
          return 0;
        }
      found.push_back({s, out, depth});
      return 0;
    }
  };

  std::vector<ContactCollector::Found> Contacts(btCollisionObject& query, const QueryFilter& filter, bool solidOnly) {
    ContactCollector cb(*this, filter, &query);
    cb.solidOnly = solidOnly;
    world.contactTest(&query, cb);
    return cb.found;
  }
};

// ---------------------------------------------------------------- PhysicsWorld

PhysicsWorld::PhysicsWorld(World& world) : world_(&world), impl_(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
  for (auto& s : impl_->colliders) {
    impl_->RemoveFromWorld(*s);
    s->collider->slot_ = nullptr;
    s->collider->physics_ = nullptr;
  }
  for (auto& b : impl_->bodies) {
    impl_->RemoveFromWorld(*b);
    b->body->slot_ = nullptr;
    b->body->physics_ = nullptr;
  }
  for (ParticleSystem* p : impl_->particleSystems) {
    p->registered_ = false;
    p->physics_ = nullptr;
  }
}

PhysicsWorld& PhysicsWorld::Of(World& world) { return world.EnsureService<PhysicsWorld>(world); }

void PhysicsWorld::SetGravity(const glm::vec3& g) {
  gravity_ = g;
  impl_->world.setGravity(Bt(g));
  for (auto& b : impl_->bodies) {
    b->gravity = !b->body->useGravity;  // reapplied at the next sync
    if (b->object) b->object->activate(true);
  }
}

void PhysicsWorld::Register(Collider& collider) {
  if (collider.slot_) return;
  auto slot = std::make_unique<ColliderSlot>();
  slot->collider = &collider;
  slot->id = impl_->nextId++;
  slot->index = impl_->colliders.size();
  collider.slot_ = slot.get();
  collider.physics_ = this;
  ColliderSlot& s = *slot;
  impl_->colliders.push_back(std::move(slot));
  ++membershipRevision_;
  impl_->SyncCollider(s);
  if (s.member && s.member->dirty) impl_->RebuildBody(*s.member);
  impl_->retired.clear();
}

void PhysicsWorld::Unregister(Collider& collider) {
  ColliderSlot* s = collider.slot_;
  if (!s) return;
  impl_->RemoveFromWorld(*s);
  if (BodySlot* b = s->member) {
    std::erase(b->members, s);
    s->member = nullptr;
    // The compound refers to this collider's shape: it goes first, and the body is rebuilt from
    // what is left at the next sync (this may run while the scene is torn down).
    impl_->RemoveFromWorld(*b);
    b->object.reset();
    b->compound.reset();
    impl_->MarkDirty(*b);
  }
  std::erase_if(impl_->triggerPairs, [id = s->id](const auto& p) { return p.first == id || p.second == id; });
  const std::size_t index = s->index;
  auto& list = impl_->colliders;
  if (index + 1 != list.size()) {
    std::swap(list[index], list.back());
    list[index]->index = index;
  }
  list.pop_back();
  collider.slot_ = nullptr;
  collider.physics_ = nullptr;
  ++membershipRevision_;
}

void PhysicsWorld::Register(RigidBody& body) {
  if (body.slot_ || !body.object()) return;
  if (impl_->bodyByObject.count(body.object())) {
    impl_->WarnOnce("'" + body.name() + "' has more than one RigidBody; only the first one moves it");
    return;
  }
  auto slot = std::make_unique<BodySlot>();
  slot->body = &body;
  slot->index = impl_->bodies.size();
  body.slot_ = slot.get();
  body.physics_ = this;
  impl_->bodyByObject[body.object()] = slot.get();
  impl_->bodiesDirty = true;
  impl_->bodies.push_back(std::move(slot));
  ++membershipRevision_;
  impl_->ownershipDirty = true;
}

void PhysicsWorld::Unregister(RigidBody& body) {
  BodySlot* b = body.slot_;
  if (!b) return;
  impl_->RemoveFromWorld(*b);
  for (auto& s : impl_->colliders) {
    if (s->member == b) {
      s->member = nullptr;
      s->childIndex = -1;
    }
    if (s->owner == b) s->owner = nullptr;
  }
  b->members.clear();
  impl_->bodyByObject.erase(body.object());
  const std::size_t index = b->index;
  auto& list = impl_->bodies;
  if (index + 1 != list.size()) {
    std::swap(list[index], list.back());
    list[index]->index = index;
  }
  list.pop_back();  // the compound goes with it; its members get objects of their own below
  body.slot_ = nullptr;
  body.physics_ = nullptr;
  ++membershipRevision_;
  impl_->ownershipDirty = true;
}

void PhysicsWorld::Register(ParticleSystem& system) {
  if (system.registered_) return;
  impl_->particleSystems.push_back(&system);
  system.registered_ = true;
  system.physics_ = this;
}

void PhysicsWorld::Unregister(ParticleSystem& system) {
  if (!system.registered_) return;
  std::erase(impl_->particleSystems, &system);
  system.registered_ = false;
  system.physics_ = nullptr;
}

void PhysicsWorld::SyncTransforms() { impl_->Sync(); }

void PhysicsWorld::BeforeUpdate() { impl_->Sync(); }

std::size_t PhysicsWorld::colliderCount() const { return impl_->colliders.size(); }

std::size_t PhysicsWorld::bodyCount() const {
  return static_cast<std::size_t>(std::count_if(impl_->bodies.begin(), impl_->bodies.end(),
                                                [](const auto& b) { return b->object != nullptr; }));
}

std::vector<Collider*> PhysicsWorld::colliders() const {
  std::vector<Collider*> out;
  out.reserve(impl_->colliders.size());
  for (const auto& s : impl_->colliders) out.push_back(s->collider);
  std::sort(out.begin(), out.end(), [](const Collider* a, const Collider* b) { return a->slot_->id < b->slot_->id; });
  return out;
}

namespace {

// Calls a hook on every live component of an object; handlers may change the scene meanwhile.
template <class Fn>
void ForComponents(SceneObject* o, Fn&& fn) {
  if (!o || o->destroyPending() || !o->activeInHierarchy()) return;
  std::vector<ObjectRef<Component>> list;
  for (const auto& c : o->components()) list.emplace_back(c.get());
  for (auto& ref : list) {
    Component* c = ref.get();
    if (!c || c->destroyPending() || !c->awoken() || c->object() != o || !o->activeInHierarchy()) continue;
    fn(*c);
  }
}

}  // namespace

void PhysicsWorld::FixedStep(float step) {
  Impl& im = *impl_;
  im.Sync();
  if (step > 0.0f) im.world.stepSimulation(step, 0);
  im.WriteBack();

  // Trigger entries: a pair counts once from the step it starts overlapping until it stops.
  struct Entry {
    ObjectRef<Collider> trigger, other;
  };
  std::vector<Entry> entries;
  std::set<std::pair<std::uint64_t, std::uint64_t>> pairs;
  QueryFilter all;
  all.mask = kAllLayers;
  for (std::size_t i = 0; i < im.colliders.size(); ++i) {
    ColliderSlot& t = *im.colliders[i];
    if (!t.trigger || !t.inWorld || !t.object) continue;
    const bool triggerMoves = t.owner != nullptr || t.collider->isCharacter();
    for (const auto& f : im.Contacts(*t.object, all, false)) {
      ColliderSlot& o = *f.slot;
      if (&o == &t || o.collider->object() == t.collider->object()) continue;
      if (t.owner && t.owner == o.owner) continue;
      // Only a body or a character enters: scenery that overlaps a trigger where it was placed
      // (the floor under a trigger volume) is no entry.
      if (!triggerMoves && !o.owner && !o.collider->isCharacter()) continue;
      const auto key = std::minmax(t.id, o.id);
      if (!pairs.insert(key).second) continue;
      if (!im.triggerPairs.count(key)) entries.push_back({ObjectRef<Collider>(t.collider), ObjectRef<Collider>(o.collider)});
    }
  }
  im.triggerPairs = std::move(pairs);

  std::vector<ParticleHit> hits;
  std::vector<ObjectRef<ParticleSystem>> systems;
  for (ParticleSystem* p : im.particleSystems) systems.emplace_back(p);
  std::vector<std::pair<ObjectRef<ParticleSystem>, std::size_t>> hitEnds;
  for (auto& ref : systems)
    if (ParticleSystem* p = ref.get()) {
      p->Simulate(step, hits);
      hitEnds.emplace_back(ref, hits.size());
    }

  auto deliverTrigger = [](Collider* receiver, Collider* other) {
    SceneObject* o = receiver->object();
    ForComponents(o, [other](Component& c) { c.OnTriggerEnter(other); });
    if (RigidBody* rb = receiver->attachedRigidbody(); rb && rb->object() != o)
      ForComponents(rb->object(), [other](Component& c) { c.OnTriggerEnter(other); });
  };
  for (auto& e : entries) {
    Collider* t = e.trigger.get();
    Collider* o = e.other.get();
    if (!t || !o) continue;
    deliverTrigger(t, o);
    if ((t = e.trigger.get()) && (o = e.other.get())) deliverTrigger(o, t);
  }

  // Particle collisions: OnParticleCollision once per emitter and object hit in this step, then
  // every hit to the emitter's observers.
  std::size_t begin = 0;
  for (auto& [ref, end] : hitEnds) {
    std::set<const SceneObject*> told;
    for (std::size_t i = begin; i < end; ++i) {
      const ParticleHit& h = hits[i];
      SceneObject* target = h.collider ? h.collider->object() : nullptr;
      if (!target || !told.insert(target).second) continue;
      ObjectRef<SceneObject> emitter(h.emitter);
      ForComponents(target, [&](Component& c) { c.OnParticleCollision(emitter.get()); });
    }
    for (std::size_t i = begin; i < end; ++i) {
      const ParticleHit& h = hits[i];
      ForComponents(h.emitter, [&](Component& c) {
        if (auto* observer = dynamic_cast<ParticleHitObserver*>(&c)) observer->OnParticleHit(h);
      });
    }
    begin = end;
  }
}

// ---------------------------------------------------------------- queries

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                LayerMask mask, TriggerHits triggers) {
  QueryFilter f;
  f.mask = mask;
  f.triggers = triggers;
  return Raycast(origin, direction, maxDistance, f);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                const QueryFilter& filter) {
  auto hits = impl_->Ray(origin, direction, maxDistance, filter, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                 LayerMask mask, TriggerHits triggers) {
  QueryFilter f;
  f.mask = mask;
  f.triggers = triggers;
  return impl_->Ray(origin, direction, maxDistance, f, true);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                                   TriggerHits triggers) {
  std::vector<Collider*> out;
  if (!(radius >= 0.0f)) return out;
  impl_->EnsureStructure();
  QueryFilter f;
  f.mask = mask;
  f.triggers = triggers;
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(center)));
  for (const auto& found : impl_->Contacts(query, f, false)) out.push_back(found.slot->collider);
  return out;
}

namespace {
btCapsuleShape MakeCapsule(const UprightCapsule& c) {
  const float r = std::max(c.radius, 1e-3f);
  return btCapsuleShape(r, std::max(0.0f, c.height - 2.0f * r));
}
}  // namespace

std::optional<RaycastHit> PhysicsWorld::CapsuleCast(const UprightCapsule& capsule, const glm::vec3& direction,
                                                    float maxDistance, const QueryFilter& filter) {
  const float len = glm::length(direction);
  if (!(len > 1e-6f) || !(maxDistance > 0.0f)) return std::nullopt;
  impl_->EnsureStructure();
  const glm::vec3 dir = direction / len;
  const float reach = std::min(maxDistance, kLongestRay);
  btCapsuleShape shape = MakeCapsule(capsule);
  const btTransform from(btQuaternion::getIdentity(), Bt(capsule.center));
  const btTransform to(btQuaternion::getIdentity(), Bt(capsule.center + dir * reach));

  struct Sweep : public btCollisionWorld::ConvexResultCallback {
    Sweep(Impl& i, const QueryFilter& f, const btVector3& d) : impl(i), filter(f), dir(d) {}
    Impl& impl;
    const QueryFilter& filter;
    btVector3 dir;
    ColliderSlot* slot = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if (const ColliderSlot* s = StandaloneSlot(o)) return !s->collider->isTrigger && impl.Accept(*s, filter);
      return BodyOf(o) != nullptr;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      ColliderSlot* s = Resolve(r.m_hitCollisionObject, nullptr, BodyOf(r.m_hitCollisionObject) ? child : -1);
      if (!s || s->collider->isTrigger || !impl.Accept(*s, filter)) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Touching a surface and moving away from it (or along it) is not being blocked by it.
      if (n.dot(dir) >= -1e-4f) return m_closestHitFraction;
      if (r.m_hitFraction < m_closestHitFraction) {
        m_closestHitFraction = r.m_hitFraction;
        slot = s;
        normal = n;
        point = r.m_hitPointLocal;
      }
      return m_closestHitFraction;
    }
  } cb(*impl_, filter, Bt(dir));
  impl_->world.convexSweepTest(&shape, from, to, cb, 0.0f);
  if (!cb.slot) return std::nullopt;
  return impl_->MakeHit(*cb.slot, Glm(cb.point), Glm(cb.normal), cb.m_closestHitFraction * reach);
}

std::vector<Penetration> PhysicsWorld::CapsulePenetrations(const UprightCapsule& capsule, const QueryFilter& filter) {
  impl_->EnsureStructure();
  btCapsuleShape shape = MakeCapsule(capsule);
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(capsule.center)));
  std::vector<Penetration> out;
  for (const auto& f : impl_->Contacts(query, filter, true)) {
    if (f.depth <= 0.0f) continue;
    out.push_back({f.slot->collider, Glm(f.normal), f.depth});
  }
  return out;
}

// ---------------------------------------------------------------- components

RigidBody* Collider::attachedRigidbody() const {
  if (slot_) return slot_->owner ? slot_->owner->body : nullptr;
  for (const SceneObject* o = object(); o; o = o->parent())
    if (auto* rb = o->GetComponent<RigidBody>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

std::uint64_t Collider::physicsRevision() const { return slot_ ? slot_->revision : 0; }

bool RigidBody::simulated() const { return slot_ && slot_->object; }

}  // namespace platform
