/*
 * Turns the text of an input script into a time-ordered list of events, and each of those into the
 * SDL event a real device would have produced. Loading reads the whole file and hands its text to
 * the parser, which stops at the first bad line and then returns no events, only the place and the
 * reason. The conversion to SDL makes no checks of its own: it indexes an event's numbers relying
 * on the counts the parser has enforced.
 */
#include "desktop/input_script.h"

#include <SDL.h>

#include <fstream>
#include <map>
#include <sstream>

#include "platform/storage/atomic_file.h"

namespace desktop {

namespace {

// How many numbers each event takes after its name (the key events take a name instead).
const std::map<std::string, std::pair<int, int>> kArity = {
    {"finger-down", {3, 3}}, {"finger-move", {3, 3}}, {"finger-up", {3, 3}}, {"mouse-down", {2, 2}},
    {"mouse-up", {2, 2}},    {"mouse-move", {2, 4}},  {"key-down", {0, 0}},  {"key-up", {0, 0}},
};

}  // namespace

std::optional<std::vector<ScriptedEvent>> ParseInputScript(const std::string& text, const std::string& source, std::string& error) {
  std::vector<ScriptedEvent> out;
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  // Captures the line counter by reference, so the message names the line being read when it is
  // called. Skipped lines count too, which keeps the number equal to the one an editor shows.
  auto fail = [&](const std::string& what) {
    error = source + ":" + std::to_string(number) + ": " + what;
    return std::nullopt;
  };
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream words(line);
    std::string first;
    if (!(words >> first) || first[0] == '#') continue;
    ScriptedEvent e;
    e.line = number;
    try {
      std::size_t used = 0;
      e.at = std::stod(first, &used);
      // stod stops at the first character it cannot use: "2s" gives 2 with one of two characters
      // used, and is refused. The negated comparison also catches NaN, which `e.at < 0.0` would
      // let through.
      if (used != first.size() || !(e.at >= 0.0)) return fail("'" + first + "' is not a time in seconds");
    } catch (const std::exception&) {
      return fail("'" + first + "' is not a time in seconds");
    }
    // Equal times are allowed, so two fingers can go down at the same moment; 1.5 followed by 1.4
    // is refused.
    if (!out.empty() && e.at < out.back().at) return fail("the time goes backwards");
    if (!(words >> e.kind)) return fail("an event name is missing after the time");
    const auto arity = kArity.find(e.kind);
    if (arity == kArity.end()) return fail("unknown event '" + e.kind + "'");
    std::string word;
    if (e.kind.rfind("key-", 0) == 0) {
      if (!(words >> e.key)) return fail("a key name is missing");
      if (SDL_GetScancodeFromName(e.key.c_str()) == SDL_SCANCODE_UNKNOWN) return fail("unknown key '" + e.key + "'");
    } else if (e.kind.rfind("mouse-down", 0) == 0 || e.kind.rfind("mouse-up", 0) == 0) {
      if (!(words >> e.key) || (e.key != "left" && e.key != "right")) return fail("the button must be left or right");
    }
    // Whatever follows the key or button must be numeric to its last character, so "12px" is an
    // error and not 12.
    while (words >> word) {
      try {
        std::size_t used = 0;
        e.numbers.push_back(std::stod(word, &used));
        if (used != word.size()) return fail("'" + word + "' is not a number");
      } catch (const std::exception&) {
        return fail("'" + word + "' is not a number");
      }
    }
    const int n = static_cast<int>(e.numbers.size());
    // This has to come before the finger check below, which reads numbers[1] and numbers[2]
    // without looking at the size.
    if (n < arity->second.first || n > arity->second.second)
      return fail(e.kind + " takes " + std::to_string(arity->second.first) +
                  (arity->second.first == arity->second.second ? "" : " to " + std::to_string(arity->second.second)) + " numbers");
    if (e.kind.rfind("finger-", 0) == 0 && (e.numbers[1] < 0.0 || e.numbers[1] > 1.0 || e.numbers[2] < 0.0 || e.numbers[2] > 1.0))
      return fail("finger positions are fractions of the window, 0 to 1");
    out.push_back(std::move(e));
  }
  return out;
}

std::optional<std::vector<ScriptedEvent>> LoadInputScript(const std::filesystem::path& file, std::string& error) {
  const platform::storage::FileRead read = platform::storage::ReadFile(file);
  if (!read.ok()) {
    error = file.string() + " " + read.error;
    return std::nullopt;
  }
  return ParseInputScript(std::string(read.bytes.begin(), read.bytes.end()), file.string(), error);
}

SDL_Event ToSdlEvent(const ScriptedEvent& s) {
  SDL_Event e{};
  const auto& n = s.numbers;
  if (s.kind.rfind("finger-", 0) == 0) {
    e.type = s.kind == "finger-down" ? SDL_FINGERDOWN : s.kind == "finger-move" ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = static_cast<SDL_FingerID>(n[0]);
    e.tfinger.x = static_cast<float>(n[1]);
    e.tfinger.y = static_cast<float>(n[2]);
    e.tfinger.pressure = s.kind == "finger-up" ? 0.0f : 1.0f;
  } else if (s.kind == "mouse-move") {
    // Matched ahead of the general "mouse-" branch, which would turn a move into a button release.
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<Sint32>(n[0]);
    e.motion.y = static_cast<Sint32>(n[1]);
    e.motion.xrel = n.size() > 2 ? static_cast<Sint32>(n[2]) : 0;
    e.motion.yrel = n.size() > 3 ? static_cast<Sint32>(n[3]) : 0;
  } else if (s.kind.rfind("mouse-", 0) == 0) {
    e.type = s.kind == "mouse-down" ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = s.key == "right" ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT;
    e.button.state = s.kind == "mouse-down" ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<Sint32>(n[0]);
    e.button.y = static_cast<Sint32>(n[1]);
  } else {
    e.type = s.kind == "key-down" ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = s.kind == "key-down" ? SDL_PRESSED : SDL_RELEASED;
    // The parser has already refused names SDL does not know. The key code is then derived from
    // the scancode, so it follows the keyboard layout in use.
    e.key.keysym.scancode = SDL_GetScancodeFromName(s.key.c_str());
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
  }
  return e;
}

}  // namespace desktop
