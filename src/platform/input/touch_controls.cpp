/*
 * Turns pointer positions into joystick axes and look movement. The joystick keeps a clamped pixel
 * offset and scales it when an axis is read, while the look pad adds up movement from one tracked
 * pointer.
 */
#include "platform/input/touch_controls.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/registry.h"

namespace platform {

float Joystick::range() const { return std::max(1.0f, handleRange * (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f)); }

// Scaled to pixels before mirroring: x 160 at scale 2 on a 1920-pixel screen gives 1920 - 320 =
// 1600.
glm::vec2 Joystick::homeCenter() const {
  const glm::vec2 at = center * (pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f);
  if (!mirrored || screenWidth <= 0.0f) return at;
  return {screenWidth - at.x, at.y};
}

void Joystick::OnPointerDown(const glm::vec2& position) {
  origin_ = floating ? position : homeCenter();
  dragging_ = true;
  // Needs `dragging_` already set; a fixed pad pressed off centre deflects at once.
  OnDrag(position);
}

void Joystick::OnDrag(const glm::vec2& position) {
  if (!dragging_) return;
  glm::vec2 offset = position - origin_;
  const float reach = range();
  const float length = glm::length(offset);
  // Shortens the offset but keeps its direction: (120, 160) with reach 80 becomes (48, 64).
  if (length > reach) offset *= reach / length;
  handle_ = offset;
}

void Joystick::OnPointerUpcall() {
  dragging_ = false;
  handle_ = glm::vec2(0.0f);
}

namespace {
// The dead zone applies to each axis alone, without rescaling: at range 80 and dead zone 0.1, 6
// pixels read 0 and 20 read 0.25.
float Axis(float offset, float range, float deadZone) {
  const float v = std::clamp(offset / std::max(1.0f, range), -1.0f, 1.0f);
  return std::abs(v) < deadZone ? 0.0f : v;
}
}  // namespace

float Joystick::Horizontal() const { return Axis(handle_.x, range(), deadZone); }
float Joystick::Vertical() const { return Axis(handle_.y, range(), deadZone); }

void TouchPad::OnPointerDown(const glm::vec2& position, int pointerId) {
  pressed_ = true;
  pointerId_ = pointerId;
  last_ = position;
}

void TouchPad::OnDrag(const glm::vec2& position, int pointerId) {
  if (!pressed_ || pointerId != pointerId_) return;
  // Adds up, since several moves may arrive in one frame.
  delta_ += position - last_;
  last_ = position;
}

void TouchPad::OnPointerUpcall() {
  pressed_ = false;
  pointerId_ = -1;
  delta_ = glm::vec2(0.0f);
}

void RegisterTouchControlComponents(ComponentRegistry& registry) {
  registry.Register<Joystick>("Joystick")
      .Field("center", &Joystick::center)
      .Field("handleRange", &Joystick::handleRange)
      .Field("deadZone", &Joystick::deadZone)
      .Field("floating", &Joystick::floating)
      .Field("mirrored", &Joystick::mirrored)
      .Method("OnPointerUpcall", &Joystick::OnPointerUpcall);
  registry.Register<TouchPad>("TouchPad").Method("OnPointerUpcall", &TouchPad::OnPointerUpcall);
}

}  // namespace platform
