#pragma once

#include <glm/glm.hpp>

#include "platform/scene/world.h"

namespace platform {

// What the player asks of the body this frame, from whatever device: the desktop app fills it
// from keyboard, mouse and game controller before each frame; bots and tests set it directly.
// The on-screen joystick and look pad add their own axes on top (see FirstPersonController).
struct InputState {
  glm::vec2 move{0.0f};  // x: strafe right, y: forward; each -1..1, held until changed
  glm::vec2 look{0.0f};  // this frame's turn in look units (x: right, y: up); cleared after the frame
};

// The world's input, reached with PlayerInput::Of(world).
class PlayerInput : public WorldService {
 public:
  explicit PlayerInput(World&) {}
  static PlayerInput& Of(World& world) { return world.EnsureService<PlayerInput>(world); }

  InputState state;

  void LateStep() override { state.look = glm::vec2(0.0f); }
};

}  // namespace platform
