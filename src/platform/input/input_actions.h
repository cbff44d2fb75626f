#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/world.h"
#include "platform/ui/ui_event.h"

namespace platform {

class Button;
class ComponentRegistry;

// The named controls of the desktop: whatever device raises them (a key, a mouse button, a game
// controller button, a finger on a bound widget), the game sees one action. Names the desktop
// raises (see the README's controls): "Action" (E), "Use" (held: Space, right mouse button),
// "ToolPanel" (Tab), "Store" (B), "Pause" (Esc). "Settings" is bound to no key of its own: the
// pause menu leads to the settings.
namespace actions {
inline constexpr std::string_view kAction = "Action";
inline constexpr std::string_view kUse = "Use";
inline constexpr std::string_view kToolPanel = "ToolPanel";
inline constexpr std::string_view kStore = "Store";
inline constexpr std::string_view kSettings = "Settings";
inline constexpr std::string_view kPause = "Pause";
}  // namespace actions

// The world's actions, reached with InputActions::Of(world). Press and Release are called by the
// desktop app before a frame (tests call them directly); listeners run at once, as a widget's
// click listeners do. Held state lasts until released; "pressed/released this frame" is cleared
// after each frame.
class InputActions : public WorldService {
 public:
  explicit InputActions(World&) {}
  static InputActions& Of(World& world) { return world.EnsureService<InputActions>(world); }

  using Listener = std::function<void()>;
  void OnPressed(std::string_view action, Listener listener);
  void OnReleased(std::string_view action, Listener listener);

  // A press of an action already held (key repeat, a second device) changes nothing.
  void Press(std::string_view action);
  void Release(std::string_view action);
  // Releases every held action (focus lost: no key stays stuck down).
  void ReleaseAll();

  bool IsHeld(std::string_view action) const;
  bool WasPressedThisFrame(std::string_view action) const;
  bool WasReleasedThisFrame(std::string_view action) const;

  void LateStep() override;

 private:
  struct State {
    std::string name;
    bool held = false;
    bool pressed = false;
    bool released = false;
    std::vector<Listener> onPressed;
    std::vector<Listener> onReleased;
  };
  State& Get(std::string_view action);
  const State* Find(std::string_view action) const;
  std::vector<State> states_;  // few actions: a list keeps the order they were named in
};

// Binds an action to the scene from a scene file. When the action is pressed, `button` is
// pressed (as a tap would: only when it is shown and interactable) and the onPressed calls run;
// on release the onReleased calls run. With `hold`, a finger or the mouse held on `button` raises
// the action for as long as it is held, instead of clicking the button (the use control).
class InputActionBinding : public Component {
 public:
  std::string action;            // authored
  ObjectRef<Button> button;      // authored, optional
  bool hold = false;             // authored
  UiEvent<> onPressed;           // authored
  UiEvent<> onReleased;          // authored

  InputActionBinding() = default;
  // A copy subscribes on its own.
  InputActionBinding(const InputActionBinding& other)
      : Component(other), action(other.action), button(other.button), hold(other.hold), onPressed(other.onPressed),
        onReleased(other.onReleased) {}

  void OnEnable() override;

 private:
  bool subscribed_ = false;
};

// The binding with `hold` set for a button, or none.
InputActionBinding* HoldBindingFor(const World& world, const Button& button);

void RegisterInputActionComponents(ComponentRegistry& registry);

}  // namespace platform
