/*
 * Routes SDL events by family from Handle to small handlers, which update the held state (keys,
 * pointers, trigger, mouse capture) and press or release named actions at once. Uncaptured
 * left-button presses on the interface and fingers become pointers: Down hit-tests the point and
 * fixes the pointer's kind, and Move and Up then follow that kind. Look motion gathers in
 * pendingLook_ until BeforeFrame hands it, with the movement, to PlayerInput, so BeforeFrame
 * belongs after the frame's events. Points are drawable pixels with y down, which makes SetScreen
 * a precondition for correct hits, and YUp flips them for the joystick and pad.
 */
#include "platform/sdl_input/input_router.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/input/input_state.h"
#include "platform/input/touch_controls.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"

namespace platform::render {

namespace {

// Pointer id of the mouse. Finger clears the sign bit of its ids, so no finger can share this key
// in pointers_.
constexpr std::int64_t kMouse = -1;

// The selectable widget under a screen point: the topmost picture that takes clicks and the
// nearest button, toggle or slider on it or above it; a slider or toggle with no picture is hit
// by its rectangle. `blocked` tells that a picture took the point even if nothing is there to use.
struct Hit {
  bool blocked = false;
  // The object that carries the component, which may be an ancestor of the picture that was hit.
  SceneObject* widget = nullptr;
  Button* button = nullptr;
  Toggle* toggle = nullptr;
  Slider* slider = nullptr;
};

// Climbs from the topmost picture towards its canvas. The rectangle tests further down run only
// where no picture took the point, so a picture hides a pictureless slider or toggle behind it.
Hit HitTest(const World& world, glm::vec2 p, glm::vec2 screen) {
  Hit hit;
  if (Graphic* g = GraphicAt(world, p, screen)) {
    hit.blocked = true;
    for (SceneObject* o = g->object(); o; o = o->parent()) {
      hit.button = o->GetComponent<Button>();
      hit.toggle = o->GetComponent<Toggle>();
      hit.slider = o->GetComponent<Slider>();
      if (hit.button || hit.toggle || hit.slider) {
        hit.widget = o;
        return hit;
      }
      // The canvas object itself has been tested by now; nothing above it can claim the hit.
      if (o->GetComponent<Canvas>()) break;
    }
    return hit;
  }
  // Sliders come before toggles, so a slider wins where two such rectangles overlap. Both report
  // `blocked`, which keeps a click on them from capturing the mouse.
  for (Slider* s : world.FindObjectsOfType<Slider>())
    if (auto r = ScreenRect(*s->object(), screen); r && r->Contains(p)) {
      hit = {true, s->object(), nullptr, nullptr, s};
      return hit;
    }
  for (Toggle* t : world.FindObjectsOfType<Toggle>())
    if (auto r = ScreenRect(*t->object(), screen); r && r->Contains(p)) {
      hit = {true, t->object(), nullptr, t, nullptr};
      return hit;
    }
  return hit;
}

// Maps a raw axis to -1..1 with the dead zone cut out. The rest is stretched so that output starts
// at 0 at the zone's edge instead of jumping: with a zone of 0.18, a reading of 0.5 gives (0.5 -
// 0.18) / 0.82, about 0.39, and 1 stays 1. `deadZone` must be below 1.
float Stick(Sint16 raw, float deadZone) {
  // The lowest Sint16, -32768, divides to slightly less than -1, hence the clamp.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  if (std::abs(v) < deadZone) return 0.0f;
  return (v - std::copysign(deadZone, v)) / (1.0f - deadZone);
}

}  // namespace

InputRouter::InputRouter(World& world) : world_(world) {
  // A failure costs only the controllers; keyboard, mouse and touch go on working.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    log::Warn(std::string("input: no game controller support: ") + SDL_GetError());
  // Already plugged-in controllers arrive as "added" events too.
}

// Giving up the capture reaches into the world's actions, so the world must outlive the router.
// Controllers are closed before their subsystem is shut down.
InputRouter::~InputRouter() {
  SetMouseCapture(false);
  for (auto* c : controllers_) SDL_GameControllerClose(c);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// On a 1280x720 window with a 2560x1440 drawable the factor is 2, so a mouse at (100, 50) lands on
// pixel (200, 100). The lower bound of 1 prevents a division by zero for an empty window.
void InputRouter::SetScreen(glm::vec2 drawablePixels, glm::vec2 windowUnits) {
  screen_ = glm::max(drawablePixels, glm::vec2(1.0f));
  windowToScreen_ = screen_ / glm::max(windowUnits, glm::vec2(1.0f));
}

void InputRouter::SetMouseCapture(bool on) {
  if (on == captured_) return;
  captured_ = on;
  // Some drivers (offscreen) have no relative mode; motion deltas still arrive.
  SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE);
  // Once the capture is gone, MouseButton takes its uncaptured path, where a left-button release
  // no longer lifts "Action". What the captured buttons held is therefore released here.
  if (!on) {
    InputActions& actions = InputActions::Of(world_);
    if (pointers_.count(kMouse) == 0) {
      actions.Release(actions::kAction);
      // "Use" has several sources: it stays down while Space or the trigger still holds it.
      if (!keys_.count(SDL_SCANCODE_SPACE) && !triggerUse_) actions.Release(actions::kUse);
    }
  }
}

// Gives the joystick the current screen width and canvas scale. It runs before a press, each frame
// and before the overlay is read, so a resize is picked up; without a canvas one unit is one
// pixel.
void InputRouter::PlaceJoystick(Joystick& stick) const {
  stick.screenWidth = screen_.x;
  const Canvas* canvas = stick.object() ? CanvasOf(*stick.object()) : nullptr;
  stick.pixelsPerUnit = canvas ? canvas->ScaleFor(screen_) : 1.0f;
}

// The first-person controller's own joystick takes precedence over one found by searching the
// scene. The lookup is repeated at each use, so the router keeps no pointer to it between events.
Joystick* InputRouter::FindJoystick() const {
  if (auto* fpc = FirstPersonController::instance(); fpc && fpc->JoystickRef) return fpc->JoystickRef.get();
  return world_.FindObjectOfType<Joystick>();
}

TouchPad* InputRouter::FindPad() const {
  if (auto* fpc = FirstPersonController::instance(); fpc && fpc->touchPadRef) return fpc->touchPadRef.get();
  return world_.FindObjectOfType<TouchPad>();
}

// Only x matters. On a slider 200 pixels wide starting at x = 100, a point at x = 150 gives t =
// 0.25, which is 2.5 in a range of 0 to 10. Points beyond the ends give the end values.
void InputRouter::DragSlider(Slider& slider, glm::vec2 p) {
  auto r = ScreenRect(*slider.object(), screen_);
  if (!r || r->size.x <= 0.0f) return;
  const float t = std::clamp((p.x - r->min.x) / r->size.x, 0.0f, 1.0f);
  slider.Drag(slider.minValue + (slider.maxValue - slider.minValue) * t);
}

void InputRouter::Down(std::int64_t id, glm::vec2 p, bool finger) {
  Up(id, p);  // a lost "up" must not leave a pointer stuck
  Pointer ptr;
  ptr.start = ptr.last = p;
  const Hit hit = HitTest(world_, p, screen_);
  InputActions& actions = InputActions::Of(world_);
  if (hit.button) {
    ptr.widget = hit.widget;
    ptr.button = hit.button;
    // A button bound to a held action acts from press to release. One without a binding, or not
    // usable now, becomes a click that Up decides.
    if (InputActionBinding* hold = HoldBindingFor(world_, *hit.button); hold && hit.button->IsUsable()) {
      ptr.kind = Kind::ButtonHold;
      // The name is stored in the pointer, so Up can release the action without asking the button
      // again.
      ptr.action = hold->action;
      actions.Press(hold->action);
    } else {
      ptr.kind = Kind::ButtonClick;
    }
  } else if (hit.toggle) {
    ptr.kind = Kind::ToggleClick;
    ptr.widget = hit.widget;
    ptr.toggle = hit.toggle;
  } else if (hit.slider) {
    ptr.kind = Kind::SliderDrag;
    ptr.widget = hit.widget;
    ptr.slider = hit.slider;
    // The value jumps to the pressed point at once, before any movement.
    DragSlider(*hit.slider, p);
  } else if (hit.blocked) {
    ptr.kind = Kind::Blocked;  // a panel: the scene behind it takes nothing
  } else if (finger) {
    // The joystick's half of the screen: the left, or the right in the left-handed layout.
    Joystick* stick = FindJoystick();
    if (stick) PlaceJoystick(*stick);
    const bool onRight = p.x >= screen_.x * 0.5f;
    // On a screen 1280 wide, x = 900 is the right half: it looks around normally, but moves the
    // stick when the joystick is mirrored.
    const bool left = stick && stick->mirrored ? onRight : !onRight;
    // The stick and the pad each follow one finger. A further finger on an occupied side ends up
    // as Blocked, so it cannot pull the control away from the first.
    bool stickTaken = false, padTaken = false;
    for (const auto& [other, q] : pointers_) {
      stickTaken = stickTaken || q.kind == Kind::Stick;
      padTaken = padTaken || q.kind == Kind::Pad;
    }
    if (left && !stickTaken) {
      // The kind is set even without a joystick in the scene. BeforeFrame then turns the drag into
      // movement, with 80 pixels as full deflection: 40 pixels to the right give 0.5.
      ptr.kind = Kind::Stick;
      if (stick) stick->OnPointerDown(YUp(p));
    } else if (!left && !padTaken) {
      if (TouchPad* pad = FindPad()) {
        ptr.kind = Kind::Pad;
        // The pad takes an int, so the id is cut to 31 bits. Move must use the same mask for the
        // pad to see the same finger.
        pad->OnPointerDown(YUp(p), static_cast<int>(id & 0x7fffffff));
      } else {
        // Without a look pad, Move feeds this finger's travel straight into pendingLook_.
        ptr.kind = Kind::DirectLook;
      }
    } else {
      ptr.kind = Kind::Blocked;
    }
  } else {
    ptr.kind = Kind::Blocked;
  }
  pointers_[id] = ptr;
}

void InputRouter::Move(std::int64_t id, glm::vec2 p) {
  auto it = pointers_.find(id);
  // Mouse motion with no button held ends here, as no pointer exists for it.
  if (it == pointers_.end()) return;
  Pointer& ptr = it->second;
  const glm::vec2 delta = p - ptr.last;
  // Updated for every kind, since BeforeFrame reads `last` for a thumb without a joystick.
  ptr.last = p;
  switch (ptr.kind) {
    case Kind::SliderDrag:
      if (Slider* s = ptr.slider.get()) DragSlider(*s, p);
      break;
    case Kind::Stick:
      if (Joystick* stick = FindJoystick()) stick->OnDrag(YUp(p));
      break;
    case Kind::Pad:
      if (TouchPad* pad = FindPad()) pad->OnDrag(YUp(p), static_cast<int>(id & 0x7fffffff));
      break;
    case Kind::DirectLook:
      pendingLook_ += glm::vec2(delta.x, -delta.y);
      break;
    default:
      break;
  }
}

void InputRouter::Up(std::int64_t id, glm::vec2 p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) return;
  // A copy, because erasing the entry would leave a reference dangling. The pointer is gone from
  // the map before any widget reacts.
  const Pointer ptr = it->second;
  pointers_.erase(it);
  InputActions& actions = InputActions::Of(world_);
  switch (ptr.kind) {
    case Kind::ButtonClick:
      // A tap counts where it ends on the same button, as on a phone: sliding off cancels it.
      if (Button* b = ptr.button.get(); b && ButtonAt(world_, p, screen_) == b) b->Press();
      break;
    case Kind::ButtonHold:
      actions.Release(ptr.action);
      break;
    // As with buttons, the tap counts only if it ends on the toggle where it began.
    case Kind::ToggleClick:
      if (Toggle* t = ptr.toggle.get(); t && HitTest(world_, p, screen_).toggle == t) t->Press();
      break;
    case Kind::Stick:
      if (Joystick* stick = FindJoystick()) stick->OnPointerUpcall();
      break;
    case Kind::Pad:
      if (TouchPad* pad = FindPad()) pad->OnPointerUpcall();
      break;
    default:
      break;
  }
}

void InputRouter::Key(int scancode, bool down) {
  // The set is updated before the actions because the checks on Space, here and elsewhere, read
  // it.
  if (down)
    keys_.insert(scancode);
  else
    keys_.erase(scancode);
  InputActions& actions = InputActions::Of(world_);
  auto raise = [&](std::string_view action) { down ? actions.Press(action) : actions.Release(action); };
  switch (scancode) {
    case SDL_SCANCODE_E:
      raise(actions::kAction);
      break;
    case SDL_SCANCODE_SPACE:
      // Letting go of Space leaves "Use" down while the trigger, or the right button of a captured
      // mouse, still holds it.
      if (down || (!triggerUse_ && !(captured_ && (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK)))) raise(actions::kUse);
      break;
    case SDL_SCANCODE_TAB:
      // The cursor comes back on the press only; the key's release just lifts the action.
      if (down) SetMouseCapture(false);
      raise(actions::kToolPanel);
      break;
    case SDL_SCANCODE_B:
      if (down) SetMouseCapture(false);
      raise(actions::kStore);
      break;
    case SDL_SCANCODE_ESCAPE:
      if (down) SetMouseCapture(false);
      raise(actions::kPause);
      break;
    default:
      break;
  }
}

// The event's controller is not looked at, so all connected pads drive the same actions.
void InputRouter::ControllerButton(int button, bool down) {
  InputActions& actions = InputActions::Of(world_);
  auto raise = [&](std::string_view action) { down ? actions.Press(action) : actions.Release(action); };
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      raise(actions::kAction);
      break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      raise(actions::kUse);
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      raise(actions::kToolPanel);
      break;
    case SDL_CONTROLLER_BUTTON_X:
      raise(actions::kStore);
      break;
    case SDL_CONTROLLER_BUTTON_START:
      raise(actions::kPause);
      break;
    default:
      break;
  }
}

void InputRouter::Handle(const SDL_Event& e) {
  InputActions& actions = InputActions::Of(world_);
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Auto-repeat is dropped, so holding a key presses its action once.
      if (e.key.repeat == 0) Key(e.key.keysym.scancode, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      MouseMotion(e);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      MouseButton(e, actions);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      Finger(e);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      ControllerAdded(e);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      ControllerRemoved(e, actions);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      ControllerButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERAXISMOTION:
      ControllerAxis(e, actions);
      break;
    default:
      break;
  }
}

void InputRouter::MouseMotion(const SDL_Event& e) {
  if (e.motion.which == SDL_TOUCH_MOUSEID) return;  // fingers are handled as fingers
  touchMode_ = false;
  mouse_ = glm::vec2(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)) * windowToScreen_;
  // While captured, only relative motion counts. At the default scale of 0.6, 10 units right and 5
  // down add (6, -3) to the look.
  if (captured_) {
    pendingLook_ += glm::vec2(static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)) * mouseLookScale;
  } else {
    Move(kMouse, mouse_);
  }
}

void InputRouter::MouseButton(const SDL_Event& e, InputActions& actions) {
  if (e.button.which == SDL_TOUCH_MOUSEID) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  mouse_ = glm::vec2(static_cast<float>(e.button.x), static_cast<float>(e.button.y)) * windowToScreen_;
  if (captured_) {
    if (e.button.button == SDL_BUTTON_LEFT) down ? actions.Press(actions::kAction) : actions.Release(actions::kAction);
    if (e.button.button == SDL_BUTTON_RIGHT && (down || (!keys_.count(SDL_SCANCODE_SPACE) && !triggerUse_)))
      down ? actions.Press(actions::kUse) : actions.Release(actions::kUse);
    return;
  }
  if (e.button.button == SDL_BUTTON_LEFT) {
    if (down) {
      // This press creates no pointer. Its release arrives with the mouse captured and takes the
      // branch above.
      if (!HitTest(world_, mouse_, screen_).blocked) {
        SetMouseCapture(true);  // a click on the scene itself: mouse-look from now on
        return;
      }
      Down(kMouse, mouse_, false);
    } else {
      Up(kMouse, mouse_);
    }
  } else if (e.button.button == SDL_BUTTON_RIGHT) {
    // A right press on the interface does nothing, yet a release is handled wherever the cursor
    // is.
    if (down && !HitTest(world_, mouse_, screen_).blocked) actions.Press(actions::kUse);
    if (!down && !keys_.count(SDL_SCANCODE_SPACE) && !triggerUse_) actions.Release(actions::kUse);
  }
}

void InputRouter::Finger(const SDL_Event& e) {
  touchMode_ = true;
  // SDL gives finger positions as fractions of the window: (0.25, 0.5) on 1280x720 is pixel (320,
  // 360).
  const glm::vec2 p(e.tfinger.x * screen_.x, e.tfinger.y * screen_.y);
  const std::int64_t id = static_cast<std::int64_t>(e.tfinger.fingerId) & 0x7fffffffffffffffLL;
  if (e.type == SDL_FINGERDOWN)
    Down(id, p, true);
  else if (e.type == SDL_FINGERMOTION)
    Move(id, p);
  else
    Up(id, p);
}

void InputRouter::ControllerAdded(const SDL_Event& e) {
  // In an "added" event `which` is a device index, but in a "removed" event it is an instance id,
  // which is why ControllerRemoved compares instance ids.
  if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
    controllers_.push_back(c);
    log::Warn(std::string("input: game controller connected: ") + (SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?"));
  }
}

void InputRouter::ControllerRemoved(const SDL_Event& e, InputActions& actions) {
  for (auto it = controllers_.begin(); it != controllers_.end(); ++it)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
      SDL_GameControllerClose(*it);
      controllers_.erase(it);
      actions.ReleaseAll();  // a button held on the unplugged pad must not stay down
      triggerUse_ = false;
      return;
    }
}

void InputRouter::ControllerAxis(const SDL_Event& e, InputActions& actions) {
  // The sticks are not handled by event; BeforeFrame polls them.
  if (e.caxis.axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT) return;
  const float v = static_cast<float>(e.caxis.value) / 32767.0f;
  // Two thresholds keep a wavering trigger steady: it presses above 0.5 and releases only below
  // 0.3, so swinging between 0.4 and 0.6 gives a single press.
  if (!triggerUse_ && v > 0.5f) {
    triggerUse_ = true;
    actions.Press(actions::kUse);
  } else if (triggerUse_ && v < 0.3f) {
    triggerUse_ = false;
    if (!keys_.count(SDL_SCANCODE_SPACE)) actions.Release(actions::kUse);
  }
}

void InputRouter::BeforeFrame(float seconds) {
  if (Joystick* stick = FindJoystick()) PlaceJoystick(*stick);
  glm::vec2 move(0.0f);
  // Letter and arrow count once together, and opposite directions cancel out.
  auto held = [&](int a, int b) { return keys_.count(a) || keys_.count(b); };
  if (held(SDL_SCANCODE_W, SDL_SCANCODE_UP)) move.y += 1.0f;
  if (held(SDL_SCANCODE_S, SDL_SCANCODE_DOWN)) move.y -= 1.0f;
  if (held(SDL_SCANCODE_D, SDL_SCANCODE_RIGHT)) move.x += 1.0f;
  if (held(SDL_SCANCODE_A, SDL_SCANCODE_LEFT)) move.x -= 1.0f;
  glm::vec2 look = pendingLook_;
  // Cleared as it is taken, so each motion counts in one frame only.
  pendingLook_ = glm::vec2(0.0f);
  for (SDL_GameController* c : controllers_) {
    move += glm::vec2(Stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX), stickDeadZone),
                      -Stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), stickDeadZone));
    // A stick gives a speed, so it is scaled by the frame time: full deflection at 60 frames a
    // second adds about 11.7 units a frame. Mouse and finger motion are already distances and are
    // not scaled.
    look += glm::vec2(Stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX), stickDeadZone),
                      -Stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY), stickDeadZone)) *
            stickLookSpeed * seconds;
  }
  // A scene without an on-screen joystick still walks from a thumb on the left half.
  if (!FindJoystick())
    for (const auto& [id, p] : pointers_)
      if (p.kind == Kind::Stick) move += glm::clamp((p.last - p.start) * glm::vec2(1.0f, -1.0f) / 80.0f, -1.0f, 1.0f);
  // W and D together give (1, 1), shortened to about (0.71, 0.71) so that diagonals are no faster.
  // Shorter vectors stay as they are, which keeps a half-pushed stick slow.
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  InputState& state = PlayerInput::Of(world_).state;
  // Movement replaces the previous value, while look adds to whatever is still there.
  state.move = move;
  state.look += look;
}

void InputRouter::ReleaseEverything() {
  // The ids are collected first because Up erases from pointers_, which would invalidate a running
  // loop over it.
  std::vector<std::int64_t> ids;
  for (const auto& [id, p] : pointers_) ids.push_back(id);
  for (std::int64_t id : ids) {
    // Pending clicks are turned into Blocked so that losing focus never presses a widget. Held
    // buttons, stick and pad keep their kind, because Up has to release them.
    pointers_[id].kind = pointers_[id].kind == Kind::ButtonClick || pointers_[id].kind == Kind::ToggleClick ? Kind::Blocked
                                                                                                            : pointers_[id].kind;
    Up(id, glm::vec2(-1.0f));
  }
  // Keys and trigger are cleared before the capture is dropped, or SetMouseCapture would leave
  // "Use" down on their account.
  keys_.clear();
  triggerUse_ = false;
  SetMouseCapture(false);
  InputActions::Of(world_).ReleaseAll();
  PlayerInput::Of(world_).state.move = glm::vec2(0.0f);
}

UiOverlay InputRouter::overlay() const {
  UiOverlay o;
  // mouse_ starts at -1, so nothing is hovered until a first mouse event gives a position.
  if (!captured_ && !touchMode_ && mouse_.x >= 0.0f) {
    const Hit hit = HitTest(world_, mouse_, screen_);
    o.hovered = hit.widget;
  }
  for (const auto& [id, p] : pointers_)
    if ((p.kind == Kind::ButtonClick || p.kind == Kind::ButtonHold || p.kind == Kind::ToggleClick) && p.widget)
      o.pressed.push_back(p.widget.get());
  o.crosshair = captured_;
  if (touchMode_) {
    if (Joystick* stick = FindJoystick(); stick && stick->isActiveAndEnabled()) {
      // Placed first, so that the values read next fit the current screen.
      PlaceJoystick(*stick);
      o.showTouchControls = true;
      const glm::vec2 at = stick->padCenter();
      // The joystick works with y up and the overlay with y down. On a screen 720 high a centre at
      // y = 150 becomes 570, while the handle is an offset and only changes sign.
      o.joystickCenter = {at.x, screen_.y - at.y};
      o.joystickHandle = {stick->handleOffset().x, -stick->handleOffset().y};
      o.joystickRange = stick->range();
    }
  }
  return o;
}

}  // namespace platform::render
