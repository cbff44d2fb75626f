/*
 * Emits particles from a scene object, flies them step by step and turns their collisions into hit
 * records. Enabling the component registers it with the PhysicsWorld, and Play only arms emission
 * by seeding the generator and queueing the burst. Simulate does the work: it spawns what is due,
 * then ages, accelerates and ray casts the particles in one pass, appending hits to the caller's
 * list. Emission and flight are separate, so particles already in the air keep moving after Stop.
 */
#include "platform/physics/particle_system.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

// Copies the authored fields only. Live particles, the generator, the emission carry and the
// registration are left out, so a copy does not share the running state of its source.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other),
      playOnAwake(other.playOnAwake),
      emissionRate(other.emissionRate),
      startSpeed(other.startSpeed),
      spreadAngle(other.spreadAngle),
      startLifetime(other.startLifetime),
      gravityModifier(other.gravityModifier),
      collides(other.collides),
      collisionMask(other.collisionMask),
      maxParticles(other.maxParticles),
      startSize(other.startSize),
      startColor(other.startColor),
      randomSeed(other.randomSeed),
      burstCount(other.burstCount),
      speedVariation(other.speedVariation),
      drag(other.drag),
      endSize(other.endSize) {}

ParticleSystem::~ParticleSystem() {
  if (physics_ && registered_) physics_->Unregister(*this);
}

void ParticleSystem::OnEnable() {
  if (!object() || object()->isTemplate()) return;
  PhysicsWorld::Of(world()).Register(*this);
  if (playOnAwake) Play();
}

// seeded_ is left alone, so enabling and playing again continues the random sequence instead of
// repeating it.
void ParticleSystem::OnDisable() {
  playing_ = false;
  particles_.clear();
  emitCarry_ = 0.0f;
  pendingBurst_ = 0;
  if (physics_ && registered_) physics_->Unregister(*this);
}

void ParticleSystem::Play() {
  if (!isActiveAndEnabled()) return;
  if (!seeded_) {
    rng_.seed(static_cast<std::mt19937::result_type>(randomSeed));
    seeded_ = true;
  }
  // Calling Play while already playing changes nothing: the burst is queued only on the change
  // from stopped to playing.
  if (!playing_) {
    emitCarry_ = 0.0f;
    pendingBurst_ = std::max(0, burstCount);
  }
  playing_ = true;
}

float ParticleSystem::SizeAt(float age, float lifetime) const {
  // A negative endSize means the size stays constant. Otherwise it blends linearly: from 0.2 to
  // 0.6 over a lifetime of 4, age 1 gives 0.3.
  if (endSize < 0.0f || !(lifetime > 0.0f)) return startSize;
  const float t = std::clamp(age / lifetime, 0.0f, 1.0f);
  return startSize + (endSize - startSize) * t;
}

void ParticleSystem::Stop() { playing_ = false; }

void ParticleSystem::Clear() { particles_.clear(); }

glm::vec3 ParticleSystem::RandomDirection(const glm::vec3& forward) {
  const float spread = glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f));
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Uniform over the spherical cap around the forward axis.
  const float cosMax = std::cos(spread);
  // Drawing the cosine evenly, not the angle, is what spreads directions evenly over the cap. A
  // spread of 60 degrees gives cosines from 0.5 to 1; a spread of 0 gives exactly the forward
  // axis.
  const float cosTheta = 1.0f - unit(rng_) * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = unit(rng_) * glm::two_pi<float>();
  const glm::vec3 f = glm::normalize(forward);
  // Crossing with an axis nearly parallel to f would give a vector too short to normalize, so
  // steep directions use X instead of Y.
  const glm::vec3 helper = std::abs(f.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
  const glm::vec3 u = glm::normalize(glm::cross(helper, f));
  const glm::vec3 v = glm::cross(f, u);
  return f * cosTheta + (u * std::cos(phi) + v * std::sin(phi)) * sinTheta;
}

void ParticleSystem::Simulate(float step, std::vector<ParticleHit>& hits) {
  SceneObject* emitter = object();
  if (!emitter || !isActiveAndEnabled() || step <= 0.0f) return;

  if (playing_) {
    // The fraction is carried between steps so that low rates still emit: 50 a second at a step of
    // 0.05 gives 2.5, so 2 now and 3 on the next step.
    emitCarry_ += std::max(0.0f, emissionRate) * step;
    float whole = std::floor(emitCarry_);
    emitCarry_ -= whole;
    whole += static_cast<float>(pendingBurst_);
    pendingBurst_ = 0;
    const glm::vec3 origin = emitter->position();
    const glm::vec3 forward = emitter->forward();
    const std::size_t cap = static_cast<std::size_t>(std::clamp(maxParticles, 0, kParticleCeiling));
    // What the cap has no room for is dropped. Compared as a float first: an authored rate of
    // 1e30 a second does not fit an integer.
    const std::size_t room = cap > particles_.size() ? cap - particles_.size() : 0;
    const std::size_t count = whole >= static_cast<float>(room) ? room : static_cast<std::size_t>(whole);
    for (std::size_t i = 0; i < count; ++i) {
      Particle p;
      p.position = origin;
      p.velocity = RandomDirection(forward) * startSpeed;
      if (speedVariation > 0.0f) {
        // Variation only slows particles down: 0.25 scales the speed by a factor between 0.75 and
        // 1.
        std::uniform_real_distribution<float> share(1.0f - std::min(speedVariation, 1.0f), 1.0f);
        p.velocity *= share(rng_);
      }
      p.lifetime = std::max(0.0f, startLifetime);
      particles_.push_back(p);
    }
  }
  if (particles_.empty()) return;

  const glm::vec3 g = physics_ ? physics_->gravity() * gravityModifier : glm::vec3(0.0f);
  QueryFilter filter;
  filter.mask = collisionMask;
  filter.triggers = TriggerHits::Ignore;
  // The emitter does not spray its own holder: the colliders of its object and of its parents.
  std::vector<const SceneObject*> holders;
  for (const SceneObject* o = emitter; o; o = o->parent()) holders.push_back(o);
  filter.skip = [&holders](const Collider& c) {
    return std::find(holders.begin(), holders.end(), c.object()) != holders.end();
  };

  // Survivors are compacted in place and keep their order. kept never passes i, so no unread
  // particle is overwritten.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += step;
    if (p.age >= p.lifetime) continue;
    p.velocity += g * step;
    // The clamp makes strong drag stop a particle rather than reverse it: drag 30 at a step of
    // 0.05 would otherwise give a factor of -0.5.
    if (drag > 0.0f) p.velocity *= std::max(0.0f, 1.0f - drag * step);
    const glm::vec3 move = p.velocity * step;
    const float length = glm::length(move);
    if (collides && physics_ && length > 0.0f) {
      // The ray starts a hair behind the particle and reaches a hair past its next position, so
      // a step that ends on a face, or starts on one, still meets the surface.
      constexpr float kSlack = 1e-3f;
      const glm::vec3 dir = move / length;
      if (auto hit = physics_->Raycast(p.position - dir * kSlack, dir, length + 2.0f * kSlack, filter)) {
        hits.push_back({emitter, hit->collider, hit->point, hit->normal});
        ++hits_;
        // A particle that hits is not kept, so it reports at most one hit.
        continue;
      }
    }
    p.position += move;
    particles_[kept++] = p;
  }
  particles_.resize(kept);
}

void RegisterParticleComponents(ComponentRegistry& registry) {
  registry.Register<ParticleSystem>("ParticleSystem")
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("emissionRate", &ParticleSystem::emissionRate)
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("spreadAngle", &ParticleSystem::spreadAngle)
      .Field("startLifetime", &ParticleSystem::startLifetime)
      .Field("gravityModifier", &ParticleSystem::gravityModifier)
      .Field("collides", &ParticleSystem::collides)
      .Field("collisionMask", &ParticleSystem::collisionMask)
      .Field("maxParticles", &ParticleSystem::maxParticles)
      .Field("startSize", &ParticleSystem::startSize)
      .Field("startColor", &ParticleSystem::startColor)
      .Field("randomSeed", &ParticleSystem::randomSeed)
      .Field("burstCount", &ParticleSystem::burstCount)
      .Field("speedVariation", &ParticleSystem::speedVariation)
      .Field("drag", &ParticleSystem::drag)
      .Field("endSize", &ParticleSystem::endSize)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop);
}

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  RegisterColliderComponents(registry);
  RegisterRigidBodyComponents(registry);
  RegisterParticleComponents(registry);
}

}  // namespace platform
