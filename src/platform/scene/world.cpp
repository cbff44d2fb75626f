/*
 * Runs the frame and the life cycle of the objects in it. Step advances the clock, then runs
 * pending Starts, fixed steps, Update, routines, delayed calls and LateUpdate, and ends with
 * destruction and a requested scene change. Trees are built detached; adopting them marks them
 * live, lists their components for the hooks and wakes the active ones. Destroy only flags and
 * queues, and FlushDestroys later runs the hooks and frees the memory. Hooks can change the very
 * lists being walked, so component entries are nulled and routine handles emptied first, and the
 * lists are compacted afterwards.
 */
#include "platform/scene/world.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/resources/resource_folder.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"

namespace platform {

namespace {
// Guards against a Start that keeps creating objects whose Start creates more.
constexpr int kMaxStartRounds = 64;
// At most this many fixed steps in one frame, so a slow frame cannot snowball.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World() : resourceRoot_(resources::ResourceRoot()) {}

World::~World() {
  // Tear down without running game hooks: routines first (their frames may hold references).
  for (auto& e : routines_)
    if (e.handle) e.handle.destroy();
  routines_.clear();
  delayedCalls_.clear();
  sceneRoots_.clear();
  persistentRoots_.clear();
  templates_.clear();
  // Cleared last, so the services still exist while the destructors of objects and components run.
  services_.clear();
}

// ---------------------------------------------------------------- frame loop

void World::Step(float frameSeconds) {
  // Keeps unscaled time from running backwards.
  if (frameSeconds < 0.0f) frameSeconds = 0.0f;
  clock_.frameCount++;
  clock_.unscaledDeltaTime = frameSeconds;
  clock_.unscaledTime += frameSeconds;
  // The cap comes before the scale: a 0.5 s frame with a maximum of 0.1 and a time scale of 0.5
  // advances game time by 0.05, while unscaled time still gets the full 0.5.
  clock_.deltaTime = std::min(frameSeconds, clock_.maximumDeltaTime) * clock_.timeScale;
  clock_.time += clock_.deltaTime;

  // Must precede the hooks below, since RunHook passes over components that have not started.
  RunPendingStarts();

  fixedAccumulator_ += clock_.deltaTime;
  int steps = 0;
  // Whole steps are taken and the rest is carried over: 0.05 accumulated with a step of 0.02 runs
  // twice and leaves 0.01. A fixed step of zero would never drain the accumulator, hence the first
  // test.
  while (clock_.fixedDeltaTime > 0.0f && fixedAccumulator_ >= clock_.fixedDeltaTime) {
    fixedAccumulator_ -= clock_.fixedDeltaTime;
    // Eight steps run; on the ninth the whole backlog is dropped instead of being carried into the
    // next frame.
    if (++steps > kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0.0;
      break;
    }
    RunHook(0);
    ForEachService([&](WorldService& s) { s.FixedStep(clock_.fixedDeltaTime); });
  }
  ForEachService([&](WorldService& s) { s.BeforeUpdate(); });

  RunHook(1);

  RunRoutines();
  RunDelayedCalls();

  RunHook(2);
  ForEachService([&](WorldService& s) { s.LateStep(); });

  EndOfFrame();
}

// One frame hook for every started, live, active and enabled component that wants it, in creation
// order. Components created meanwhile wait for the next frame; one whose class leaves the hook to
// the base (which marks it) leaves the list.
void World::RunHook(int hook) {
  // Indexed by hook number, as are tickers_ and hooklessTypes_: 0 is FixedUpdate, 1 Update, 2
  // LateUpdate.
  static constexpr std::uint8_t kFlags[3] = {Component::kNoFixedUpdate, Component::kNoUpdate, Component::kNoLateUpdate};
  std::vector<Component*>& list = tickers_[hook];
  const std::size_t n = list.size();
  std::vector<const std::type_info*>& hookless = hooklessTypes_[hook];
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    if (!c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) {
      // One that cannot run now leaves the list if its class is known to need no such hook.
      if (c->hooklessSeen_[hook] != hookless.size()) {
        // Remembers how many hookless classes were known at this check, so the search is repeated
        // only after that list has grown.
        c->hooklessSeen_[hook] = static_cast<std::uint16_t>(hookless.size());
        if (KnownHookless(hook, *c)) {
          c->noTicks_ |= kFlags[hook];
          DropTicker(c, hook);
        }
      }
      continue;
    }
    switch (hook) {
      case 0: c->FixedUpdate(); break;
      case 1: c->Update(); break;
      default: c->LateUpdate(); break;
    }
    // The hook may have destroyed or moved things, but the list entry is only ever nulled.
    if (list[i] == c && (c->noTicks_ & kFlags[hook])) {
      // What one instance reveals is recorded for its class, so Track can leave later instances
      // out from the start. The size limit keeps the count within the 16 bits of hooklessSeen_.
      if (!KnownHookless(hook, *c) && hookless.size() < UINT16_MAX) hookless.push_back(&typeid(*c));
      DropTicker(c, hook);
    }
  }
}

// Compares the exact dynamic type, so a derived class that adds the hook is not mistaken for its
// base. The objects are compared with == because one type may have more than one type_info
// address.
bool World::KnownHookless(int hook, const Component& c) const {
  const std::type_info& type = typeid(c);
  for (const std::type_info* t : hooklessTypes_[hook])
    if (*t == type) return true;
  return false;
}

void World::DropTicker(Component* c, int hook) {
  std::size_t& slot = c->tickSlot_[hook];
  if (slot < tickers_[hook].size() && tickers_[hook][slot] == c) {
    // Nulled, not erased: RunHook may be walking this list by index, and the other components'
    // slots must stay right until FlushDestroys compacts it.
    tickers_[hook][slot] = nullptr;
    tickerHoles_ = true;
  }
  // SIZE_MAX means not listed, so a repeated drop does nothing.
  slot = SIZE_MAX;
}

void World::RunPendingStarts() {
  // Components enabled by a Start are started in a later round of the same call. What is left
  // after the last round stays queued for the next frame.
  for (int round = 0; round < kMaxStartRounds && !pendingStarts_.empty(); ++round) {
    std::vector<ObjectRef<Component>> batch;
    // Start may queue more components, so the batch is walked apart from the live queue.
    batch.swap(pendingStarts_);
    for (auto& ref : batch) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared even if the component cannot start now; when it is enabled again, EnableComponent
      // can then queue it anew.
      c->startQueued_ = false;
      if (c->started_ || c->destroyPending_ || !c->isActiveAndEnabled()) continue;
      // Set before the call, so a component that is disabled and enabled within its own Start is
      // not queued again.
      c->started_ = true;
      c->Start();
    }
  }
}

void World::RunRoutines() {
  // Routines added during this pass wait for the next one; StartRoutine has already run them to
  // their first wait.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineEntry& e = routines_[i];
    if (!e.handle) continue;
    if (e.stopRequested) {
      DestroyRoutine(e);
      continue;
    }
    Component* owner = e.owner.get();
    // Looks at the object's activity, not the component's enabled flag, so a disabled component on
    // a visible object keeps its routines.
    if (!owner || owner->destroyPending_ || !owner->object()->activeInHierarchy()) {
      DestroyRoutine(e);
      continue;
    }
    if (!RoutineReady(e.handle.promise(), clock_.frameCount, clock_.time, clock_.unscaledTime)) continue;
    const Routine::Handle handle = e.handle;
    // A stack, since a routine may start another while it runs. DestroyRoutine consults it to
    // avoid destroying a frame that is still executing.
    running_.push_back(handle);
    ResumeRoutine(handle);
    running_.pop_back();
    // The entry vector may have grown while the routine ran; find the entry again.
    RoutineEntry& again = routines_[i];
    // Covers both endings: the routine ran to its end, or it was stopped while running and could
    // only be marked.
    if (again.handle == handle && (handle.done() || again.stopRequested)) DestroyRoutine(again);
  }
  // Emptied entries are removed only here, after the loop, so the indices hold during the pass.
  std::erase_if(routines_, [](const RoutineEntry& e) { return !e.handle; });
}

void World::DestroyRoutine(RoutineEntry& e) {
  if (!e.handle) return;
  // A routine that stops itself (it hid its own object, say) is destroyed once it has suspended.
  if (std::find(running_.begin(), running_.end(), e.handle) != running_.end()) {
    e.stopRequested = true;
    return;
  }
  Routine::Handle h = e.handle;
  // Emptied before destroy(), so code run by the destructors of the frame's locals finds this
  // entry already finished.
  e.handle = {};
  h.destroy();
}

void World::RunDelayedCalls() {
  if (delayedCalls_.empty()) return;
  std::vector<DelayedCall> due;
  std::vector<DelayedCall> keep;
  for (auto& call : delayedCalls_) {
    // A call never runs in the frame that queued it, even with no delay: one queued during frame
    // 10 runs in frame 11 at the earliest.
    if (call.frame < clock_.frameCount && clock_.time >= call.due)
      due.push_back(std::move(call));
    else
      keep.push_back(std::move(call));
  }
  // The remaining calls go back before any operation runs, because an operation may call Invoke
  // and add to the list.
  delayedCalls_.swap(keep);
  // Runs in order of due time, and calls due at the same time keep the order in which they were
  // made.
  std::stable_sort(due.begin(), due.end(), [](const DelayedCall& a, const DelayedCall& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (auto& call : due) {
    Component* owner = call.owner.get();
    if (!owner || owner->destroyPending_) continue;
    const ComponentType* type = ComponentRegistry::Shared().TypeOf(*owner);
    const auto* op = type ? type->FindMethod(call.operation) : nullptr;
    if (op) (*op)(*owner);
  }
}

void World::EndOfFrame() {
  if (!delayedDestroys_.empty()) {
    std::vector<DelayedDestroy> keep;
    for (auto& d : delayedDestroys_) {
      // The object is already gone, so its entry is dropped.
      if (!d.object) continue;
      if (clock_.time >= d.due)
        Destroy(d.object.get());
      else
        keep.push_back(d);
    }
    delayedDestroys_.swap(keep);
  }
  // Comes after the delayed destroys, so those that have fallen due go in this same frame.
  FlushDestroys();
  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    // Reset before loading, so a LoadScene made by a hook during the load is kept for the next
    // frame's end.
    pendingScene_ = -1;
    DoLoadScene(index);
  }
}

void World::FlushDestroys() {
  // Destroys requested by OnDestroy hooks are handled in the same pass.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    std::vector<ObjectRef<Component>> components;
    // Hooks may queue further destroys; they land in the emptied queue and the outer loop picks
    // them up.
    components.swap(componentDestroyQueue_);
    for (auto& ref : components)
      if (Component* c = ref.get()) TeardownComponent(c);
    std::vector<ObjectRef<SceneObject>> objects;
    objects.swap(destroyQueue_);
    for (auto& ref : objects)
      if (SceneObject* o = ref.get()) {
        // Hooks run for the whole subtree while it is still linked; only then is it unlinked and
        // freed. Each ref is checked when reached, because freeing a parent also frees children
        // queued behind it.
        Teardown(o);
        TakeFromParent(o).reset();
      }
  }
  if (trackedHoles_) {
    std::erase(tracked_, nullptr);
    // Untrack finds a component by its slot, so slots are renumbered after compaction: A, null, B
    // becomes A, B and B's slot goes from 2 to 1.
    for (std::size_t i = 0; i < tracked_.size(); ++i) tracked_[i]->trackSlot_ = i;
    trackedHoles_ = false;
  }
  if (tickerHoles_) {
    for (int hook = 0; hook < 3; ++hook) {
      std::erase(tickers_[hook], nullptr);
      for (std::size_t i = 0; i < tickers_[hook].size(); ++i) tickers_[hook][i]->tickSlot_[hook] = i;
    }
    tickerHoles_ = false;
  }
}

// ---------------------------------------------------------------- objects and lifecycle

SceneObject* World::CreateObject(std::string name, SceneObject* parent) {
  return Adopt(CreateDetached(std::move(name)), parent);
}

std::unique_ptr<SceneObject> World::CreateDetached(std::string name) {
  return std::make_unique<SceneObject>(this, std::move(name));
}

SceneObject* World::Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent) {
  if (!tree) return nullptr;
  SceneObject* o = tree.get();
  o->parent_ = parent;
  o->TouchPose();
  if (parent)
    parent->children_.push_back(std::move(tree));
  else
    sceneRoots_.push_back(std::move(tree));
  if (parent && parent->detached_) return o;  // joins a tree that is still being built
  // The whole tree is marked live and tracked before any Awake runs, so no hook meets a
  // half-registered tree.
  MarkLive(o);
  // A root has no parent to hide it and counts as having an active one.
  PropagateActive(o, parent ? parent->activeInHierarchy_ : true);
  return o;
}

std::vector<SceneObject*> World::AdoptAll(std::vector<std::unique_ptr<SceneObject>> trees) {
  std::vector<SceneObject*> placed;
  for (auto& tree : trees) {
    if (!tree) continue;
    tree->parent_ = nullptr;
    tree->TouchPose();
    placed.push_back(tree.get());
    sceneRoots_.push_back(std::move(tree));
  }
  // Separate passes: all trees are placed and live before the first hook, so an Awake in the first
  // tree can already reach the last one.
  for (SceneObject* o : placed) MarkLive(o);
  for (SceneObject* o : placed)
    if (!o->destroyPending_) PropagateActive(o, true);
  return placed;
}

void World::MarkLive(SceneObject* o) {
  o->detached_ = false;
  for (auto& c : o->components_) Track(c.get());
  for (auto& child : o->children_) MarkLive(child.get());
}

void World::Track(Component* c) {
  // Remembering the position lets Untrack clear the entry without a search.
  c->trackSlot_ = tracked_.size();
  tracked_.push_back(c);
  ++trackedCount_;
  ++trackGeneration_;
  static constexpr std::uint8_t kFlags[3] = {Component::kNoFixedUpdate, Component::kNoUpdate, Component::kNoLateUpdate};
  for (int hook = 0; hook < 3; ++hook) {
    // Copies what is known about the class into the component's own flags, so it never enters that
    // hook's list.
    if (!(c->noTicks_ & kFlags[hook]) && KnownHookless(hook, *c)) c->noTicks_ |= kFlags[hook];
    if (c->noTicks_ & kFlags[hook]) continue;
    c->tickSlot_[hook] = tickers_[hook].size();
    tickers_[hook].push_back(c);
  }
}

void World::Untrack(Component* c) {
  // True only while the component is listed, so a second Untrack does not lower the count again.
  if (c->trackSlot_ < tracked_.size() && tracked_[c->trackSlot_] == c) {
    tracked_[c->trackSlot_] = nullptr;
    trackedHoles_ = true;
    --trackedCount_;
    ++trackGeneration_;
  }
  for (int hook = 0; hook < 3; ++hook) DropTicker(c, hook);
  c->trackSlot_ = SIZE_MAX;
}

void World::OnComponentAttached(Component* c) {
  Track(c);
  SceneObject* o = c->owner_;
  // Under a hidden object Awake is put off until PropagateActive first shows it.
  if (!o->activeInHierarchy_) return;
  c->awoken_ = true;
  c->Awake();
  // Awake may have hidden the object, disabled the component or destroyed it, so everything is
  // tested again.
  if (c->enabled_ && o->activeInHierarchy_ && !c->destroyPending_) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
  if (c->enableCalled_) return;
  // Set before the hook so that OnEnable and OnDisable stay paired and a nested enable does
  // nothing.
  c->enableCalled_ = true;
  c->OnEnable();
  // Start is queued, not called; RunPendingStarts runs it at most once, before the other frame
  // hooks.
  if (!c->started_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStarts_.emplace_back(c);
  }
}

void World::DisableComponent(Component* c) {
  if (!c->enableCalled_) return;
  c->enableCalled_ = false;
  c->OnDisable();
}

void World::PropagateActive(SceneObject* o, bool parentActive) {
  const bool now = parentActive && o->activeSelf_;
  // No change here means the subtree already has the right state, so the walk ends. This is what
  // happens when an object is switched on under a hidden parent.
  if (now == o->activeInHierarchy_) return;
  o->activeInHierarchy_ = now;
  // Hooks may add components or change the tree; walk by index and re-check.
  for (std::size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->destroyPending_) continue;
    if (now) {
      // An earlier hook hid the object again; the nested call has dealt with its components.
      if (!o->activeInHierarchy_) break;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && o->activeInHierarchy_) EnableComponent(c);
    } else {
      DisableComponent(c);
      // Hiding ends routines for good, while calls queued by Invoke stay queued and still run when
      // due.
      StopAllRoutines(*c);
    }
  }
  if (o->activeInHierarchy_ != now) return;  // a hook changed it again and propagated itself
  // Children follow their parent's components, so a parent's hooks run before those of its
  // descendants.
  for (std::size_t i = 0; i < o->children_.size(); ++i) PropagateActive(o->children_[i].get(), now);
}

SceneObject* World::Instantiate(const SceneObject* original, SceneObject* parent) {
  if (!original) {
    log::Warn("Instantiate: no template given");
    return nullptr;
  }
  return Adopt(CloneTree(*this, *original), parent);
}

SceneObject* World::Instantiate(const SceneObject* original, const glm::vec3& position, const glm::quat& rotation,
                                SceneObject* parent) {
  if (!original) {
    log::Warn("Instantiate: no template given");
    return nullptr;
  }
  std::unique_ptr<SceneObject> copy = CloneTree(*this, *original);
  SceneObject* o = copy.get();
  // A temporary link, so the world pose is converted against the future parent: with an unrotated,
  // unscaled parent at x = 10, position x = 12 is stored as local 2. It is undone before Adopt
  // makes the real link, and Awake then sees the final pose.
  o->parent_ = parent;
  o->SetPositionAndRotation(position, rotation);
  o->parent_ = nullptr;
  return Adopt(std::move(copy), parent);
}

void World::Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->destroyPending_) return;
  if (object->detached_) {
    log::Warn("refusing to destroy '" + object->name() + "': it is a template, not a scene object");
    return;
  }
  // The delay counts scaled game time. Until it has passed the object is not flagged and lives on
  // normally.
  if (delaySeconds > 0.0f) {
    delayedDestroys_.push_back({ObjectRef<SceneObject>(object), clock_.time + delaySeconds});
    return;
  }
  // The object stays in the tree until FlushDestroys; the flag keeps it from being queued twice
  // and hides it from the Find functions.
  object->destroyPending_ = true;
  destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  componentDestroyQueue_.emplace_back(component);
}

void World::Teardown(SceneObject* o) {
  o->destroyPending_ = true;
  // Runs OnDisable across the active subtree before the first OnDestroy.
  if (o->activeInHierarchy_ && !o->detached_) PropagateActive(o, false);
  for (auto& c : o->components_) {
    Component* comp = c.get();
    StopAllRoutines(*comp);
    CancelInvoke(*comp, {});
    // OnDestroy is the counterpart of Awake: a component that never woke gets none, and clearing
    // the flag first prevents a second call.
    if (comp->awoken_ && !o->detached_) {
      comp->awoken_ = false;
      comp->OnDestroy();
    }
    Untrack(comp);
  }
  for (std::size_t i = 0; i < o->children_.size(); ++i) Teardown(o->children_[i].get());
}

void World::TeardownComponent(Component* c) {
  SceneObject* o = c->owner_;
  DisableComponent(c);
  StopAllRoutines(*c);
  CancelInvoke(*c, {});
  if (c->awoken_) {
    c->awoken_ = false;
    c->OnDestroy();
  }
  // The tracking lists hold raw pointers, so the component must leave them before the erase below
  // frees it.
  Untrack(c);
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

std::vector<std::unique_ptr<SceneObject>>& World::rootList(const SceneObject* o) {
  return o->persistent_ ? persistentRoots_ : sceneRoots_;
}

// Gives the caller ownership of the object. Null means no list held it, as with the root of a
// template, which the template map owns.
std::unique_ptr<SceneObject> World::TakeFromParent(SceneObject* o) {
  if (o->parent_) {
    auto out = o->parent_->DetachChild(o);
    o->parent_ = nullptr;
    o->TouchPose();
    return out;
  }
  for (auto* list : {&sceneRoots_, &persistentRoots_}) {
    auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == o; });
    if (it != list->end()) {
      auto out = std::move(*it);
      list->erase(it);
      return out;
    }
  }
  return nullptr;
}

void World::DontDestroyOnLoad(SceneObject* object) {
  if (!object) return;
  // Persistence belongs to whole trees: keeping a child keeps its root and everything below it.
  // Only the root carries the flag.
  SceneObject* top = object->root();
  if (top->persistent_) return;
  auto it = std::find_if(sceneRoots_.begin(), sceneRoots_.end(), [&](const auto& p) { return p.get() == top; });
  if (it == sceneRoots_.end()) return;
  auto owned = std::move(*it);
  sceneRoots_.erase(it);
  top->persistent_ = true;
  persistentRoots_.push_back(std::move(owned));
}

std::vector<SceneObject*> World::roots() const {
  std::vector<SceneObject*> out;
  for (const auto& r : sceneRoots_) out.push_back(r.get());
  // Persistent roots come after the scene's own, so a lookup by name or tag tries the current
  // scene first.
  for (const auto& r : persistentRoots_) out.push_back(r.get());
  return out;
}

namespace {
// Splits off the first name for the root and leaves the rest to SceneObject::Find: "Canvas/Panel"
// looks for "Panel" below each root named "Canvas". A root where that fails, or gives a hidden
// object when active ones are wanted, does not end the search.
SceneObject* FindFromRoots(const std::vector<SceneObject*>& roots, std::string_view path, bool activeOnly) {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (SceneObject* r : roots) {
    if (r->name() != first || r->destroyPending()) continue;
    SceneObject* o = rest.empty() ? r : r->Find(rest);
    if (o && (!activeOnly || o->activeInHierarchy())) return o;
  }
  return nullptr;
}

void CollectTagged(SceneObject* o, std::string_view tag, std::vector<SceneObject*>& out, bool firstOnly) {
  // Cuts off the whole subtree, so nothing under a hidden or dying object is found.
  if (!o->activeInHierarchy() || o->destroyPending()) return;
  if (o->CompareTag(tag)) {
    out.push_back(o);
    if (firstOnly) return;
  }
  for (const auto& child : o->children()) {
    // Stops the siblings too once a deeper call has found the first match.
    if (firstOnly && !out.empty()) return;
    CollectTagged(child.get(), tag, out, firstOnly);
  }
}
}  // namespace

SceneObject* World::Find(std::string_view path) const { return FindFromRoots(roots(), path, true); }
SceneObject* World::FindIncludingHidden(std::string_view path) const { return FindFromRoots(roots(), path, false); }

SceneObject* World::FindWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* r : roots()) {
    CollectTagged(r, tag, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  for (SceneObject* r : roots()) CollectTagged(r, tag, out, false);
  return out;
}

// ---------------------------------------------------------------- templates

SceneObject* World::GetTemplate(std::string_view name) {
  // A template is loaded on first request and the same tree is returned from then on; callers copy
  // it with Instantiate.
  if (auto it = templates_.find(std::string(name)); it != templates_.end()) return it->second.get();
  // A template is named, not found by path: nothing outside the templates folder is read.
  if (!resources::StaysInsideFolder(name)) {
    log::Error("'" + std::string(name) + "' is not a template name: it leaves the templates folder");
    return nullptr;
  }
  std::unique_ptr<SceneObject> tree = LoadTemplateFile(*this, resourceRoot_ / "templates" / (std::string(name) + ".json"));
  // A failed load is not remembered, so the next request tries the file again.
  if (!tree) return nullptr;
  return AddTemplate(std::string(name), std::move(tree));
}

SceneObject* World::AddTemplate(std::string name, std::unique_ptr<SceneObject> tree) {
  SceneObject* raw = tree.get();
  // Adding under a name already in use frees the former tree, and pointers to it become invalid.
  templates_[std::move(name)] = std::move(tree);
  return raw;
}

// ---------------------------------------------------------------- scenes

bool World::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    log::Error("there is no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // Only noted here; EndOfFrame does the load. With several requests in one frame the last one
  // wins.
  pendingScene_ = buildIndex;
  return true;
}

bool World::LoadScene(std::string_view name) {
  for (std::size_t i = 0; i < scenes_.size(); ++i)
    if (scenes_[i].name == name) return LoadScene(static_cast<int>(i));
  log::Error("there is no scene named '" + std::string(name) + "'");
  return false;
}

bool World::LoadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(scenes_.size())) {
    log::Error("there is no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  // Loads inside this call, so the current scene's objects are freed before it returns; the caller
  // must not hold on to them.
  DoLoadScene(buildIndex);
  return true;
}

const std::string& World::activeSceneName() const {
  // Static because the function returns a reference, which must outlive the call even when no
  // scene is active.
  static const std::string none;
  return activeScene_ >= 0 && activeScene_ < static_cast<int>(scenes_.size()) ? scenes_[activeScene_].name : none;
}

void World::DoLoadScene(int index) {
  // Everything that is not persistent goes, with its hooks.
  for (auto& r : sceneRoots_)
    if (!r->destroyPending_) Destroy(r.get());
  // Done before activeScene_ changes, so OnDestroy hooks still see the old scene as the active
  // one.
  FlushDestroys();

  activeScene_ = index;
  const SceneInfo& scene = scenes_[static_cast<std::size_t>(index)];
  // A builder registered under the scene's name takes precedence over its file. A scene with
  // neither starts empty.
  if (auto it = builders_.find(scene.name); it != builders_.end()) {
    it->second(*this);
  } else if (!scene.file.empty()) {
    LoadSceneFile(*this, scene.file.is_absolute() ? scene.file : resourceRoot_ / scene.file);
  }
  ForEachService([&](WorldService& s) { s.OnSceneLoaded(); });
}

// ---------------------------------------------------------------- services

void World::ForEachService(const std::function<void(WorldService&)>& call) {
  // By index: a service may create another one (EnsureService) while it runs, which grows the
  // list; the new one joins this very pass.
  for (std::size_t i = 0; i < serviceOrder_.size(); ++i) call(*serviceOrder_[i]);
}

// ---------------------------------------------------------------- the application

void World::Broadcast(const std::function<void(Component&)>& call) {
  // Components that appear during the broadcast are not called.
  const std::size_t n = tracked_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = tracked_[i];
    // Only the object's activity counts, so disabled components and those that have not started
    // yet are called too.
    if (c && c->awoken_ && !c->destroyPending_ && c->owner_->activeInHierarchy()) call(*c);
  }
}

void World::SetPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
  ForEachService([&](WorldService& s) { s.AfterApplicationPause(paused); });
}

void World::SetFocus(bool focused) {
  if (focused_ == focused) return;
  focused_ = focused;
  Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
  ForEachService([&](WorldService& s) { s.AfterApplicationFocus(focused); });
}

void World::Quit() {
  if (quitRequested_) return;
  // Components hear of the pause before the quit, unless the application was paused already.
  SetPaused(true);
  Broadcast([](Component& c) { c.OnApplicationQuit(); });
  quitRequested_ = true;
}

void World::OpenURL(const std::string& url) {
  // Recorded even when no opener is set.
  openedUrls_.push_back(url);
  if (urlOpener_) urlOpener_(url);
}

// ---------------------------------------------------------------- routines and delayed calls

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (owner.destroyPending_ || !owner.object() || owner.object()->isTemplate() ||
      !owner.object()->activeInHierarchy()) {
    log::Diag("routine not started: '" + owner.name() + "' is hidden");
    return 0;
  }
  // From here on the world owns the coroutine frame and must destroy it.
  Routine::Handle handle = routine.release();
  handle.promise().scheduler = this;
  const RoutineId id = nextRoutineId_++;
  // Listed before the first resume, so the routine can already be found and stopped from within
  // its own first stretch.
  routines_.push_back({id, ObjectRef<Component>(&owner), &owner, handle, false});
  // Runs at once, up to its first wait.
  running_.push_back(handle);
  handle.resume();
  running_.pop_back();
  // Looked up by id because the list may have grown meanwhile. A routine that never waits is
  // finished here, and the id returned then matches nothing that still runs.
  for (auto& e : routines_)
    if (e.id == id && (handle.done() || e.stopRequested)) DestroyRoutine(e);
  return id;
}

void World::StopRoutine(RoutineId id) {
  for (auto& e : routines_)
    if (e.id == id) DestroyRoutine(e);
}

void World::StopAllRoutines(const Component& owner) {
  // The raw pointer is only compared, never followed.
  for (auto& e : routines_)
    if (e.ownerRaw == &owner) DestroyRoutine(e);
}

std::size_t World::runningRoutineCount() const {
  return static_cast<std::size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& e) { return e.handle && !e.stopRequested; }));
}

void World::Invoke(Component& owner, std::string_view operation, float delaySeconds) {
  const ComponentType* type = ComponentRegistry::Shared().TypeOf(owner);
  // Checked now so that a wrong name is reported at the call; RunDelayedCalls looks the operation
  // up again when it is due.
  if (!type || !type->FindMethod(operation)) {
    log::Warn("Invoke: '" + owner.name() + "' has no operation named '" + std::string(operation) + "'");
    return;
  }
  // Negative delays count as zero. Due times are in scaled game time, so a positive delay does not
  // run down while the time scale is 0.
  delayedCalls_.push_back({ObjectRef<Component>(&owner), &owner, std::string(operation),
                           clock_.time + std::max(0.0f, delaySeconds), clock_.frameCount, nextCallSequence_++});
}

void World::CancelInvoke(const Component& owner, std::string_view operation) {
  std::erase_if(delayedCalls_, [&](const DelayedCall& c) {
    // An empty operation matches all calls of this owner, which is how the teardown functions use
    // it.
    return c.ownerRaw == &owner && (operation.empty() || c.operation == operation);
  });
}

bool World::IsInvoking(const Component& owner, std::string_view operation) const {
  return std::any_of(delayedCalls_.begin(), delayedCalls_.end(), [&](const DelayedCall& c) {
    // Calls whose owner is gone may still be queued, but they do not count.
    return c.ownerRaw == &owner && c.owner && (operation.empty() || c.operation == operation);
  });
}

}  // namespace platform
