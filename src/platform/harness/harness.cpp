/*
 * Drives a World from code: it loads scenes, steps frames of a fixed length and works widgets. The
 * press and slider calls go through FindWidget, which resolves a name or path, checks that the
 * widget can be used and only then hands it to the caller to act on. Refusals pass through Fail,
 * which stores the reason, logs it and returns false, so that callers can return its result
 * directly.
 */
#include "platform/harness/harness.h"

#include <cmath>
#include <vector>

#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/widgets.h"

namespace platform {

namespace {

bool IsPath(std::string_view s) { return s.find('/') != std::string_view::npos; }

// Depth first, in child order; the first shown match and the first hidden one.
template <class Pred>
void Search(const SceneObject& o, std::string_view name, Pred& accept, SceneObject*& shown, SceneObject*& hidden) {
  if (shown) return;
  if (o.name() == name && accept(o)) {
    // Only this walk adds the const; Resolve starts from the mutable pointers that roots() gives.
    SceneObject* self = const_cast<SceneObject*>(&o);
    if (o.activeInHierarchy()) {
      shown = self;
      return;
    }
    // The walk goes on past a hidden match, because a shown one found later takes precedence.
    if (!hidden) hidden = self;
  }
  for (const auto& child : o.children()) Search(*child, name, accept, shown, hidden);
}

template <class Pred>
SceneObject* Resolve(const World& world, std::string_view nameOrPath, bool includeHidden, Pred accept) {
  // A path names one object, so `accept` is not applied to it. Callers that need a component must
  // check for it themselves.
  if (IsPath(nameOrPath)) {
    SceneObject* o = world.FindIncludingHidden(nameOrPath);
    if (!o || (!includeHidden && !o->activeInHierarchy())) return nullptr;
    return o;
  }
  SceneObject* shown = nullptr;
  SceneObject* hidden = nullptr;
  for (SceneObject* root : world.roots()) Search(*root, nameOrPath, accept, shown, hidden);
  return shown ? shown : (includeHidden ? hidden : nullptr);
}

bool Any(const SceneObject&) { return true; }

}  // namespace

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) : options_(std::move(options)) {
  // The negation catches NaN as well as zero and negatives; the step counts below divide by this
  // value.
  if (!(options_.frameSeconds > 0.0f)) options_.frameSeconds = 1.0f / 60.0f;
  if (!options_.resourceRoot.empty()) world_.SetResourceRoot(options_.resourceRoot);
}

Harness::~Harness() = default;

bool Harness::Fail(std::string message) {
  lastError_ = std::move(message);
  log::Warn(lastError_);
  return false;
}

bool Harness::LoadScene(std::string_view nameOrFile) {
  const auto& scenes = world_.sceneList();
  // "Level1" is a scene name, "Level1.json" and "maps/Level1" are files. The size test leaves a
  // bare ".json" as a name.
  const bool isFile = IsPath(nameOrFile) || (nameOrFile.size() > 5 && nameOrFile.substr(nameOrFile.size() - 5) == ".json");
  if (!isFile)
    for (std::size_t i = 0; i < scenes.size(); ++i)
      if (scenes[i].name == nameOrFile) return world_.LoadSceneNow(static_cast<int>(i));

  std::filesystem::path file = isFile ? std::filesystem::path(std::string(nameOrFile))
                                      : world_.resourceRoot() / "scenes" / (std::string(nameOrFile) + ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return Fail("no scene '" + std::string(nameOrFile) + "' (" + file.string() + " is missing)");
  // Made absolute so that the same file given again as a relative path matches the entry added the
  // first time, instead of being listed twice.
  file = std::filesystem::absolute(file, ec);
  // Loaded through the scene list, so that the scene change is the engine's own: the old scene
  // goes with its hooks, persistent objects stay, services hear of the new scene. A file not
  // listed yet is added at the end; the indices of the listed scenes do not change.
  for (std::size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].file == file) return world_.LoadSceneNow(static_cast<int>(i));
  std::vector<SceneInfo> list = scenes;
  list.push_back({file.stem().string(), file});
  world_.SetSceneList(std::move(list));
  // The new scene is the last entry: with three scenes listed before, the list now holds four and
  // the index is 3.
  return world_.LoadSceneNow(static_cast<int>(world_.sceneList().size()) - 1);
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames && !world_.quitRequested(); ++i) world_.Step(options_.frameSeconds);
}

void Harness::StepSeconds(float seconds) {
  if (!(seconds > 0.0f)) return;
  // A small tolerance, so that 1 s at 1/60 s is 60 frames and not 61 by rounding.
  Step(static_cast<int>(std::ceil(seconds / options_.frameSeconds - 1e-3f)));
}

bool Harness::StepUntil(const std::function<bool()>& condition, float maxSeconds) {
  // Tested before any frame runs, so a condition that already holds costs no step, even with a
  // maxSeconds of 0.
  if (condition()) return true;
  const int frames = static_cast<int>(std::ceil(std::max(maxSeconds, 0.0f) / options_.frameSeconds - 1e-3f));
  for (int i = 0; i < frames && !world_.quitRequested(); ++i) {
    world_.Step(options_.frameSeconds);
    if (condition()) return true;
  }
  return false;
}

SceneObject* Harness::Find(std::string_view nameOrPath) const { return Resolve(world_, nameOrPath, false, Any); }
SceneObject* Harness::FindIncludingHidden(std::string_view nameOrPath) const { return Resolve(world_, nameOrPath, true, Any); }
bool Harness::IsShown(std::string_view nameOrPath) const { return Find(nameOrPath) != nullptr; }

template <class T>
T* Harness::FindWidget(std::string_view nameOrPath, std::string_view kind) {
  const std::string what(nameOrPath);
  // The filter passes over objects that share the name but lack the widget. Hidden objects are let
  // in so that the refusal below can say why they cannot be used.
  SceneObject* o = Resolve(world_, nameOrPath, true, [](const SceneObject& s) { return s.GetComponent<T>() != nullptr; });
  if (!o) {
    // Searches again without the filter, only to tell an object of the wrong kind from a name that
    // is not there.
    if (SceneObject* other = FindIncludingHidden(nameOrPath))
      Fail("'" + other->path() + "' has no " + std::string(kind));
    else
      Fail("no " + std::string(kind) + " named '" + what + "' in the scene");
    return nullptr;
  }
  T* widget = o->GetComponent<T>();
  // Reached when a path was given, since the filter does not apply to paths.
  if (!widget) {
    Fail("'" + o->path() + "' has no " + std::string(kind));
    return nullptr;
  }
  if (const std::string why = widget->WhyNotUsable(); !why.empty()) {
    Fail(std::string(kind) + " '" + o->path() + "' " + why);
    return nullptr;
  }
  return widget;
}

bool Harness::PressButton(std::string_view nameOrPath) {
  Button* b = FindWidget<Button>(nameOrPath, "button");
  return b && b->Press();
}

bool Harness::PressToggle(std::string_view nameOrPath) {
  Toggle* t = FindWidget<Toggle>(nameOrPath, "toggle");
  return t && t->Press();
}

bool Harness::SetSlider(std::string_view nameOrPath, float value) {
  if (std::isnan(value)) return Fail("slider '" + std::string(nameOrPath) + "': NaN is not a value");
  Slider* s = FindWidget<Slider>(nameOrPath, "slider");
  return s && s->Drag(value);
}

bool Harness::TapAt(glm::vec2 screenPoint) {
  Button* b = ButtonAt(world_, screenPoint, options_.screenSize);
  if (!b)
    return Fail("no button at (" + std::to_string(screenPoint.x) + ", " + std::to_string(screenPoint.y) + ")");
  // The button found at the point may still refuse a press; the reason is reported instead of
  // pressing it.
  if (const std::string why = b->WhyNotUsable(); !why.empty()) return Fail("button '" + b->Describe() + "' " + why);
  return b->Press();
}

std::optional<std::string> Harness::ReadText(std::string_view nameOrPath) const {
  // Prefer an object that carries a text itself, then any object of that name with one below it.
  SceneObject* o = Resolve(world_, nameOrPath, true, [](const SceneObject& s) { return s.GetComponent<Text>() != nullptr; });
  if (!o) o = FindIncludingHidden(nameOrPath);
  if (!o) return std::nullopt;
  if (const Text* t = o->GetComponentInChildren<Text>(true)) return t->text;
  return std::nullopt;
}

// Of creates the audio system if needed, so the recording can be had before any sound was played.
SilentAudioBackend* Harness::audio() { return AudioSystem::Of(world_).silent(); }

}  // namespace platform
