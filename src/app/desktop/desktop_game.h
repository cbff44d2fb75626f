#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}
namespace platform {
class World;
}

namespace desktop {

struct DesktopOptions {
  std::string screenshot;     // write a PNG of the window after `after` seconds of game time, then quit
  double after = 1.0;
  int benchmarkFrames = 0;    // draw this many frames as fast as possible, print the frame times, quit
  double benchmarkAfter = 0.0;  // ... counting from this moment of game time
  std::string scene;          // start on this scene (a name of the scene list, resources/scenes/<name>.json or a file)
  int width = 1280;
  int height = 720;
  bool fullscreen = false;
  bool noVsync = false;
  int fpsCap = 0;             // frames per second when the display does not pace the swaps; 0: 60
  bool frameCounter = false;
  // Buttons to press, in order, by scene path, as a player's taps would (for screenshots and
  // the window's own tests): each once it is shown and usable, at least half a second of game
  // time after the one before. One not pressed by the end of the run is named, and the run
  // exits 1.
  std::vector<std::string> press;
  // SDL events from a file at given moments of game time (see input_script.h): a play-through
  // with fingers, the mouse or keys, run by the game's own event loop.
  std::string input;
  std::optional<std::uint64_t> seed;  // the customers' draws (screenshots and benchmarks: 0 unless given)
  bool quiet = false;                 // no lines about the window, the sound or the presses
};

// The window options of the game's command line, in `group`; returns them.
std::vector<CLI::Option*> AddDesktopOptions(CLI::App& app, DesktopOptions& options, const std::string& group);

// Whether a window can be opened here (an X or Wayland display, or SDL's offscreen driver).
bool DisplayAvailable();

// Returned by RunDesktop when no window or no OpenGL 3.3 could be had (after saying why): the
// caller goes on headless.
inline constexpr int kNoDesktop = -1;

// Plays the world's running scene in a window until the player closes it (or the screenshot or
// benchmark is done). Returns the process exit code, or kNoDesktop.
int RunDesktop(platform::World& world, const DesktopOptions& options);

}  // namespace desktop
