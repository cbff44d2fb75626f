#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"

namespace platform {

class Button;
class Slider;
class Toggle;
class Text;
class SilentAudioBackend;

// Runs the game without a window: owns a World, loads scenes, steps frames at a fixed frame time
// and works the widgets the way a player would (a press on a shown, interactable button). Used by
// tests and by the headless runner.
//
// Widgets are found by path ("HUD/Settings/Close", from a top-level object) or, without a '/', by
// object name anywhere in the scene; shown objects are preferred over hidden ones and earlier
// ones (depth first, in child order) over later ones.
//
// Every refused action returns false (or none) and leaves the reason in lastError(), also written
// as a warning.
class Harness {
 public:
  struct Options {
    float frameSeconds = 1.0f / 60.0f;
    glm::vec2 screenSize = kHeadlessScreenSize;
    std::filesystem::path resourceRoot;  // empty: the world's default

    // The defaults with another fixed frame time.
    static Options AtFrameTime(float seconds) {
      Options o;
      o.frameSeconds = seconds;
      return o;
    }
  };

  Harness();
  explicit Harness(Options options);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  World& world() { return world_; }
  float frameSeconds() const { return options_.frameSeconds; }
  glm::vec2 screenSize() const { return options_.screenSize; }

  // A scene by name: one in the world's scene list, else <resources>/scenes/<name>.json. A
  // string ending in ".json" or holding a '/' is a file path. The current scene (all but the
  // objects kept across loads) goes first. False when there is no such scene or file.
  bool LoadScene(std::string_view nameOrFile);

  void Step(int frames = 1);
  // Steps whole frames until at least `seconds` of frame time have passed.
  void StepSeconds(float seconds);
  // Steps until the condition holds, at most `maxSeconds`; returns whether it held.
  bool StepUntil(const std::function<bool()>& condition, float maxSeconds);

  // Shown objects only, by path or by name (see above).
  SceneObject* Find(std::string_view nameOrPath) const;
  // Hidden ones too.
  SceneObject* FindIncludingHidden(std::string_view nameOrPath) const;
  bool IsShown(std::string_view nameOrPath) const;

  // Presses a button as a tap on it would: only a shown, enabled, interactable one.
  bool PressButton(std::string_view nameOrPath);
  bool PressToggle(std::string_view nameOrPath);
  // Moves a slider as the player would; the slider clamps the value.
  bool SetSlider(std::string_view nameOrPath, float value);
  // A tap at a screen point (pixels, origin top left): presses the button under it, if any.
  bool TapAt(glm::vec2 screenPoint);

  // The text of the object's Text, or of the first Text below it (a button's label); hidden
  // texts too. None when there is no such object or no text.
  std::optional<std::string> ReadText(std::string_view nameOrPath) const;

  // Quits as the player would: the application pause is raised first (saves run), then quit.
  void Quit() { world_.Quit(); }

  // The silent audio backend's recording (none when a real backend is installed).
  SilentAudioBackend* audio();

  const std::string& lastError() const { return lastError_; }

 private:
  template <class T>
  T* FindWidget(std::string_view nameOrPath, std::string_view kind);
  bool Fail(std::string message);

  Options options_;
  World world_;
  std::string lastError_;
};

}  // namespace platform
