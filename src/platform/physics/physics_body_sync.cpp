// Keeping Bullet in step with the scene: colliders and bodies join and leave, shapes and poses
// are taken from their objects, kinematic things follow their objects and dynamic bodies are
// written back to theirs.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world_impl.h"

namespace platform {

using namespace physics_detail;

// ---------------------------------------------------------------- colliders

void PhysicsWorld::Impl::SetStaticFlags(btRigidBody& o, bool kinematic, bool trigger) {
  int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
  flags |= kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
  if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // A kinematic object rests (and Bullet stops testing it against what rests too) once it has kept
  // still for a moment; moving it wakes it (PoseOwnObject).
  if (kinematic)
    o.forceActivationState(ACTIVE_TAG);
  else
    o.forceActivationState(ISLAND_SLEEPING);
}

// Nothing the sync reads has changed since the last full sync: the pose in the world, the bodies
// that could own the collider, its layer, trigger and character flags and its shape.
inline bool PhysicsWorld::Impl::SyncUnchanged(const ColliderSlot& s) const {
  const Collider& c = *s.collider;
  const SceneObject* o = c.object();
  if (!s.synced || !s.built || !o) return false;
  if (o->worldPoseVersion() != s.syncedPose || bodiesEpoch != s.syncedBodies) return false;
  if (o->layer() != s.syncedLayer || c.isTrigger != s.syncedTrigger || c.isCharacter() != s.syncedCharacter) return false;
  return KeyOf(c.shape(), o->lossyScale()) == s.key;
}

void PhysicsWorld::Impl::SyncCollider(ColliderSlot& s) {
  if (SyncUnchanged(s)) return;
  SyncColliderFully(s);
  const Collider& c = *s.collider;
  if (const SceneObject* o = c.object()) {
    s.synced = true;
    s.syncedPose = o->worldPoseVersion();
    s.syncedBodies = bodiesEpoch;
    s.syncedLayer = o->layer();
    s.syncedTrigger = c.isTrigger;
    s.syncedCharacter = c.isCharacter();
  }
}

void PhysicsWorld::Impl::SyncColliderFully(ColliderSlot& s) {
  Collider& c = *s.collider;
  SceneObject* o = c.object();
  if (!o) return;
  BodySlot* owner = FindOwner(o);
  const ShapeDesc desc = c.shape();
  bool readd = SyncOwner(s, owner, desc);
  const bool reshaped = SyncShape(s, desc, o->lossyScale());

  if (s.member) {
    DropOwnObject(s);
    s.posed = false;
    return;
  }
  if (!s.shape) {
    DropOwnObject(s);
    return;
  }

  const glm::vec3 position = o->position();
  const glm::quat rotation = o->rotation();
  const bool moved = s.posed && (position != s.position || rotation != s.rotation);
  readd |= SyncOwnObject(s, reshaped, moved);
  PoseOwnObject(s, position, rotation, moved, reshaped, readd);
  if (readd) RemoveFromWorld(s);
  AddToWorld(s);
}

// Joins or leaves the shape of the body on the collider's own object; true when the body it
// moves with changed (the pair filter looks at that, so the object goes back into the world).
inline bool PhysicsWorld::Impl::SyncOwner(ColliderSlot& s, BodySlot* owner, const ShapeDesc& desc) {
  const Collider& c = *s.collider;
  const bool joins = owner && owner->body->object() == c.object() && !c.isTrigger && desc.kind != ShapeKind::Mesh &&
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
  if (s.owner == owner) return false;
  s.owner = owner;
  return true;
}

// Rebuilds the shape when what it is made from changed; true when it did.
inline bool PhysicsWorld::Impl::SyncShape(ColliderSlot& s, const ShapeDesc& desc, const glm::vec3& scale) {
  const ShapeKey key = KeyOf(desc, scale);
  if (s.built && key == s.key) return false;
  BuildShape(s, desc, scale);
  s.key = key;
  s.built = true;
  ++s.revision;
  if (s.member) MarkDirty(*s.member);
  return true;
}

inline void PhysicsWorld::Impl::DropOwnObject(ColliderSlot& s) {
  if (!s.object) return;
  ++solidRevision;
  RemoveFromWorld(s);
  s.object.reset();
}

// Creates the collider's own object or brings its shape, flags and layer up to date; true when
// the object has to go (back) into the world.
inline bool PhysicsWorld::Impl::SyncOwnObject(ColliderSlot& s, bool reshaped, bool moved) {
  const Collider& c = *s.collider;
  const SceneObject* o = c.object();
  bool readd = false;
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
    readd = true;  // its pairs depend on it (PairFilter)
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
  return readd;
}

inline void PhysicsWorld::Impl::PoseOwnObject(ColliderSlot& s, const glm::vec3& position, const glm::quat& rotation,
                                       bool moved, bool reshaped, bool readd) {
  if (!s.trigger && (!s.posed || moved || reshaped || readd)) ++solidRevision;
  if (s.posed && !moved && !reshaped) return;
  const btTransform t(Bt(rotation), Bt(position + rotation * s.scaledCenter));
  s.object->setWorldTransform(t);
  if (!s.posed) s.object->setInterpolationWorldTransform(t);
  if (s.kinematic && moved) s.object->activate(true);
  s.position = position;
  s.rotation = rotation;
  if (s.posed) ++s.revision;
  s.posed = true;
  if (s.inWorld && !readd) world.updateSingleAabb(s.object.get());
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::Impl::RebuildBody(BodySlot& b) {
  b.dirty = false;
  RigidBody& rb = *b.body;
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
  std::unique_ptr<btCompoundShape> compound = BuildCompound(b);
  b.kinematic = rb.isKinematic;
  const float mass = b.kinematic ? 0.0f : std::max(rb.mass, 1e-4f);
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) compound->calculateLocalInertia(mass, inertia);
  const glm::vec3 velocity = rb.velocity_;
  const glm::vec3 spin = rb.angularVelocity_;
  MakeBodyObject(b, *compound, mass, inertia);
  b.compound = std::move(compound);
  SetBodyMotion(b, velocity, spin);
  PlaceRebuiltBody(b);
}

// The body's shape: its members around the centre of mass, weighed by their volumes.
std::unique_ptr<btCompoundShape> PhysicsWorld::Impl::BuildCompound(BodySlot& b) {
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
  return compound;
}

void PhysicsWorld::Impl::MakeBodyObject(BodySlot& b, btCompoundShape& compound, float mass, const btVector3& inertia) {
  if (!b.object) {
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, &compound, inertia);
    b.object = std::make_unique<btRigidBody>(info);
    b.object->setUserPointer(&b);
    b.object->setUserIndex(kBodyTag);
    b.object->setFriction(0.6f);
    b.object->setRollingFriction(0.02f);
    b.object->setSpinningFriction(0.02f);
  } else {
    b.object->setCollisionShape(&compound);
    b.object->setMassProps(mass, inertia);
    b.object->updateInertiaTensor();
  }
}

// Kinematic bodies stand still until moved; dynamic ones keep the velocity they had.
void PhysicsWorld::Impl::SetBodyMotion(BodySlot& b, const glm::vec3& velocity, const glm::vec3& spin) {
  RigidBody& rb = *b.body;
  int flags = b.object->getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
  if (b.kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.object->setCollisionFlags(flags);
    // Rests once it has kept still for a moment; MoveKinematicBody wakes it.
    b.object->forceActivationState(ACTIVE_TAG);
    b.object->setLinearVelocity(btVector3(0, 0, 0));
    b.object->setAngularVelocity(btVector3(0, 0, 0));
    rb.velocity_ = rb.angularVelocity_ = glm::vec3(0.0f);
    return;
  }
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

// Settings, layer and pose of a rebuilt body, which then goes into the world.
void PhysicsWorld::Impl::PlaceRebuiltBody(BodySlot& b) {
  RigidBody& rb = *b.body;
  SceneObject* o = rb.object();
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

void PhysicsWorld::Impl::ApplyBodySettings(BodySlot& b) {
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

void PhysicsWorld::Impl::SyncBody(BodySlot& b) {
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
    MoveKinematicBody(b, position, rotation, t);
    rb.pendingForce_ = rb.pendingImpulse_ = rb.pendingVelocityChange_ = glm::vec3(0.0f);
    rb.velocitySet_ = rb.angularVelocitySet_ = false;
    return;
  }
  TeleportBody(b, position, rotation, t);
  ApplyPendingMotion(b);
}

// A kinematic body follows its object.
inline void PhysicsWorld::Impl::MoveKinematicBody(BodySlot& b, const glm::vec3& position, const glm::quat& rotation,
                                           const btTransform& t) {
  if (b.written && position == b.writtenPosition && rotation == b.writtenRotation) return;
  ++solidRevision;
  b.object->setWorldTransform(t);
  if (!b.written) b.object->setInterpolationWorldTransform(t);
  b.object->activate(true);
  world.updateSingleAabb(b.object.get());
  b.written = true;
  b.writtenPosition = position;
  b.writtenRotation = rotation;
  for (ColliderSlot* m : b.members) ++m->revision;
}

// A dynamic body whose object was moved from code jumps there and keeps its velocity.
inline void PhysicsWorld::Impl::TeleportBody(BodySlot& b, const glm::vec3& position, const glm::quat& rotation,
                                      const btTransform& t) {
  if (b.written && position == b.writtenPosition && rotation == b.writtenRotation) return;
  ++solidRevision;
  b.object->setWorldTransform(t);
  b.object->setInterpolationWorldTransform(t);
  b.object->activate(true);
  world.updateSingleAabb(b.object.get());
  b.written = true;
  b.writtenPosition = position;
  b.writtenRotation = rotation;
}

// Velocities set and forces gathered since the last step; any of them wakes the body.
inline void PhysicsWorld::Impl::ApplyPendingMotion(BodySlot& b) {
  RigidBody& rb = *b.body;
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

// ---------------------------------------------------------------- the whole world

void PhysicsWorld::Impl::Sync() {
  ownershipDirty = false;
  for (auto& s : colliders) SyncCollider(*s);
  for (auto& b : bodies) SyncBody(*b);
  bodiesDirty = false;
  retired.clear();
  syncedWrites = SceneObject::poseWrites();
  syncedMembership = owner.membershipRevision_;
}

void PhysicsWorld::Impl::EnsureStructure() {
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

void PhysicsWorld::Impl::WriteBack() {
  for (auto& bp : bodies) {
    BodySlot& b = *bp;
    RigidBody& rb = *b.body;
    if (!b.object || b.kinematic) continue;
    rb.sleeping_ = b.object->getActivationState() == ISLAND_SLEEPING;
    rb.velocity_ = Glm(b.object->getLinearVelocity());
    rb.angularVelocity_ = Glm(b.object->getAngularVelocity());
    if (rb.sleeping_ && b.written) continue;
    ++solidRevision;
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

// ---------------------------------------------------------------- joining and leaving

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
  ++impl_->bodiesEpoch;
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
  ++impl_->bodiesEpoch;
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

std::uint64_t PhysicsWorld::solidRevision() const { return impl_->solidRevision + membershipRevision_; }

}  // namespace platform
