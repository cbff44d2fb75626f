#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace platform {

class ComponentRegistry;
class NavigationService;

// Walks its object over the navigation mesh. Enabling it places it on the mesh at its object's
// position; disabling it takes it off (the object then stays where code puts it). While enabled
// it owns the object's position: moving the object from code moves the agent there (a warp).
// Agents steer around each other.
class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;             // authored, metres per second; may be changed at any time
  float angularSpeed = 360.0f;    // authored, degrees per second
  float acceleration = 8.0f;      // authored
  float stoppingDistance = 0.0f;  // authored
  float radius = 0.3f;            // authored, for steering around other agents
  float height = 1.8f;            // authored
  bool updateRotation = true;     // authored: turns the object to face where it walks

  NavMeshAgent() = default;
  NavMeshAgent(const NavMeshAgent& other)
      : Component(other),
        speed(other.speed),
        angularSpeed(other.angularSpeed),
        acceleration(other.acceleration),
        stoppingDistance(other.stoppingDistance),
        radius(other.radius),
        height(other.height),
        updateRotation(other.updateRotation) {}
  ~NavMeshAgent() override;

  // Sends the agent on its way. A target off the mesh, or one that cannot be reached, becomes the
  // nearest point that can. False (with a warning) when the agent is disabled or not on a mesh.
  bool SetDestination(const glm::vec3& target);
  // Where the agent is going: the reachable point chosen for the last SetDestination (or where
  // it stands, before any).
  glm::vec3 destination() const { return destination_; }
  // Path length left to the destination (0 once there).
  float remainingDistance() const { return remaining_; }
  bool hasPath() const { return moving_; }
  // The last destination has been reached (or there was nothing to reach).
  bool reached() const { return !moving_; }
  bool isOnNavMesh() const { return crowdIndex_ >= 0; }
  glm::vec3 velocity() const { return velocity_; }
  // Stops where it is.
  void ResetPath();
  // Places the agent (and its object) at the mesh point nearest to `position`.
  bool Warp(const glm::vec3& position);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationService;
  NavigationService* service_ = nullptr;
  int crowdIndex_ = -1;
  bool moving_ = false;
  bool hasRequest_ = false;
  bool targetSnapped_ = false;  // the destination is not the point asked for
  glm::vec3 requested_{0.0f};
  glm::vec3 destination_{0.0f};
  unsigned int destinationRef_ = 0;
  float remaining_ = 0.0f;
  float sinceRequest_ = 0.0f;
  glm::vec3 velocity_{0.0f};
  glm::vec3 written_{0.0f};
  bool hasWritten_ = false;
  float appliedSpeed_ = -1.0f, appliedAcceleration_ = -1.0f, appliedRadius_ = -1.0f, appliedHeight_ = -1.0f;
};

}  // namespace platform
