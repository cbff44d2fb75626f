#pragma once

// A run's inputs, frame by frame: what the player did (a scene loaded, the walk and look axes, a
// control pressed or released, a widget tapped) and before which frame. Played back from the same
// save with the same seed and frame time, it gives the same run.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct InputEvent {
  enum class Kind { Scene, Move, Look, Press, Tap, ActionDown, ActionUp };
  std::uint64_t frame = 0;  // frames stepped before the input was given
  Kind kind = Kind::Move;
  std::string text;          // scene name, widget path, action name
  float x = 0.0f, y = 0.0f;  // axes, screen point
};

struct Recording {
  std::uint64_t seed = 0;
  double frameTime = 1.0 / 60.0;
  std::uint64_t frames = 0;  // frames stepped in all
  std::vector<InputEvent> events;
};

// What a recording may claim: no more frames than a headless run steps (the bound of --frames and
// --seconds), each as long as --frame-time allows. A file claiming more is refused rather than
// played for days.
inline constexpr std::uint64_t kMaxRecordedFrames = 2'147'483'647;
inline constexpr double kMinFrameTime = 1e-4, kMaxFrameTime = 1.0;

// JSON: {"seed", "frameTime", "frames", "events": [[frame, kind, ...], ...]}.
bool SaveRecording(const Recording& recording, const std::filesystem::path& file, std::string& error);
std::optional<Recording> LoadRecording(const std::filesystem::path& file, std::string& error);

}  // namespace runner
