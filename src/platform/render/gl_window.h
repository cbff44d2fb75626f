#pragma once

#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;

namespace platform::render {

struct WindowOptions {
  std::string title = "Diner Revival";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
};

// Whether a window can be opened at all: an X or Wayland display, or SDL's offscreen (EGL) driver.
bool DisplayAvailable();

// An SDL window with an OpenGL 3.3 core context (24-bit depth, double buffered), current on the
// calling thread. Owns SDL's video subsystem for its lifetime.
class GlWindow {
 public:
  // None, with the reason in `error`, when no window or no 3.3 context can be had.
  static std::unique_ptr<GlWindow> Open(const WindowOptions& options, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  SDL_Window* sdl() const { return window_; }
  void* glContext() const { return context_; }
  // Pixels of the back buffer (may differ from the window's size on a high-density screen).
  glm::ivec2 drawableSize() const;
  glm::ivec2 windowSize() const;
  // Whether the swap waits for the display; when it does not, the loop limits the frame rate.
  bool vsync() const { return vsync_; }
  void SetVsync(bool on);
  bool fullscreen() const;
  void SetFullscreen(bool on);
  void Swap();

  const std::string& description() const { return description_; }

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool vsync_ = false;
  std::string description_;
};

}  // namespace platform::render
