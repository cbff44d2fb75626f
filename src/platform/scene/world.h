#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene_object.h"

namespace platform {

// The engine clock. Tests and the headless runner drive it with a fixed step.
struct Clock {
  float deltaTime = 0.0f;          // scaled, this frame
  float unscaledDeltaTime = 0.0f;  // this frame
  double time = 0.0;               // scaled game time since start
  double unscaledTime = 0.0;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;    // the physics step, 50 Hz
  float maximumDeltaTime = 1.0f / 3.0f;  // a long stall is not simulated as one huge step
  std::uint64_t frameCount = 0;
};

// An engine service that joins the frame loop (physics, navigation, audio, ...). Services live as
// long as the world and are reached with World::GetService / EnsureService.
class WorldService {
 public:
  virtual ~WorldService() = default;
  virtual void FixedStep(float /*step*/) {}   // after the components' FixedUpdate
  virtual void BeforeUpdate() {}              // after the fixed steps, before the frame tick
  virtual void LateStep() {}                  // after LateUpdate
  virtual void OnSceneLoaded() {}             // after a scene file has been loaded
  // After the components have heard of a pause or a change of focus (services that must finish
  // work before the app goes to the background, such as the game's saves, wait here).
  virtual void AfterApplicationPause(bool /*paused*/) {}
  virtual void AfterApplicationFocus(bool /*focused*/) {}
};

struct SceneInfo {
  std::string name;
  std::filesystem::path file;  // a scene file; empty for a scene built by code
};

// Owns the scene objects and runs the main loop. One frame (Step):
//   clock → pending Starts → fixed steps (FixedUpdate, services) → Update (creation order)
//   → routines, then delayed calls → LateUpdate, services' LateStep → end-of-frame destroys
//   → a requested scene load.
class World : public RoutineScheduler {
 public:
  World();
  ~World() override;
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- The frame loop ---
  void Step(float frameSeconds);
  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  float deltaTime() const { return clock_.deltaTime; }
  double time() const { return clock_.time; }
  void SetTimeScale(float scale) { clock_.timeScale = scale < 0.0f ? 0.0f : scale; }

  // --- Objects ---
  // A new, empty, active object at the top of the scene or under a parent.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // A tree outside the scene; nothing runs for it until Adopt places it in the scene.
  std::unique_ptr<SceneObject> CreateDetached(std::string name);
  SceneObject* Adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
  // Places several top-level trees at once: all of them are in the scene before the first hook
  // runs, as when a scene file loads.
  std::vector<SceneObject*> AdoptAll(std::vector<std::unique_ptr<SceneObject>> trees);
  // Copies a tree (a template or a live object) with its registered components and their
  // authored fields; references inside the copied tree point at the copies. The copy keeps the
  // original's local pose under the new parent.
  SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const SceneObject* original, const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr);
  // Takes effect at the end of the frame (or after a delay in game time).
  void Destroy(SceneObject* object, float delaySeconds = 0.0f);
  void Destroy(Component* component);
  // Moves a top-level object (or the top of the given object's tree) out of the scene, so that it
  // survives scene loads.
  void DontDestroyOnLoad(SceneObject* object);

  // Active objects only, like a player would find them; path "A/B/C" from a top-level object.
  SceneObject* Find(std::string_view path) const;
  // Any object, hidden ones included.
  SceneObject* FindIncludingHidden(std::string_view path) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
  // In creation order. The components of each type asked for are remembered until a component is
  // added or removed, so asking every frame costs a walk over that type's components only.
  template <class T>
  T* FindObjectOfType(bool includeHidden = false) const {
    for (const auto& [c, t] : ComponentsOfType<T>())
      if (!c->destroyPending_ && (includeHidden || c->isActiveAndEnabled())) return static_cast<T*>(t);
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeHidden = false) const {
    std::vector<T*> out;
    for (const auto& [c, t] : ComponentsOfType<T>())
      if (!c->destroyPending_ && (includeHidden || c->isActiveAndEnabled())) out.push_back(static_cast<T*>(t));
    return out;
  }
  std::vector<SceneObject*> roots() const;  // scene roots, then the persistent ones

  // --- Templates ---
  // A template by name: registered by code, or loaded once from <resources>/templates/<name>.json.
  SceneObject* GetTemplate(std::string_view name);
  SceneObject* AddTemplate(std::string name, std::unique_ptr<SceneObject> tree);
  void SetResourceRoot(std::filesystem::path root) { resourceRoot_ = std::move(root); }
  const std::filesystem::path& resourceRoot() const { return resourceRoot_; }

  // --- Scenes ---
  void SetSceneList(std::vector<SceneInfo> scenes) { scenes_ = std::move(scenes); }
  const std::vector<SceneInfo>& sceneList() const { return scenes_; }
  // The load happens at the end of the frame: everything but the persistent objects is destroyed,
  // then the scene file is loaded. False when there is no such scene.
  bool LoadScene(int buildIndex);
  bool LoadScene(std::string_view name);
  // Loads at once (start-up and tests).
  bool LoadSceneNow(int buildIndex);
  int activeSceneIndex() const { return activeScene_; }
  const std::string& activeSceneName() const;
  // Called when a scene has no file (tests build scenes in code).
  using SceneBuilder = std::function<void(World&)>;
  void SetSceneBuilder(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

  // --- The application ---
  void SetPaused(bool paused);
  void SetFocus(bool focused);
  // Raises the pause first, as a phone does before it closes an app, then asks the loop to end.
  void Quit();
  bool quitRequested() const { return quitRequested_; }
  bool paused() const { return paused_; }
  // Opens an address in the system browser; headless (no opener set) it is only recorded.
  using UrlOpener = std::function<void(const std::string&)>;
  void SetUrlOpener(UrlOpener opener) { urlOpener_ = std::move(opener); }
  void OpenURL(const std::string& url);
  const std::vector<std::string>& openedUrls() const { return openedUrls_; }

  // --- Services ---
  template <class T>
  T* GetService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T, class... Args>
  T& EnsureService(Args&&... args) {
    if (T* s = GetService<T>()) return *s;
    auto service = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *service;
    serviceOrder_.push_back(service.get());
    services_.emplace(std::type_index(typeid(T)), std::move(service));
    return ref;
  }

  // --- Routines and delayed calls (used through Component) ---
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines(const Component& owner);
  std::size_t runningRoutineCount() const;
  void Invoke(Component& owner, std::string_view operation, float delaySeconds);
  void CancelInvoke(const Component& owner, std::string_view operation);  // empty: all
  bool IsInvoking(const Component& owner, std::string_view operation) const;

  std::uint64_t routineFrame() const override { return clock_.frameCount; }
  double routineGameTime() const override { return clock_.time; }
  double routineRealTime() const override { return clock_.unscaledTime; }

  // Number of live components in the running scene (not templates).
  std::size_t componentCount() const { return trackedCount_; }

 private:
  friend class SceneObject;
  friend class Component;

  struct RoutineEntry {
    RoutineId id;
    ObjectRef<Component> owner;
    const Component* ownerRaw;
    Routine::Handle handle;
    bool stopRequested;
  };
  struct DelayedCall {
    ObjectRef<Component> owner;
    const Component* ownerRaw;
    std::string operation;
    double due;
    std::uint64_t frame;
    std::uint64_t sequence;
  };
  struct DelayedDestroy {
    ObjectRef<SceneObject> object;
    double due;
  };

  void Track(Component* c);
  void Untrack(Component* c);
  void OnComponentAttached(Component* c);
  void PropagateActive(SceneObject* o, bool parentActive);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void MarkLive(SceneObject* o);
  void Teardown(SceneObject* o);
  void TeardownComponent(Component* c);
  void RunPendingStarts();
  void RunRoutines();
  void RunDelayedCalls();
  void EndOfFrame();
  void FlushDestroys();
  void DoLoadScene(int index);
  void DestroyRoutine(RoutineEntry& e);
  std::vector<std::unique_ptr<SceneObject>>& rootList(const SceneObject* o);
  std::unique_ptr<SceneObject> TakeFromParent(SceneObject* o);
  void Broadcast(const std::function<void(Component&)>& call);

  Clock clock_;
  double fixedAccumulator_ = 0.0;
  std::vector<std::unique_ptr<SceneObject>> sceneRoots_;
  std::vector<std::unique_ptr<SceneObject>> persistentRoots_;
  std::unordered_map<std::string, std::unique_ptr<SceneObject>> templates_;
  std::filesystem::path resourceRoot_;

  std::vector<Component*> tracked_;  // creation order; null where destroyed until compaction
  std::size_t trackedCount_ = 0;
  // Per frame hook (FixedUpdate, Update, LateUpdate): the tracked components that may still want
  // it, in creation order; null where one left or turned out not to want it, until compaction.
  std::vector<Component*> tickers_[3];
  bool tickerHoles_ = false;
  // Per frame hook, the classes seen to leave it to the base: their other components leave the
  // list too, even those that have not run yet (the hidden panels, the inactive templates' parts).
  std::vector<const std::type_info*> hooklessTypes_[3];
  bool KnownHookless(int hook, const Component& c) const;
  void RunHook(int hook);
  void DropTicker(Component* c, int hook);
  // Bumped whenever a component joins or leaves tracked_.
  std::uint64_t trackGeneration_ = 0;
  // Per type: the tracked components that are one (with the pointer cast to it), as of a generation.
  struct TypeList {
    std::uint64_t generation = UINT64_MAX;
    std::vector<std::pair<Component*, void*>> components;
  };
  mutable std::unordered_map<std::type_index, TypeList> typeLists_;
  template <class T>
  const std::vector<std::pair<Component*, void*>>& ComponentsOfType() const {
    TypeList& list = typeLists_[std::type_index(typeid(T))];
    if (list.generation != trackGeneration_) {
      list.components.clear();
      for (Component* c : tracked_)
        if (c)
          if (auto* t = dynamic_cast<T*>(c)) list.components.emplace_back(c, static_cast<void*>(t));
      list.generation = trackGeneration_;
    }
    return list.components;
  }
  bool trackedHoles_ = false;
  std::vector<ObjectRef<Component>> pendingStarts_;
  std::vector<ObjectRef<SceneObject>> destroyQueue_;
  std::vector<ObjectRef<Component>> componentDestroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::vector<RoutineEntry> routines_;
  std::vector<Routine::Handle> running_;  // routines resumed and not yet suspended again
  RoutineId nextRoutineId_ = 1;
  std::vector<DelayedCall> delayedCalls_;
  std::uint64_t nextCallSequence_ = 0;

  std::vector<SceneInfo> scenes_;
  std::unordered_map<std::string, SceneBuilder> builders_;
  int activeScene_ = -1;
  int pendingScene_ = -1;

  bool paused_ = false;
  bool focused_ = true;
  bool quitRequested_ = false;
  UrlOpener urlOpener_;
  std::vector<std::string> openedUrls_;

  std::unordered_map<std::type_index, std::unique_ptr<WorldService>> services_;
  std::vector<WorldService*> serviceOrder_;
  void ForEachService(const std::function<void(WorldService&)>& call);
};

// Free-function spellings used by game code.
inline void Destroy(SceneObject* object, float delaySeconds = 0.0f) {
  if (object) object->world().Destroy(object, delaySeconds);
}
inline void Destroy(Component* component) {
  if (component && component->object()) component->world().Destroy(component);
}

// The single-instance rule: the first live copy publishes itself in `slot`; a later copy destroys
// its own scene object and returns false.
template <class T>
bool ClaimSingleInstance(T* self, ObjectRef<T>& slot) {
  if (slot && slot.get() != self) {
    Destroy(self->object());
    return false;
  }
  slot = self;
  return true;
}

}  // namespace platform
