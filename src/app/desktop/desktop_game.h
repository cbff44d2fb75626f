#pragma once

#include <string>

namespace CLI {
class App;
}
namespace platform {
class World;
}

namespace desktop {

struct DesktopOptions {
  std::string screenshot;     // write a PNG of the window after `after` seconds of game time, then quit
  double after = 1.0;
  int benchmarkFrames = 0;    // draw this many frames as fast as possible, print the frame times, quit
  std::string scene;          // start on this scene (a name of the scene list, resources/scenes/<name>.json or a file)
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool noVsync = false;
  int fpsCap = 0;             // frames per second when the display does not pace the swaps; 0: 60
  bool frameCounter = false;
};

// The window options of the game's command line.
void AddDesktopOptions(CLI::App& app, DesktopOptions& options);

// Whether a window can be opened here (an X or Wayland display, or SDL's offscreen driver).
bool DisplayAvailable();

// Returned by RunDesktop when no window or no OpenGL 3.3 could be had (after saying why): the
// caller goes on headless.
inline constexpr int kNoDesktop = -1;

// Plays the world's running scene in a window until the player closes it (or the screenshot or
// benchmark is done). Returns the process exit code, or kNoDesktop.
int RunDesktop(platform::World& world, const DesktopOptions& options);

}  // namespace desktop
