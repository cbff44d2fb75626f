#pragma once

// The private state of the physics world, shared by its stages: shapes (physics_shapes.cpp),
// body sync (physics_body_sync.cpp), queries (physics_queries.cpp), triggers and contacts
// (physics_triggers.cpp) and the service itself (physics_world.cpp). Included by those files only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/particle_system.h"
#include "platform/physics/physics_world.h"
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

  // What the last full sync saw; when all of it is the same, the sync has nothing to do.
  bool synced = false;
  std::uint64_t syncedPose = 0;    // the object's world pose version
  std::uint64_t syncedBodies = 0;  // the world's body epoch
  int syncedLayer = 0;
  bool syncedTrigger = false;
  bool syncedCharacter = false;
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

// The slot behind a collision object: a collider with an object of its own, or a body.
inline ColliderSlot* StandaloneSlot(const btCollisionObject* o) {
  return o && o->getUserIndex() == kColliderTag ? static_cast<ColliderSlot*>(o->getUserPointer()) : nullptr;
}
inline BodySlot* BodyOf(const btCollisionObject* o) {
  return o && o->getUserIndex() == kBodyTag ? static_cast<BodySlot*>(o->getUserPointer()) : nullptr;
}

// The collider behind a collision object; for a body, the compound child `leaf` or `childIndex`.
ColliderSlot* Resolve(const btCollisionObject* o, const btCollisionShape* leaf, int childIndex);
// Where a collider's shape is in the world, whether it has an object of its own or is part of a body.
btTransform ShapeTransform(const ColliderSlot& s);
// Whether a point lies inside a convex shape (meshes have no inside).
bool ShapeContains(const btCollisionShape* shape, const btTransform& t, const btVector3& point);
// The volume of a collider's shape, which weighs it in its body's centre of mass.
float ShapeVolume(const ColliderSlot& s);

// Keeps a body from colliding with the colliders that move with it.
struct PairFilter : public btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const bool collides = (p0->m_collisionFilterGroup & p1->m_collisionFilterMask) != 0 &&
                          (p1->m_collisionFilterGroup & p0->m_collisionFilterMask) != 0;
    if (!collides) return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    // Two solid things that neither fall nor get pushed (scenery, furniture, doors) have nothing
    // to work out together: the step makes contacts for dynamic bodies only, and the trigger
    // checks read the pairs with a trigger. A collider that becomes a trigger or dynamic joins
    // the world again (SyncOwnObject, RebuildBody), and its pairs with it.
    if (a->hasContactResponse() && b->hasContactResponse() && a->isStaticOrKinematicObject() &&
        b->isStaticOrKinematicObject())
      return false;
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

// The step's narrow phase leaves triggers out: nothing pushes them or is pushed by them, and which
// pairs overlap a trigger is worked out after the step (FindTriggerEntries) from the broadphase's
// pairs, which still include them.
// Only while the step runs: the queries (contactTest, contactPairTest) ask the same dispatcher,
// and some of Bullet's algorithms make no contacts at all for a pair it says needs none.
struct StepDispatcher : public btCollisionDispatcher {
  using btCollisionDispatcher::btCollisionDispatcher;
  bool stepping = false;
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
    if (stepping && !(a->hasContactResponse() && b->hasContactResponse())) return false;
    // Contact points serve the solver, which moves dynamic bodies only: two things that are
    // static or kinematic (all the furniture, the doors, the held pieces) need none.
    if (stepping && a->isStaticOrKinematicObject() && b->isStaticOrKinematicObject()) return false;
    return btCollisionDispatcher::needsCollision(a, b);
  }
};

// A trigger and a collider that started to overlap it in this step.
struct TriggerEntry {
  ObjectRef<Collider> trigger, other;
};

// The particle hits of one step: every emitter's hits follow each other, and `ends` tells where
// each emitter's run stops.
struct ParticleStepHits {
  std::vector<ParticleHit> hits;
  std::vector<std::pair<ObjectRef<ParticleSystem>, std::size_t>> ends;
};

}  // namespace physics_detail

struct PhysicsWorld::Impl {
  using ColliderSlot = physics_detail::ColliderSlot;
  using BodySlot = physics_detail::BodySlot;
  using ShapeBundle = physics_detail::ShapeBundle;
  using ShapeKey = physics_detail::ShapeKey;

  explicit Impl(PhysicsWorld& o) : owner(o) {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // Only what moves gets new bounds in a step; whatever the sync moves or re-shapes updates its
    // own bounds there (updateSingleAabb, or joining the world again).
    world.setForceUpdateAllAabbs(false);
    world.setGravity(physics_detail::Bt(o.gravity_));
  }

  PhysicsWorld& owner;
  btDefaultCollisionConfiguration config;
  physics_detail::StepDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics_detail::PairFilter filter;

  std::vector<std::unique_ptr<ColliderSlot>> colliders;
  std::vector<std::unique_ptr<BodySlot>> bodies;
  std::unordered_map<const SceneObject*, BodySlot*> bodyByObject;
  std::vector<ParticleSystem*> particleSystems;
  std::uint64_t nextId = 1;
  bool ownershipDirty = false;
  bool bodiesDirty = true;
  // Bumped when a body joins or leaves: who owns which collider may have changed.
  std::uint64_t bodiesEpoch = 1;
  // What the last sync saw of the world as a whole, and whether the fixed step since then ran no
  // game code (no trigger entered, no particle hit): with nothing moved or joined either, the sync
  // before the frame's updates would find nothing to do.
  std::uint64_t syncedWrites = 0;
  std::uint64_t syncedMembership = 0;
  bool quietStep = false;
  // Bumped when a solid collider or a body moves, changes or leaves (see solidRevision()).
  std::uint64_t solidRevision = 0;
  void MarkDirty(BodySlot& b) {
    b.dirty = true;
    bodiesDirty = true;
  }
  std::vector<std::unique_ptr<ShapeBundle>> retired;
  std::set<std::pair<std::uint64_t, std::uint64_t>> triggerPairs;
  std::unordered_set<std::string> warned;

  void WarnOnce(const std::string& line);
  void MembershipChanged() { ++owner.membershipRevision_; }

  // ---------------------------------------------------------------- shapes (physics_shapes.cpp)

  void BuildShape(ColliderSlot& s, const ShapeDesc& d, const glm::vec3& scale);
  void BuildMeshShape(ShapeBundle& g, const ColliderSlot& s, const ShapeDesc& d, const glm::vec3& scale);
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

  // ---------------------------------------------------------------- body sync (physics_body_sync.cpp)

  void AddToWorld(ColliderSlot& s) {
    if (s.inWorld || !s.object) return;
    world.addRigidBody(s.object.get(), physics_detail::GroupOf(s.layer), -1);
    s.inWorld = true;
  }
  void RemoveFromWorld(ColliderSlot& s) {
    if (!s.inWorld) return;
    world.removeRigidBody(s.object.get());
    s.inWorld = false;
  }
  void AddToWorld(BodySlot& b) {
    if (b.inWorld || !b.object) return;
    world.addRigidBody(b.object.get(), physics_detail::GroupOf(b.layer), -1);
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
  void SetStaticFlags(btRigidBody& o, bool kinematic, bool trigger);

  // Brings one collider's shape, membership and pose up to date. It runs for every collider at
  // every sync: its steps are inline, defined in physics_body_sync.cpp (the only caller), so that
  // they cost no more than one function.
  void SyncCollider(ColliderSlot& s);
  inline bool SyncUnchanged(const ColliderSlot& s) const;
  void SyncColliderFully(ColliderSlot& s);
  inline bool SyncOwner(ColliderSlot& s, BodySlot* owner, const ShapeDesc& desc);
  inline bool SyncShape(ColliderSlot& s, const ShapeDesc& desc, const glm::vec3& scale);
  inline void DropOwnObject(ColliderSlot& s);
  inline bool SyncOwnObject(ColliderSlot& s, bool reshaped, bool moved);
  inline void PoseOwnObject(ColliderSlot& s, const glm::vec3& position, const glm::quat& rotation, bool moved,
                            bool reshaped, bool readd);

  void RebuildBody(BodySlot& b);
  std::unique_ptr<btCompoundShape> BuildCompound(BodySlot& b);
  void MakeBodyObject(BodySlot& b, btCompoundShape& compound, float mass, const btVector3& inertia);
  void SetBodyMotion(BodySlot& b, const glm::vec3& velocity, const glm::vec3& spin);
  void PlaceRebuiltBody(BodySlot& b);
  void ApplyBodySettings(BodySlot& b);

  // Runs for every body at every sync; its steps are inline like those of SyncCollider.
  void SyncBody(BodySlot& b);
  inline void MoveKinematicBody(BodySlot& b, const glm::vec3& position, const glm::quat& rotation,
                                const btTransform& t);
  inline void TeleportBody(BodySlot& b, const glm::vec3& position, const glm::quat& rotation, const btTransform& t);
  inline void ApplyPendingMotion(BodySlot& b);

  void Sync();
  // Who belongs to which body must be right for queries even between syncs.
  void EnsureStructure();
  void WriteBack();

  // ---------------------------------------------------------------- queries (physics_queries.cpp)

  bool Accept(const ColliderSlot& s, const QueryFilter& f) const;

  RaycastHit MakeHit(ColliderSlot& s, const glm::vec3& point, const glm::vec3& normal, float distance) const;

  std::vector<RaycastHit> Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const QueryFilter& filter, bool all);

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

    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                             const btCollisionObjectWrapper* w1, int, int index1) override;
  };

  std::vector<ContactCollector::Found> Contacts(btCollisionObject& query, const QueryFilter& filter, bool solidOnly);

  // ---------------------------------------------------------------- triggers and contacts (physics_triggers.cpp)

  // The pairs that started to overlap in this step; the pairs overlapping now are kept for the next.
  std::vector<physics_detail::TriggerEntry> FindTriggerEntries();
  static void DeliverTriggerEntries(const std::vector<physics_detail::TriggerEntry>& entries);
  static void DeliverParticleHits(const physics_detail::ParticleStepHits& step);

  // ---------------------------------------------------------------- stepping (physics_world.cpp)

  physics_detail::ParticleStepHits SimulateParticles(float step);
};

}  // namespace platform
