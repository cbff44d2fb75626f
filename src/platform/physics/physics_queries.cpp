// What the world answers about itself: rays, overlaps, capsule sweeps and penetrations.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_impl.h"

namespace platform {

namespace physics_detail {

// Runs Bullet's ray, convex sweep and contact tests with callbacks that turn raw hits back into
// collider slots through Resolve. Filtering has two stages: needsCollision judges a standalone
// collider before the detailed test, while a body's proxy stands for several colliders and passes,
// leaving addSingleResult to judge the member that was hit. Public queries reach EnsureStructure
// before they touch the world, directly or through Ray, and unusable lengths give an empty answer
// first. Contacts serves both the overlap and penetration queries and keeps one entry per
// collider.
ColliderSlot* Resolve(const btCollisionObject* o, const btCollisionShape* leaf, int childIndex) {
  if (ColliderSlot* s = StandaloneSlot(o)) return s;
  if (BodySlot* b = BodyOf(o)) {
    // Contact tests supply the leaf shape, whose user pointer is the slot set in BuildShape. The
    // compound itself is ruled out because it names no single member.
    if (leaf && leaf != b->compound.get() && leaf->getUserPointer()) return static_cast<ColliderSlot*>(leaf->getUserPointer());
    // Rays and sweeps pass a null leaf and arrive here, so members must stay in the same order as
    // the compound's children.
    if (childIndex >= 0 && childIndex < static_cast<int>(b->members.size())) return b->members[childIndex];
  }
  return nullptr;
}

// A body's member has no placement of its own here: its world pose is the body's transform times
// the child's. A slot with neither body nor object gets identity.
btTransform ShapeTransform(const ColliderSlot& s) {
  if (s.member && s.member->object && s.member->compound && s.childIndex >= 0 &&
      s.childIndex < s.member->compound->getNumChildShapes())
    return s.member->object->getWorldTransform() * s.member->compound->getChildTransform(s.childIndex);
  if (s.object) return s.object->getWorldTransform();
  return btTransform::getIdentity();
}

// Moves the point into the shape's own frame and tests it there, borders included. Null shapes and
// kinds not listed, meshes among them, count as not containing the point.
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
      // Finds the nearest point on the capsule's inner segment. With half height 0.5 and radius
      // 0.3, a point 0.7 up the axis clamps to 0.5, is 0.2 away and so lies inside.
      axisPoint[up] = std::clamp(p[up], -c->getHalfHeight(), c->getHalfHeight());
      return (p - axisPoint).length() <= c->getRadius();
    }
    default: return false;
  }
}

}  // namespace physics_detail

using namespace physics_detail;

namespace {

using Impl = PhysicsWorld::Impl;

// Keeps the nearest hit, or with all set the nearest hit of each collider. The filter is held by
// reference and must outlive the test.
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
    // For a compound this index is the child number. A standalone mesh reports a triangle number
    // in the same field, which is why it is used for bodies alone.
    const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderSlot* s = Resolve(r.m_collisionObject, nullptr, BodyOf(r.m_collisionObject) ? child : -1);
    if (!s || !impl.Accept(*s, filter)) return m_closestHitFraction;
    // A ray that starts inside a box, sphere or capsule ignores it. Returning the fraction
    // unchanged lets the ray go on to colliders beyond.
    if (ShapeContains(s->shape, ShapeTransform(*s), from)) return m_closestHitFraction;
    const btVector3 normal =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (all) {
      // One collider can report several hits, such as two triangles of a mesh. The fraction
      // returned is never lowered in this mode, so Bullet does not cut off farther colliders.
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
      // Shortening the ray to this hit lets Bullet skip whatever lies farther away.
      m_closestHitFraction = r.m_hitFraction;
      m_collisionObject = r.m_collisionObject;
    }
    return m_closestHitFraction;
  }
};

// The first solid collider in the way of a swept shape.
struct Sweep : public btCollisionWorld::ConvexResultCallback {
  Sweep(Impl& i, const QueryFilter& f, const btVector3& d) : impl(i), filter(f), dir(d) {}
  Impl& impl;
  const QueryFilter& filter;
  // Must be unit length: its dot product with the unit hit normal is then a cosine, which the
  // cutoff in addSingleResult relies on.
  btVector3 dir;
  // Stays null when nothing blocks the sweep; CapsuleCast tests this rather than the fraction.
  ColliderSlot* slot = nullptr;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Triggers are refused whatever the filter says, since they cannot block movement. Members of
    // a body get the same test in addSingleResult.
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
      // Despite its name this is a world-space point, and Bullet's own closest-hit callback uses
      // it as one.
      point = r.m_hitPointLocal;
    }
    return m_closestHitFraction;
  }
};

// The height given includes both caps, while Bullet wants the part between them: height 1.8 and
// radius 0.3 give 1.2. A height below twice the radius leaves a sphere.
btCapsuleShape MakeCapsule(const UprightCapsule& c) {
  const float r = std::max(c.radius, 1e-3f);
  return btCapsuleShape(r, std::max(0.0f, c.height - 2.0f * r));
}

}  // namespace

// ---------------------------------------------------------------- shared by the queries

bool PhysicsWorld::Impl::Accept(const ColliderSlot& s, const QueryFilter& f) const {
  const Collider& c = *s.collider;
  if (!c.object()) return false;
  if ((LayerBit(c.object()->layer()) & f.mask) == 0) return false;
  if (c.isTrigger && f.triggers == TriggerHits::Ignore) return false;
  // The caller's predicate runs last, so it sees just those colliders that have an object and
  // passed the mask and trigger tests.
  if (f.skip && f.skip(c)) return false;
  return true;
}

RaycastHit PhysicsWorld::Impl::MakeHit(ColliderSlot& s, const glm::vec3& point, const glm::vec3& normal,
                                       float distance) const {
  RaycastHit h;
  h.collider = s.collider;
  h.object = s.collider->object();
  h.rigidbody = s.owner ? s.owner->body : nullptr;
  h.point = point;
  const float len = glm::length(normal);
  // A zero normal stays zero instead of becoming NaN through the division.
  h.normal = len > 0.0f ? normal / len : glm::vec3(0.0f);
  h.distance = distance;
  return h;
}

// Accepts a direction of any usable length and returns hits sorted by distance, at most one when
// all is false.
std::vector<RaycastHit> PhysicsWorld::Impl::Ray(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                                const QueryFilter& filter, bool all) {
  std::vector<RaycastHit> out;
  const float len = glm::length(direction);
  // The negated comparisons also reject NaN, which fails every ordering test. An infinite distance
  // passes and is capped below, keeping the ray's end finite.
  if (!(len > 1e-6f) || !(maxDistance > 0.0f) || std::isnan(maxDistance)) return out;
  EnsureStructure();
  const glm::vec3 dir = direction / len;
  const float reach = std::min(maxDistance, kLongestRay);
  const btVector3 from = Bt(origin), to = Bt(origin + dir * reach);
  RayCollector cb(*this, filter, from, to, all);
  world.rayTest(from, to, cb);
  for (const auto& f : cb.found) {
    // Fractions run along the capped ray, so 0.25 of a reach of 50 is a distance of 12.5.
    const float d = f.fraction * reach;
    out.push_back(MakeHit(*f.slot, origin + dir * d, Glm(f.normal), d));
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

bool PhysicsWorld::Impl::ContactCollector::needsCollision(btBroadphaseProxy* proxy) const {
  const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // The query may be an object already in the world, as when FindTriggerEntries passes a trigger's
  // own, and it must not report itself.
  if (o == query) return false;
  if (const ColliderSlot* s = StandaloneSlot(o)) {
    if (solidOnly && s->collider->isTrigger) return false;
    return impl.Accept(*s, filter);
  }
  return BodyOf(o) != nullptr;
}

btScalar PhysicsWorld::Impl::ContactCollector::addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0,
                                                               int, int index0, const btCollisionObjectWrapper* w1, int,
                                                               int index1) {
  // Distance is negative for overlap and positive for a gap.
  if (cp.getDistance() > kTouching) return 0;
  // Bullet may put the query on either side of the pair, so the other object, its index and the
  // normal's sign all depend on this.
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
      // Several contact points with one collider collapse into the deepest: depths 0.02 and 0.05
      // leave 0.05 with its normal.
      if (depth > f.depth) f = {s, out, depth};
      return 0;
    }
  found.push_back({s, out, depth});
  return 0;
}

// The query object need not belong to the world. This does not call EnsureStructure, so the
// structure must be current beforehand.
std::vector<PhysicsWorld::Impl::ContactCollector::Found> PhysicsWorld::Impl::Contacts(btCollisionObject& query,
                                                                                       const QueryFilter& filter,
                                                                                       bool solidOnly) {
  ContactCollector cb(*this, filter, &query);
  cb.solidOnly = solidOnly;
  world.contactTest(&query, cb);
  return cb.found;
}

// ---------------------------------------------------------------- the public queries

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
  // Rejects negative and NaN radii. Zero is allowed and becomes a tiny sphere below, which acts as
  // a point test.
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

// Reports how far the capsule's centre can travel before a solid collider blocks it. Surfaces it
// is leaving or sliding along do not count.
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
  Sweep cb(*impl_, filter, Bt(dir));
  impl_->world.convexSweepTest(&shape, from, to, cb, 0.0f);
  if (!cb.slot) return std::nullopt;
  return impl_->MakeHit(*cb.slot, Glm(cb.point), Glm(cb.normal), cb.m_closestHitFraction * reach);
}

// Each normal points from the other collider towards the capsule, so moving the capsule by normal
// times depth separates it at that deepest contact.
std::vector<Penetration> PhysicsWorld::CapsulePenetrations(const UprightCapsule& capsule, const QueryFilter& filter) {
  impl_->EnsureStructure();
  btCapsuleShape shape = MakeCapsule(capsule);
  btCollisionObject query;
  query.setCollisionShape(&shape);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(capsule.center)));
  std::vector<Penetration> out;
  for (const auto& f : impl_->Contacts(query, filter, true)) {
    // Contacts admits near touches as well, and those with no real overlap have nothing to push
    // out of.
    if (f.depth <= 0.0f) continue;
    out.push_back({f.slot->collider, Glm(f.normal), f.depth});
  }
  return out;
}

}  // namespace platform
