/*
 * Turns presses and releases of named actions into held state, one-frame flags and listener calls,
 * and ties scene buttons and events to them. Press and Release update the action's state before
 * running its listeners, so a listener that asks IsHeld sees the new value. Bindings add their
 * listeners to the world's service in OnEnable. LateStep clears the flags but leaves held actions
 * held.
 */
#include "platform/input/input_actions.h"

#include "platform/scene/registry.h"
#include "platform/ui/selectable.h"

namespace platform {

// Adds an unknown name on first use, which can move the whole vector and leave earlier State
// references dangling.
InputActions::State& InputActions::Get(std::string_view action) {
  for (auto& s : states_)
    if (s.name == action) return s;
  State s;
  s.name = std::string(action);
  states_.push_back(std::move(s));
  return states_.back();
}

const InputActions::State* InputActions::Find(std::string_view action) const {
  for (const auto& s : states_)
    if (s.name == action) return &s;
  return nullptr;
}

void InputActions::OnPressed(std::string_view action, Listener listener) {
  if (listener) Get(action).onPressed.push_back(std::move(listener));
}
void InputActions::OnReleased(std::string_view action, Listener listener) {
  if (listener) Get(action).onReleased.push_back(std::move(listener));
}

void InputActions::Press(std::string_view action) {
  State& s = Get(action);
  if (s.held) return;
  s.held = true;
  s.pressed = true;
  const auto listeners = s.onPressed;  // a listener may add listeners
  // A listener may name a new action and so move `states_`; `s` is not used from here on.
  for (const auto& l : listeners) l();
}

void InputActions::Release(std::string_view action) {
  State& s = Get(action);
  if (!s.held) return;
  s.held = false;
  s.released = true;
  const auto listeners = s.onReleased;
  for (const auto& l : listeners) l();
}

// Gathers the names first because release listeners may add actions during the walk. Release
// checks `held` again, so an action a listener has already let go is passed over.
void InputActions::ReleaseAll() {
  std::vector<std::string> held;
  for (const auto& s : states_)
    if (s.held) held.push_back(s.name);
  for (const auto& name : held) Release(name);
}

bool InputActions::IsHeld(std::string_view action) const {
  const State* s = Find(action);
  return s && s->held;
}
bool InputActions::WasPressedThisFrame(std::string_view action) const {
  const State* s = Find(action);
  return s && s->pressed;
}
bool InputActions::WasReleasedThisFrame(std::string_view action) const {
  const State* s = Find(action);
  return s && s->released;
}

void InputActions::LateStep() {
  for (auto& s : states_) s.pressed = s.released = false;
}

// Subscribes once: disabling leaves the listeners in place, and they test isActiveAndEnabled when
// called, so enabling again adds no duplicates. An empty `action` leaves `subscribed_` false, so a
// later enable can still subscribe.
void InputActionBinding::OnEnable() {
  if (subscribed_ || action.empty()) return;
  subscribed_ = true;
  // The service outlives the scene; the weak reference keeps a destroyed binding silent.
  ObjectRef<InputActionBinding> self(this);
  auto& service = InputActions::Of(world());
  service.OnPressed(action, [self] {
    InputActionBinding* b = self.get();
    if (!b || !b->isActiveAndEnabled()) return;
    const std::string source = b->object()->path();
    if (Button* button = b->button.get(); button && !b->hold) button->Press();
    b->onPressed.Invoke(source);
  });
  service.OnReleased(action, [self] {
    InputActionBinding* b = self.get();
    if (!b || !b->isActiveAndEnabled()) return;
    b->onReleased.Invoke(b->object()->path());
  });
}

// Matches the button by address; the first binding found wins.
InputActionBinding* HoldBindingFor(const World& world, const Button& button) {
  for (InputActionBinding* b : world.FindObjectsOfType<InputActionBinding>())
    if (b->hold && b->button.get() == &button) return b;
  return nullptr;
}

void RegisterInputActionComponents(ComponentRegistry& registry) {
  registry.Register<InputActionBinding>("InputActionBinding")
      .Field("action", &InputActionBinding::action)
      .Field("button", &InputActionBinding::button)
      .Field("hold", &InputActionBinding::hold)
      .Field("onPressed", &InputActionBinding::onPressed)
      .Field("onReleased", &InputActionBinding::onReleased);
}

}  // namespace platform
