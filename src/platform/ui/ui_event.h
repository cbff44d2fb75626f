#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace platform {

class SceneObject;

// A call authored in a scene file: an operation (registered by name with its component type) of a
// component on a target object, e.g. {"target": "HUD", "component": "UIController", "method":
// "SettingBtnClick"}. Without "component", the first component of the target that has the
// operation is called. The target is a scene path, so instantiating a template points it at the copy.
struct PersistentCall {
  ObjectRef<SceneObject> target;
  std::string component;
  std::string method;

  // Calls the operation; false (with a warning naming `source`) when the target is gone or has no
  // such operation.
  bool Invoke(const std::string& source) const;

  static void Describe(FieldTable<PersistentCall>& t) {
    t.Field("target", &PersistentCall::target).Field("component", &PersistentCall::component).Field("method", &PersistentCall::method);
  }
};

// The listener list of a widget event (a click, a new slider value). Two kinds of listeners:
//  - authored calls from the scene file, which are copied with the widget (Instantiate);
//  - listeners added by code, which are not copied: a copy starts without them.
// Invoking runs the authored calls first, then the code listeners in the order they were added.
// A listener may add or remove listeners while the event runs; the change applies from the next
// invocation.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent& other) : calls(other.calls) {}
  UiEvent& operator=(const UiEvent& other) {
    calls = other.calls;
    return *this;
  }

  void AddListener(Listener listener) {
    if (listener) listeners_.push_back(std::make_shared<Listener>(std::move(listener)));
  }
  // Removes the listeners added by code; the authored calls stay, as they are scene content.
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }

  // `source` names the widget in warnings about broken authored calls.
  void Invoke(const std::string& source, Args... args) const {
    const auto calls_now = calls;
    const auto listeners_now = listeners_;
    for (const auto& call : calls_now) call.Invoke(source);
    for (const auto& listener : listeners_now) (*listener)(args...);
  }

  std::vector<PersistentCall> calls;  // authored

 private:
  std::vector<std::shared_ptr<Listener>> listeners_;
};

// Scene files author an event as the list of its calls.
template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
  static bool Read(const Json& j, UiEvent<Args...>& out, LoadContext& ctx) {
    return FieldCodec<std::vector<PersistentCall>>::Read(j, out.calls, ctx);
  }
  static Json Write(const UiEvent<Args...>& v) { return FieldCodec<std::vector<PersistentCall>>::Write(v.calls); }
  static void VisitRefs(UiEvent<Args...>& v, const RefVisitor& visit) {
    FieldCodec<std::vector<PersistentCall>>::VisitRefs(v.calls, visit);
  }
};

}  // namespace platform
