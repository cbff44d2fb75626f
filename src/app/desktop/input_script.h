#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;

namespace desktop {

// Input for the window from a file, as SDL events at given moments of play (seconds of the game's
// clock, which the pause menu does not stop): a tester's play-through with fingers, the mouse or
// keys, without a device. One event a line:
//
//   SECONDS finger-down|finger-move|finger-up ID X Y   X, Y: 0..1 of the window, from the top left
//   SECONDS mouse-down|mouse-up left|right X Y         X, Y: window pixels
//   SECONDS mouse-move X Y [DX DY]
//   SECONDS key-down|key-up KEY                        KEY: an SDL key name ("W", "Space", "Escape")
//
// Lines starting with '#' and empty lines are skipped; the times must not go backwards.
struct ScriptedEvent {
  double at = 0.0;
  std::string kind;
  std::vector<double> numbers;
  std::string key;
  int line = 0;
};

// The events in order, or none with "FILE:LINE: what is wrong" in `error`.
std::optional<std::vector<ScriptedEvent>> LoadInputScript(const std::filesystem::path& file, std::string& error);
std::optional<std::vector<ScriptedEvent>> ParseInputScript(const std::string& text, const std::string& source, std::string& error);

// The SDL event of one line.
SDL_Event ToSdlEvent(const ScriptedEvent& event);

}  // namespace desktop
