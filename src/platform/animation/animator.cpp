/*
 * Keeps track of which named state an animator is in, for how long, and what its boolean
 * parameters read. Play, Rebind and re-enabling go through Enter, which sets state, time and
 * serial together, while Update only adds time. Names are looked up in the authored lists on each
 * call, and values set at run time lie in a separate list over the authored ones, which stay
 * unchanged.
 */
#include "platform/animation/animator.h"

#include <cmath>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

bool FieldCodec<AnimatorState>::Read(const Json& j, AnimatorState& out, LoadContext& ctx) {
  if (j.is_string()) {
    // Starts from a fresh state, so no motion, length or loop flag left in out survives the short
    // form.
    out = AnimatorState{};
    out.name = j.get<std::string>();
    return true;
  }
  if (!ReadRecord(j, out, ctx)) return false;
  if (out.name.empty()) {
    ctx.Fail("a state needs a name");
    return false;
  }
  return true;
}

Json FieldCodec<AnimatorState>::Write(const AnimatorState& v) {
  Json o = Json::object();
  for (const auto& e : RecordFields<AnimatorState>().entries) o[e.name] = e.write(v);
  return o;
}

bool FieldCodec<AnimatorBool>::Read(const Json& j, AnimatorBool& out, LoadContext& ctx) {
  if (j.is_string()) {
    out = AnimatorBool{j.get<std::string>(), false};
    return true;
  }
  if (!ReadRecord(j, out, ctx)) return false;
  if (out.name.empty()) {
    ctx.Fail("a parameter needs a name");
    return false;
  }
  return true;
}

Json FieldCodec<AnimatorBool>::Write(const AnimatorBool& v) { return Json{{"name", v.name}, {"value", v.value}}; }

std::string Animator::Label() const { return object() ? object()->path() : std::string("<no object>"); }

// The first match wins if names repeat. The pointer leads into states, so changing that vector can
// invalidate it.
const AnimatorState* Animator::FindState(std::string_view state) const {
  for (const auto& s : states)
    if (s.name == state) return &s;
  return nullptr;
}

bool Animator::HasState(std::string_view state) const { return FindState(state) != nullptr; }

const std::string& Animator::DefaultStateName() const {
  static const std::string none;
  if (!defaultState.empty() && HasState(defaultState)) return defaultState;
  return states.empty() ? none : states.front().name;
}

// Falls back to the default both before anything was entered and when the entered state is no
// longer in the list.
const std::string& Animator::currentState() const {
  if (!current_.empty() && HasState(current_)) return current_;
  return DefaultStateName();
}

void Animator::Enter(const std::string& state, float time) {
  current_ = state;
  timeInState_ = time;
  ++stateSerial_;
}

bool Animator::Play(std::string_view state) {
  const AnimatorState* s = FindState(state);
  if (!s) {
    log::Diag("animator '" + Label() + "': no state named '" + std::string(state) + "'");
    return false;
  }
  // Compares with the resolved state, so playing the default before anything was entered changes
  // neither time nor serial.
  if (currentState() != s->name) Enter(s->name, 0.0f);
  return true;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
  const AnimatorState* s = FindState(state);
  if (!s) {
    log::Diag("animator '" + Label() + "': no state named '" + std::string(state) + "'");
    return false;
  }
  // With length 1.2, a normalizedTime of 0.5 starts at 0.6 seconds; negative, infinite or NaN
  // input starts at 0.
  const float t = std::isfinite(normalizedTime) && normalizedTime > 0.0f ? normalizedTime * s->length : 0.0f;
  Enter(s->name, t);
  return true;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = FindState(currentState());
  // Written as a negation so that a NaN length also returns 0 instead of reaching the division.
  if (!s || !(s->length > 0.0f)) return 0.0f;
  const float t = timeInState_ / s->length;
  // At 5 seconds into a state of length 2, this gives 2.5 when looping and 1 otherwise.
  return s->loop ? t : std::min(t, 1.0f);
}

bool Animator::HasParameter(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return true;
  return false;
}

void Animator::SetBool(std::string_view name, bool value) {
  if (!HasParameter(name)) {
    log::Diag("animator '" + Label() + "': no parameter named '" + std::string(name) + "'");
    return;
  }
  for (auto& [n, v] : values_)
    if (n == name) {
      v = value;
      return;
    }
  values_.emplace_back(std::string(name), value);
}

bool Animator::GetBool(std::string_view name) const {
  // A value from SetBool hides the authored one until Rebind clears the list.
  for (const auto& [n, v] : values_)
    if (n == name) return v;
  for (const auto& p : parameters)
    if (p.name == name) return p.value;
  log::Diag("animator '" + Label() + "': no parameter named '" + std::string(name) + "'");
  return false;
}

void Animator::Rebind() {
  values_.clear();
  Enter(DefaultStateName(), 0.0f);
  ++rebindCount_;
}

void Animator::Advance(float seconds) {
  // Time never runs backwards: a negative step, as from a negative speed, is ignored.
  if (std::isfinite(seconds) && seconds > 0.0f) timeInState_ += seconds;
}

void Animator::OnEnable() {
  // The flag is set only by OnDisable, so a state played before the first enable is kept.
  if (restartOnEnable_) {
    restartOnEnable_ = false;
    Enter(DefaultStateName(), 0.0f);
  }
}

void Animator::OnDisable() { restartOnEnable_ = true; }

void Animator::Update() { Advance(world().deltaTime() * speed); }

void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator")
      .Field("states", &Animator::states)
      .Field("defaultState", &Animator::defaultState)
      .Field("parameters", &Animator::parameters)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("speed", &Animator::speed);
}

}  // namespace platform
