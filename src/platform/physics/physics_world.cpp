// The physics service: its life in the world, membership counts and the fixed step. The stages
// it runs live beside it: shapes, body sync, queries, and triggers and contacts.
#include "platform/physics/physics_world.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/physics/physics_world_impl.h"

namespace platform {

using namespace physics_detail;

void PhysicsWorld::Impl::WarnOnce(const std::string& line) {
  if (warned.insert(line).second) log::Warn(line);
}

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

void PhysicsWorld::BeforeUpdate() {
  Impl& im = *impl_;
  const bool unchanged = im.quietStep && SceneObject::poseWrites() == im.syncedWrites &&
                         membershipRevision_ == im.syncedMembership && !im.ownershipDirty && !im.bodiesDirty;
  im.quietStep = false;
  if (!unchanged) im.Sync();
}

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

// Every particle system moves its particles; the hits are told only once the step is done.
ParticleStepHits PhysicsWorld::Impl::SimulateParticles(float step) {
  ParticleStepHits out;
  std::vector<ObjectRef<ParticleSystem>> systems;
  for (ParticleSystem* p : particleSystems) systems.emplace_back(p);
  for (auto& ref : systems)
    if (ParticleSystem* p = ref.get()) {
      p->Simulate(step, out.hits);
      out.ends.emplace_back(ref, out.hits.size());
    }
  return out;
}

// Sync, step, write back; then the trigger pairs of the new poses and the particles' flights are
// worked out before any component hears of them, trigger entries first.
void PhysicsWorld::FixedStep(float step) {
  Impl& im = *impl_;
  im.quietStep = false;
  im.Sync();
  if (step > 0.0f) {
    im.dispatcher.stepping = true;
    im.world.stepSimulation(step, 0);
    im.dispatcher.stepping = false;
  }
  im.WriteBack();
  const std::vector<TriggerEntry> entries = im.FindTriggerEntries();
  const ParticleStepHits particleHits = im.SimulateParticles(step);
  im.quietStep = entries.empty() && particleHits.hits.empty();
  Impl::DeliverTriggerEntries(entries);
  Impl::DeliverParticleHits(particleHits);
}

}  // namespace platform
