#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace platform {

class ComponentRegistry;
class PhysicsWorld;

namespace physics_detail {
struct BodySlot;
}

enum class ForceMode {
  Force,           // newtons, applied over the next physics step
  Acceleration,    // like Force, ignoring the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, ignoring the mass
};

// Makes its object move under physics. The solid colliders on the same object (boxes, spheres,
// capsules) make up its shape; a body without one is not simulated. A dynamic body drives its
// object's transform; a kinematic one follows it. Moving the object of a dynamic body from code
// teleports the body (its velocity is kept).
class RigidBody : public Component {
 public:
  float mass = 1.0f;          // authored, kilograms
  float drag = 0.0f;          // authored, linear damping per second
  float angularDrag = 0.05f;  // authored
  bool useGravity = true;     // authored
  bool isKinematic = false;   // authored; may be changed at any time

  RigidBody() = default;
  RigidBody(const RigidBody& other)
      : Component(other),
        mass(other.mass),
        drag(other.drag),
        angularDrag(other.angularDrag),
        useGravity(other.useGravity),
        isKinematic(other.isKinematic) {}
  ~RigidBody() override;

  // Forces are gathered until the next physics step; a kinematic body ignores them.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  glm::vec3 velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const glm::vec3& w);
  // At rest and no longer simulated until something touches it or a force arrives.
  bool IsSleeping() const { return sleeping_; }
  // Has a shape and is part of the simulation.
  bool simulated() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  physics_detail::BodySlot* slot_ = nullptr;
  PhysicsWorld* physics_ = nullptr;

  glm::vec3 pendingForce_{0.0f};
  glm::vec3 pendingImpulse_{0.0f};
  glm::vec3 pendingVelocityChange_{0.0f};
  bool velocitySet_ = false;
  bool angularVelocitySet_ = false;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  bool sleeping_ = false;
};

void RegisterRigidBodyComponents(ComponentRegistry& registry);

}  // namespace platform
