#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/scene/object.h"
#include "platform/scene/routine.h"

namespace platform {

class SceneObject;
class World;
class Collider;

using RoutineId = std::uint64_t;

// A piece of behaviour or data on a scene object. The engine calls the hooks in a fixed order:
//   Awake        once, when the object is first active in the hierarchy (even if the component
//                is disabled);
//   OnEnable     each time the component becomes enabled on an active object;
//   Start        once, before the first frame tick after the first OnEnable;
//   FixedUpdate  every fixed physics step (50 Hz), before the frame tick;
//   Update       every frame, components in creation order;
//   LateUpdate   every frame, after routines and delayed calls;
//   OnDisable    when disabled, hidden or destroyed;
//   OnDestroy    when a destroy takes effect (end of frame), only if Awake ran.
// Components must be default-constructible and copyable through their authored fields when they
// are registered (see ComponentRegistry).
class Component : public EngineObject {
 public:
  Component() = default;
  Component(const Component& other);  // a copy gets a fresh identity and no owner
  Component& operator=(const Component&) = delete;
  ~Component() override;

  SceneObject* object() const { return owner_; }
  World& world() const;
  const std::string& name() const;

  // Another component of the same object (defined with SceneObject).
  template <class T>
  T* GetComponent() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Timed routines: owned by this component, stopped when it is destroyed or its object hidden.
  // Starting one on a hidden object does nothing (and says so in a diagnostic line).
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Delayed calls of this component's operations by name (registered with the component type).
  void Invoke(std::string_view operation, float delaySeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The three frame hooks: a class that does not override one is not called for it again after
  // the first time (the world skips it), so a scene of mostly still objects costs little a frame.
  virtual void FixedUpdate() { noTicks_ |= kNoFixedUpdate; }
  virtual void Update() { noTicks_ |= kNoUpdate; }
  virtual void LateUpdate() { noTicks_ |= kNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnParticleCollision(SceneObject* /*emitter*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool destroyPending() const { return destroyPending_; }

 private:
  friend class SceneObject;
  friend class World;

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyPending_ = false;
  std::size_t trackSlot_ = SIZE_MAX;
  // Which frame hooks the class leaves to this base (set when the base's own hook runs).
  static constexpr std::uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
  std::uint8_t noTicks_ = 0;
  // Where the component stands in the world's list of each frame hook (SIZE_MAX: not listed).
  std::size_t tickSlot_[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX};
  // How many classes the world knew to leave each hook to this base when it last looked at this
  // component while it could not run (World::RunHook).
  std::uint16_t hooklessSeen_[3] = {0, 0, 0};
};

}  // namespace platform
