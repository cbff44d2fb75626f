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

// A pair counts once from the step it starts overlapping until it stops. The candidates are the
// broadphase's own pairs of the step (the triggers are in the world like any collider), so only a
// trigger and what its bounds touch are tested, and only when what it touches could enter it.
std::vector<TriggerEntry> PhysicsWorld::Impl::FindTriggerEntries() {
  std::vector<TriggerEntry> entries;
  std::set<std::pair<std::uint64_t, std::uint64_t>> pairs;
  // (trigger, what its bounds touch), in the order of the colliders, then of the pair cache.
  std::vector<std::pair<ColliderSlot*, btCollisionObject*>> candidates;
  const btBroadphasePairArray& cache = world.getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < cache.size(); ++i) {
    auto* a = static_cast<btCollisionObject*>(cache[i].m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(cache[i].m_pProxy1->m_clientObject);
    if (ColliderSlot* t = StandaloneSlot(a); t && t->trigger) candidates.emplace_back(t, b);
    if (ColliderSlot* t = StandaloneSlot(b); t && t->trigger) candidates.emplace_back(t, a);
  }
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const auto& x, const auto& y) { return x.first->index < y.first->index; });

  QueryFilter all;
  all.mask = kAllLayers;
  for (std::size_t begin = 0; begin < candidates.size();) {
    ColliderSlot& t = *candidates[begin].first;
    std::size_t end = begin;
    while (end < candidates.size() && candidates[end].first == &t) ++end;
    if (!t.inWorld || !t.object) {
      begin = end;
      continue;
    }
    const bool triggerMoves = t.owner != nullptr || t.collider->isCharacter();
    ContactCollector found(*this, all, t.object.get());
    for (std::size_t k = begin; k < end; ++k) {
      btCollisionObject* other = candidates[k].second;
      // Only a body or a character enters: scenery that overlaps a trigger where it was placed
      // (the floor under a trigger volume) is no entry, and is not tested at all.
      if (const ColliderSlot* o = StandaloneSlot(other); o && !triggerMoves && !o->owner && !o->collider->isCharacter())
        continue;
      world.contactPairTest(t.object.get(), other, found);
    }
    for (const auto& f : found.found) {
      ColliderSlot& o = *f.slot;
      if (&o == &t || o.collider->object() == t.collider->object()) continue;
      if (t.owner && t.owner == o.owner) continue;
      if (!triggerMoves && !o.owner && !o.collider->isCharacter()) continue;
      const auto key = std::minmax(t.id, o.id);
      if (!pairs.insert(key).second) continue;
      if (!triggerPairs.count(key)) entries.push_back({ObjectRef<Collider>(t.collider), ObjectRef<Collider>(o.collider)});
    }
    begin = end;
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
