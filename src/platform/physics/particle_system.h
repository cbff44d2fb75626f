#pragma once

#include <cstdint>
#include <random>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/physics/physics_world.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class ComponentRegistry;

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
};

// One particle that struck a collider.
struct ParticleHit {
  SceneObject* emitter = nullptr;
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
};

// Implemented by components on an emitter's object that want every hit of its particles (the
// paint spray of a water hose, say). Called after OnParticleCollision has reached the object hit.
class ParticleHitObserver {
 public:
  virtual ~ParticleHitObserver() = default;
  virtual void OnParticleHit(const ParticleHit& hit) = 0;
};

// An emitter of points. While playing it emits `emissionRate` particles a second from its object's
// position, along its forward axis within a cone of `spreadAngle` degrees (half angle). Particles
// fly under gravity × gravityModifier and die after their lifetime. With `collides`, each physics
// step tests a particle's path against the colliders of `collisionMask` (triggers ignored, and the
// colliders of the emitter's object and its parents); the first hit calls OnParticleCollision
// (emitter object) on the components of the object hit, once per physics step and object, and
// the particle dies. Stop ends the emission; live particles fly on until they die.
//
// A puff rather than a stream: `burstCount` particles leave at once when it starts playing, at
// speeds of startSpeed times 1 - speedVariation .. 1, slowed by `drag` (a share of their speed
// lost each second), growing from startSize to endSize as they age.
class ParticleSystem : public Component {
 public:
  // Whatever `maxParticles` says, a system holds no more than this many live particles: each one
  // is tested against the colliders every physics step.
  static constexpr int kParticleCeiling = 100000;

  bool playOnAwake = true;           // authored: plays each time it is enabled
  float emissionRate = 50.0f;        // authored, particles per second
  float startSpeed = 5.0f;           // authored, metres per second
  float spreadAngle = 10.0f;         // authored, degrees from the forward axis
  float startLifetime = 1.0f;        // authored, seconds
  float gravityModifier = 0.0f;      // authored
  bool collides = false;             // authored
  LayerMask collisionMask = kAllLayers;  // authored
  int maxParticles = 1000;           // authored
  float startSize = 0.05f;           // authored, for the renderer
  Color startColor;                  // authored, for the renderer
  int randomSeed = 1;                // authored
  int burstCount = 0;                // authored, particles at the start of a play
  float speedVariation = 0.0f;       // authored, 0..1
  float drag = 0.0f;                 // authored, per second
  float endSize = -1.0f;             // authored, for the renderer; negative: startSize

  // The size of a particle at `age` of its `lifetime`.
  float SizeAt(float age, float lifetime) const;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);
  ~ParticleSystem() override;

  void Play();
  void Stop();
  // Removes the live particles.
  void Clear();
  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  std::span<const Particle> particles() const { return particles_; }
  std::uint64_t hitCount() const { return hits_; }

  void OnEnable() override;
  void OnDisable() override;

  // Advances the particles by one physics step (called by the physics world).
  void Simulate(float step, std::vector<ParticleHit>& hits);

 private:
  friend class PhysicsWorld;
  glm::vec3 RandomDirection(const glm::vec3& forward);

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool registered_ = false;
  float emitCarry_ = 0.0f;
  int pendingBurst_ = 0;
  std::uint64_t hits_ = 0;
  std::mt19937 rng_;
  bool seeded_ = false;
  PhysicsWorld* physics_ = nullptr;
};

void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace platform
