/*
 * Keeps a body registered with its world's physics while it is enabled, and gathers forces and
 * velocity changes in its own fields without touching Bullet.
 */
#include "platform/physics/rigid_body.h"

#include "platform/physics/physics_world.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

RigidBody::~RigidBody() {
  // The world's slot holds a raw pointer to this body, so it must leave before it dies. A
  // PhysicsWorld destroyed first clears both fields, and nothing happens here.
  if (physics_ && slot_) physics_->Unregister(*this);
}

void RigidBody::OnEnable() {
  if (!object() || object()->isTemplate()) return;
  PhysicsWorld::Of(world()).Register(*this);
}

void RigidBody::OnDisable() {
  if (physics_ && slot_) physics_->Unregister(*this);
}

void RigidBody::AddForce(const glm::vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    // Uses the mass at the time of the call: 3 m/s² on a 2 kg body adds 6 N, even if mass changes
    // later.
    case ForceMode::Acceleration: pendingForce_ += force * mass; break;
    case ForceMode::Impulse: pendingImpulse_ += force; break;
    case ForceMode::VelocityChange: pendingVelocityChange_ += force; break;
  }
}

void RigidBody::SetVelocity(const glm::vec3& v) {
  velocity_ = v;
  velocitySet_ = true;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  angularVelocitySet_ = true;
}

void RegisterRigidBodyComponents(ComponentRegistry& registry) {
  registry.Register<RigidBody>("RigidBody")
      .Field("mass", &RigidBody::mass)
      .Field("drag", &RigidBody::drag)
      .Field("angularDrag", &RigidBody::angularDrag)
      .Field("useGravity", &RigidBody::useGravity)
      .Field("isKinematic", &RigidBody::isKinematic);
}

}  // namespace platform
