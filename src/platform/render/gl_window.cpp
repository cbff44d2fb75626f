/*
 * Opens an SDL window with an OpenGL 3.3 core context and owns both until destruction. Opening
 * follows a fixed order: video subsystem, attributes, window, context, version check, vsync. A
 * step that fails ends it with null and a reason in the error string. Once open, the window
 * answers size, vsync, fullscreen and swap calls through SDL.
 */
#include "platform/render/gl_window.h"

#include <cstdlib>
#include <cstring>

#include <SDL.h>
#include <epoxy/gl.h>

namespace platform::render {

namespace {
// A variable that is set but empty counts as not set.
bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}
}  // namespace

bool DisplayAvailable() {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return true;
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The offscreen driver needs no display server, so naming it is enough; another driver name
  // alone is not.
  return driver && std::strcmp(driver, "offscreen") == 0;
}

std::unique_ptr<GlWindow> GlWindow::Open(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no video: ") + SDL_GetError();
    return nullptr;
  }
  // Made only once the subsystem is up, because the destructor always quits it.
  std::unique_ptr<GlWindow> w(new GlWindow());
  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  // No forward-compatible flag: on Linux it breaks wide lines for no gain.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);  // some drivers give 16 bits unless asked
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
  if (!w->window_) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;  // the destructor gives the video subsystem back
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // The version is ten times the major number plus the minor: 3.3 gives 33, and 21 is reported as
  // 2.1. It is read from the current context, so MakeCurrent comes first.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
            std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  w->SetVsync(options.vsync);
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  w->description_ = std::string(version ? version : "?") + " / " + (renderer ? renderer : "?") + " (" +
                    SDL_GetCurrentVideoDriver() + ")";
  return w;
}

GlWindow::~GlWindow() {
  // The context goes before the window it was made for; either is null if opening stopped early.
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Size in pixels, which on a high-DPI screen can exceed windowSize(): at scale 2, an 800x600
// window may have a 1600x1200 drawable.
glm::ivec2 GlWindow::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 GlWindow::windowSize() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

void GlWindow::SetVsync(bool on) {
  // Adaptive first (late frames tear instead of halving the rate), then plain vsync.
  vsync_ = on && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
  // Reached when vsync is off or both intervals were refused, so vsync_ tells what was obtained,
  // not what was asked.
  if (!vsync_) SDL_GL_SetSwapInterval(0);
}

bool GlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void GlWindow::SetFullscreen(bool on) { SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

void GlWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace platform::render
