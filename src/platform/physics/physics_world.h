#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

namespace platform {

class ParticleSystem;

// Layer masks: bit n stands for layer n (0..31).
using LayerMask = std::uint32_t;
inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
// What queries hit unless told otherwise: everything but the "ignore ray casts" layer.
inline constexpr LayerMask kDefaultRaycastLayers = ~(LayerMask{1} << kIgnoreRaycastLayer);
constexpr LayerMask LayerBit(int layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0; }

inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

enum class TriggerHits { Collide, Ignore };

struct RaycastHit {
  Collider* collider = nullptr;
  SceneObject* object = nullptr;  // the collider's object
  RigidBody* rigidbody = nullptr;  // the body the collider belongs to or moves with, if any
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

// Options of a query beyond layers and triggers: colliders for which `skip` answers true are
// ignored (the caller's own body, say).
struct QueryFilter {
  LayerMask mask = kDefaultRaycastLayers;
  TriggerHits triggers = TriggerHits::Collide;
  std::function<bool(const Collider&)> skip;
};

// A capsule standing upright: its lowest and highest points are center -/+ height/2 on Y.
struct UprightCapsule {
  glm::vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;
};

struct Penetration {
  Collider* collider = nullptr;
  glm::vec3 normal{0.0f};  // the way out, for the query shape
  float depth = 0.0f;
};

// The physics of a world (Bullet). It steps at the engine's fixed step, after the components'
// FixedUpdate: poses of moved colliders are taken from their objects, forces applied, the world
// stepped, dynamic bodies written back to their objects; then trigger entries and particle
// collisions are reported.
//
// Trigger entries: when a trigger and another collider start to overlap, and one of the two
// belongs to a RigidBody or is a character, OnTriggerEnter(other) reaches the components of both
// objects (disabled components too; and the body's object, when that is a parent), once, until the
// two part or one of them is switched off.
//
// Queries see colliders where the last sync put them: every physics step and the start of every
// frame's update. Call SyncTransforms() to make them see objects moved since.
class PhysicsWorld : public WorldService {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The world's physics, created on first use.
  static PhysicsWorld& Of(World& world);

  World& world() const { return *world_; }
  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& g);

  // The closest collider along the ray within maxDistance (triggers included unless told
  // otherwise). A collider that contains the origin is not hit. A zero direction or a distance
  // that is not positive hits nothing.
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                    float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers,
                                    TriggerHits triggers = TriggerHits::Collide);
  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    const QueryFilter& filter);
  // Every collider along the ray, closest first (one hit per collider).
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance = kInfiniteDistance, LayerMask mask = kDefaultRaycastLayers,
                                     TriggerHits triggers = TriggerHits::Collide);
  // Colliders touching or inside the sphere, each once, in no particular order.
  std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius, LayerMask mask = kDefaultRaycastLayers,
                                       TriggerHits triggers = TriggerHits::Collide);
  // Sweeps an upright capsule; the first solid collider in the way (triggers are never hit).
  // Surfaces that the capsule already touches and moves away from are not hits.
  std::optional<RaycastHit> CapsuleCast(const UprightCapsule& capsule, const glm::vec3& direction, float maxDistance,
                                        const QueryFilter& filter);
  // The solid colliders the capsule overlaps, with the way out of each.
  std::vector<Penetration> CapsulePenetrations(const UprightCapsule& capsule, const QueryFilter& filter);

  // Takes the current poses of all objects now.
  void SyncTransforms();

  std::size_t colliderCount() const;
  std::size_t bodyCount() const;  // simulated bodies
  // The colliders in the world, in registration order.
  std::vector<Collider*> colliders() const;
  // Changes whenever a collider joins or leaves the world or a body gains or loses colliders.
  std::uint64_t membershipRevision() const { return membershipRevision_; }
  // Changes whenever something solid (not a trigger) may have moved, changed shape or layer, or
  // joined or left the world: a query that found something before finds the same while it stays.
  std::uint64_t solidRevision() const;

  void FixedStep(float step) override;
  void BeforeUpdate() override;

  struct Impl;

 private:
  friend class Collider;
  friend class RigidBody;
  friend class ParticleSystem;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Register(RigidBody& body);
  void Unregister(RigidBody& body);
  void Register(ParticleSystem& system);
  void Unregister(ParticleSystem& system);

  World* world_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  std::uint64_t membershipRevision_ = 1;
  std::unique_ptr<Impl> impl_;
};

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace platform
