#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class ComponentRegistry;

// One authored state. `motion` names the procedural motion the renderer plays for it ("idle",
// "walk", "sit", "swing", ...; empty: none); `length` is the seconds of one cycle.
// In a scene file a state is either its name ("Walk") or an object
// {"name": "Walk", "motion": "walk", "length": 1.2, "loop": true}.
struct AnimatorState {
  std::string name;
  std::string motion;
  float length = 1.0f;
  bool loop = true;

  static void Describe(FieldTable<AnimatorState>& t) {
    t.Field("name", &AnimatorState::name)
        .Field("motion", &AnimatorState::motion)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop);
  }
};

// An authored boolean parameter and the value it starts with (and returns to on Rebind).
// In a scene file: "moving" (starts false) or {"name": "moving", "value": true}.
struct AnimatorBool {
  std::string name;
  bool value = false;

  static void Describe(FieldTable<AnimatorBool>& t) { t.Field("name", &AnimatorBool::name).Field("value", &AnimatorBool::value); }
};

template <>
struct FieldCodec<AnimatorState> {
  static bool Read(const Json& j, AnimatorState& out, LoadContext& ctx);
  static Json Write(const AnimatorState& v);
  static void VisitRefs(AnimatorState&, const RefVisitor&) {}
};
template <>
struct FieldCodec<AnimatorBool> {
  static bool Read(const Json& j, AnimatorBool& out, LoadContext& ctx);
  static Json Write(const AnimatorBool& v);
  static void VisitRefs(AnimatorBool&, const RefVisitor&) {}
};

// The animation state machine of an object: named states, one of which plays, and boolean
// parameters. It decides nothing for the game; the renderer reads the current state, its time
// and the parameters and turns them into simple procedural motion.
//
// Disabling the animator freezes it; enabling it again starts over in the default state (the
// parameters keep their values). Rebind returns it to the rest pose: the default state at time
// 0 and every parameter at its authored value.
class Animator : public Component {
 public:
  std::vector<AnimatorState> states;      // authored
  std::string defaultState;               // authored; empty: the first state
  std::vector<AnimatorBool> parameters;   // authored
  bool applyRootMotion = false;
  float speed = 1.0f;

  // Switches to a state by name. An unknown name leaves everything as it was (diagnostic line).
  // Playing the current state again keeps its time; with `normalizedTime` it restarts there
  // (0 = its start, 1 = one full cycle). Returns whether the state exists.
  bool Play(std::string_view state);
  bool Play(std::string_view state, float normalizedTime);
  bool HasState(std::string_view state) const;
  const AnimatorState* FindState(std::string_view state) const;

  // The playing state's name; the default state until something else is played (empty when
  // there are no states).
  const std::string& currentState() const;
  bool IsInState(std::string_view state) const { return currentState() == state; }
  float timeInState() const { return timeInState_; }
  // Time in state over the state's length: 0 at its start, 1 after one cycle (keeps growing for
  // a looping state, stays at 1 for one that does not loop).
  float normalizedTime() const;
  // Counts state changes and restarts, so a renderer or a test can see a Play of the same state.
  std::uint64_t stateSerial() const { return stateSerial_; }

  // Boolean parameters. Unknown names change nothing (diagnostic line) and read false.
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  bool HasParameter(std::string_view name) const;

  // Back to the rest pose.
  void Rebind();
  std::uint64_t rebindCount() const { return rebindCount_; }

  // Advances the state's time (called by the frame tick; public for tools that scrub).
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Enter(const std::string& state, float time);
  std::string Label() const;
  const std::string& DefaultStateName() const;

  std::string current_;
  float timeInState_ = 0.0f;
  std::uint64_t stateSerial_ = 0;
  std::uint64_t rebindCount_ = 0;
  bool restartOnEnable_ = false;
  std::vector<std::pair<std::string, bool>> values_;  // values set since the last Rebind
};

void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace platform
