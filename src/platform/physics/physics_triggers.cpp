// Triggers and contacts: which pairs start to overlap a trigger, and the components' hooks that
// hear of trigger entries and particle collisions.
#include <algorithm>

#include "platform/physics/physics_world_impl.h"

namespace platform {

using namespace physics_detail;

namespace {

// Calls a hook on every live component of an object; handlers may change the scene meanwhile.
template <class Fn>
void ForComponents(SceneObject* o, Fn&& fn) {
  if (!o || o->destroyPending() || !o->activeInHierarchy()) return;
  std::vector<ObjectRef<Component>> list;
  for (const auto& c : o->components()) list.emplace_back(c.get());
  for (auto& ref : list) {
    Component* c = ref.get();
    if (!c || c->destroyPending() || !c->awoken() || c->object() != o || !o->activeInHierarchy()) continue;
    fn(*c);
  }
}

// OnTriggerEnter(other) to the receiver's object, and to its body's object when that is a parent.
void DeliverTrigger(Collider* receiver, Collider* other) {
  SceneObject* o = receiver->object();
  ForComponents(o, [other](Component& c) { c.OnTriggerEnter(other); });
  if (RigidBody* rb = receiver->attachedRigidbody(); rb && rb->object() != o)
    ForComponents(rb->object(), [other](Component& c) { c.OnTriggerEnter(other); });
}

}  // namespace

// A pair counts once from the step it starts overlapping until it stops.
std::vector<TriggerEntry> PhysicsWorld::Impl::FindTriggerEntries() {
  std::vector<TriggerEntry> entries;
  std::set<std::pair<std::uint64_t, std::uint64_t>> pairs;
  QueryFilter all;
  all.mask = kAllLayers;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    ColliderSlot& t = *colliders[i];
    if (!t.trigger || !t.inWorld || !t.object) continue;
    const bool triggerMoves = t.owner != nullptr || t.collider->isCharacter();
    for (const auto& f : Contacts(*t.object, all, false)) {
      ColliderSlot& o = *f.slot;
      if (&o == &t || o.collider->object() == t.collider->object()) continue;
      if (t.owner && t.owner == o.owner) continue;
      // Only a body or a character enters: scenery that overlaps a trigger where it was placed
      // (the floor under a trigger volume) is no entry.
      if (!triggerMoves && !o.owner && !o.collider->isCharacter()) continue;
      const auto key = std::minmax(t.id, o.id);
      if (!pairs.insert(key).second) continue;
      if (!triggerPairs.count(key)) entries.push_back({ObjectRef<Collider>(t.collider), ObjectRef<Collider>(o.collider)});
    }
  }
  triggerPairs = std::move(pairs);
  return entries;
}

// Both colliders of each pair hear of the other, the trigger first; a handler may switch either off.
void PhysicsWorld::Impl::DeliverTriggerEntries(const std::vector<TriggerEntry>& entries) {
  for (auto& e : entries) {
    Collider* t = e.trigger.get();
    Collider* o = e.other.get();
    if (!t || !o) continue;
    DeliverTrigger(t, o);
    if ((t = e.trigger.get()) && (o = e.other.get())) DeliverTrigger(o, t);
  }
}

// OnParticleCollision once per emitter and object hit in this step, then every hit to the
// emitter's observers.
void PhysicsWorld::Impl::DeliverParticleHits(const ParticleStepHits& step) {
  std::size_t begin = 0;
  for (auto& [ref, end] : step.ends) {
    std::set<const SceneObject*> told;
    for (std::size_t i = begin; i < end; ++i) {
      const ParticleHit& h = step.hits[i];
      SceneObject* target = h.collider ? h.collider->object() : nullptr;
      if (!target || !told.insert(target).second) continue;
      ObjectRef<SceneObject> emitter(h.emitter);
      ForComponents(target, [&](Component& c) { c.OnParticleCollision(emitter.get()); });
    }
    for (std::size_t i = begin; i < end; ++i) {
      const ParticleHit& h = step.hits[i];
      ForComponents(h.emitter, [&](Component& c) {
        if (auto* observer = dynamic_cast<ParticleHitObserver*>(&c)) observer->OnParticleHit(h);
      });
    }
    begin = end;
  }
}

}  // namespace platform
