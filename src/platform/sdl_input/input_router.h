#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ui_renderer.h"
#include "platform/scene/object.h"

union SDL_Event;
struct _SDL_GameController;

namespace platform {
class World;
class Button;
class Toggle;
class Slider;
class Joystick;
class TouchPad;
class InputActions;
}  // namespace platform

namespace platform::render {

// Turns SDL's events into what the game reads: widget presses (Button::Press, Toggle::Press,
// Slider::Drag), the named actions (InputActions), the body's movement and look (PlayerInput) and
// the on-screen joystick and look pad. Every finger is tracked on its own (SDL makes mouse events
// of the first finger only), so a thumb on the joystick and another finger on a button work at once.
//
//   keyboard   W A S D / arrows move, E "Action", Space (held) "Use", Tab "ToolPanel", B "Store",
//              Esc "Pause"
//   mouse      a click on the scene captures the mouse for mouse-look; then the left button is
//              "Action" and the right button (held) "Use"; Esc, Tab and B give the cursor back
//   touch      left half: movement joystick; right half: look pad (the other way round when the
//              joystick is mirrored for the left hand); widgets as tapped
//   controller left stick moves, right stick looks, A "Action", right trigger or right shoulder
//              (held) "Use", Y "ToolPanel", X "Store", Start "Pause"; plugged in at any time
class InputRouter {
 public:
  explicit InputRouter(World& world);
  ~InputRouter();
  InputRouter(const InputRouter&) = delete;
  InputRouter& operator=(const InputRouter&) = delete;

  // The screen in pixels (the drawable) and the window in SDL's window units.
  void SetScreen(glm::vec2 drawablePixels, glm::vec2 windowUnits);
  void Handle(const SDL_Event& event);
  // Before each World::Step: the movement and look of this frame.
  void BeforeFrame(float seconds);
  // Focus lost: nothing stays held (keys, fingers, actions, the captured mouse).
  void ReleaseEverything();

  bool mouseCaptured() const { return captured_; }
  void SetMouseCapture(bool on);
  UiOverlay overlay() const;

  // Look units per pixel of mouse movement: about a tenth of a degree per pixel at the medium
  // sensitivity, as a desktop player expects (a look pad counts a finger's pixels one to one).
  float mouseLookScale = 0.6f;
  float stickLookSpeed = 700.0f;  // look units per second at full deflection
  float stickDeadZone = 0.18f;

 private:
  enum class Kind { None, Blocked, ButtonClick, ButtonHold, ToggleClick, SliderDrag, Stick, Pad, DirectLook };
  struct Pointer {
    Kind kind = Kind::None;
    ObjectRef<SceneObject> widget;
    ObjectRef<Button> button;
    ObjectRef<Toggle> toggle;
    ObjectRef<Slider> slider;
    std::string action;  // for ButtonHold
    glm::vec2 start{0.0f};
    glm::vec2 last{0.0f};
  };
  void Down(std::int64_t id, glm::vec2 p, bool finger);
  void Move(std::int64_t id, glm::vec2 p);
  void Up(std::int64_t id, glm::vec2 p);
  void DragSlider(Slider& slider, glm::vec2 p);
  // The event families of Handle. `actions` is the world's, fetched once per event.
  void Key(int scancode, bool down);
  void MouseMotion(const SDL_Event& e);
  void MouseButton(const SDL_Event& e, InputActions& actions);
  void Finger(const SDL_Event& e);
  void ControllerAdded(const SDL_Event& e);
  void ControllerRemoved(const SDL_Event& e, InputActions& actions);
  void ControllerButton(int button, bool down);
  void ControllerAxis(const SDL_Event& e, InputActions& actions);
  Joystick* FindJoystick() const;
  // The pad's place on this screen: its side and the scale of the canvas it is laid out on.
  void PlaceJoystick(Joystick& stick) const;
  TouchPad* FindPad() const;
  glm::vec2 YUp(glm::vec2 p) const { return {p.x, screen_.y - p.y}; }

  World& world_;
  glm::vec2 screen_{1280.0f, 720.0f};
  glm::vec2 windowToScreen_{1.0f};
  std::unordered_map<std::int64_t, Pointer> pointers_;
  std::unordered_set<int> keys_;
  glm::vec2 mouse_{-1.0f};
  glm::vec2 pendingLook_{0.0f};
  bool captured_ = false;
  bool touchMode_ = false;
  bool triggerUse_ = false;
  std::vector<_SDL_GameController*> controllers_;
};

}  // namespace platform::render
