#pragma once

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace platform {

class ComponentRegistry;

// Pointer positions are screen pixels with y up (origin at the bottom left); the app converts
// its window coordinates.

// The on-screen movement joystick. A press inside the pad starts a drag; the handle follows the
// finger up to `handleRange` pixels from the pad's centre and the axes report the offset in
// -1..1 (zero inside the dead zone). OnPointerUpcall releases it: the handle goes back to the
// centre and the axes read zero.
//
// Two player settings change where the pad is: `floating` puts its centre where the thumb came
// down (anywhere on the joystick's half of the screen), so a thumb that lands off the drawn pad
// does not start with a jump; `mirrored` (the left-handed layout) puts the pad on the right half,
// `center.x` then counting from the right edge of a screen `screenWidth` pixels wide.
//
// `center` and `handleRange` are in the units of the canvas the pad is laid out on; the app sets
// `pixelsPerUnit` from that canvas's scale, so the pad keeps its place and size on any window.
class Joystick : public Component {
 public:
  glm::vec2 center{160.0f, 160.0f};  // authored: where the pad sits on screen
  float handleRange = 80.0f;         // authored, pixels
  float deadZone = 0.1f;             // authored, 0..1
  bool floating = false;
  bool mirrored = false;
  float screenWidth = 0.0f;          // set by the app from the window; 0 leaves `center` as is
  float pixelsPerUnit = 1.0f;        // set by the app from the canvas

  // The handle's reach in screen pixels.
  float range() const;

  // Where the pad rests: `center`, mirrored to the right half when the layout asks for it.
  glm::vec2 homeCenter() const;
  // Where the pad is now: where the current drag of a floating pad began, else the rest place.
  glm::vec2 padCenter() const { return dragging_ ? origin_ : homeCenter(); }

  void OnPointerDown(const glm::vec2& position);
  void OnDrag(const glm::vec2& position);
  void OnPointerUpcall();

  float Horizontal() const;
  float Vertical() const;
  glm::vec2 Direction() const { return {Horizontal(), Vertical()}; }
  // The handle's offset from the centre, in pixels.
  glm::vec2 handleOffset() const { return handle_; }
  bool isDragging() const { return dragging_; }

  void OnDisable() override { OnPointerUpcall(); }

 private:
  glm::vec2 handle_{0.0f};
  glm::vec2 origin_{0.0f};
  bool dragging_ = false;
};

// The look pad: a drag over it turns the view. `TouchDist` is how far the finger moved since the
// last frame (look units = pixels); it is read by the character controller during the frame and
// cleared after it. OnPointerUpcall ends the drag: no finger is tracked and the delta is zero.
class TouchPad : public Component {
 public:
  void OnPointerDown(const glm::vec2& position, int pointerId = 0);
  void OnDrag(const glm::vec2& position, int pointerId = 0);
  void OnPointerUpcall();

  glm::vec2 TouchDist() const { return delta_; }
  bool Pressed() const { return pressed_; }
  int pointerId() const { return pointerId_; }

  void LateUpdate() override { delta_ = glm::vec2(0.0f); }
  void OnDisable() override { OnPointerUpcall(); }

 private:
  glm::vec2 last_{0.0f};
  glm::vec2 delta_{0.0f};
  bool pressed_ = false;
  int pointerId_ = -1;
};

void RegisterTouchControlComponents(ComponentRegistry& registry);

}  // namespace platform
