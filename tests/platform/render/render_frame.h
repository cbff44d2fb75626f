#pragma once

// A window with the renderer and the widget layer for the render tests (SDL's offscreen driver on
// Mesa's software GL), and a frame drawn into it and read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/gl_window.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/ui_renderer.h"
#include "platform/scene/world.h"

namespace platform::render::test_frame {

struct Frame {
  std::unique_ptr<GlWindow> window;
  SceneRenderer renderer;
  UiRenderer ui;
};

// A window of the given shape, or none (and the test fails).
inline std::unique_ptr<Frame> OpenFrame(int width, int height) {
  WindowOptions options;
  options.width = width;
  options.height = height;
  options.resizable = false;
  options.vsync = false;
  std::string error;
  auto f = std::make_unique<Frame>();
  f->window = GlWindow::Open(options, error);
  if (!f->window) {
    ADD_FAILURE() << "no window: " << error;
    return nullptr;
  }
  if (!f->renderer.Init(error) || !f->ui.Init(f->window->sdl(), f->window->glContext(), error)) {
    ADD_FAILURE() << error;
    return nullptr;
  }
  return f;
}

// The scene and its widgets, as the window shows them.
inline Picture Draw(Frame& f, const World& world, SpriteCache* sprites = nullptr) {
  const glm::ivec2 px = f.window->drawableSize();
  f.renderer.Render(world, px, sprites);
  f.ui.Begin();
  f.ui.DrawWidgets(world, glm::vec2(px), sprites, {});
  f.ui.End();
  return ReadBackBuffer(px);
}

}  // namespace platform::render::test_frame
