/*
 * Turns script text into checked commands and plays them on the driver, one line at a time.
 * ParseScript strips comments, splits off the command name and has ParseCommand check the argument
 * and store it as numbers or an expectation; LoadScript adds the file reading and a check of the
 * scenes named. RunScript then reads those stored values by position without checking them again,
 * so the layout chosen in ParseCommand and the reads in RunScript must change together. Both
 * phases stop at the first error and report it with the source and line number.
 */
#include "runner/script.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <sstream>
#include <utility>

#include "platform/resources/resource_folder.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/atomic_file.h"
#include "runner/driver.h"
#include "runner/game_start.h"
#include "runner/state_dump.h"

namespace runner {
namespace {

using Json = nlohmann::json;

// A day of game time at most for one line: a larger number is a slip, and would not fit the frame
// count.
constexpr double kMaxSeconds = 86400.0;
// Stays within the range of int, to which RunScript casts the count.
constexpr double kMaxFrames = 10'000'000.0;

// Dropping '\r' lets files with Windows line ends parse like the others. Text of blanks alone
// gives an empty string.
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The whole word must be a finite number: "2.5" passes, while "5s", "+5", "inf" and an empty word
// do not.
std::optional<double> Number(const std::string& word) {
  double v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Zero is accepted here; wait-until, which needs more than that, refuses it itself.
std::optional<double> Seconds(const std::string& word) {
  const auto v = Number(word);
  if (!v || *v < 0 || *v > kMaxSeconds) return std::nullopt;
  return v;
}

// The store categories by name or number.
std::optional<int> Category(const std::string& word) {
  // The position in this list is the category number, so "Grocery" and "3" both give 3.
  static const char* const names[] = {"Furniture", "KitchenEquipment", "RestaurantPaint", "Grocery"};
  for (int i = 0; i < 4; ++i)
    if (word == names[i]) return i;
  const auto n = Number(word);
  if (n && *n >= 0 && *n <= 3 && std::floor(*n) == *n) return static_cast<int>(*n);
  return std::nullopt;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Splits "NAME REST" into the command's name and argument.
void SplitCommand(const std::string& line, ScriptCommand& c) {
  // With no blank in the line, `space` is npos and substr takes the whole line as the name.
  const std::size_t space = line.find_first_of(" \t");
  c.name = line.substr(0, space);
  c.argument = space == std::string::npos ? "" : Trim(line.substr(space));
}

// The commands a `refused` line may hold: those the game can say no to.
bool CanBeRefused(const std::string& name) {
  return name == "action" || name == "tap" || name == "tool" || name == "buy";
}

// Repeats the value of kMaxSeconds as text for the error messages, so the two must change
// together.
constexpr const char* kSecondsRange = "(a number from 0 to 86400)";

// Reads the argument of one command into `c`. False with the reason in `why`; `unknown` is set
// when the command itself is not one.
bool ParseCommand(ScriptCommand& c, std::string& why, bool& unknown) {
  // A reference, not a copy: when the refused branch renames `c`, `n` changes with it, so no
  // comparison with `n` may follow that.
  const std::string& n = c.name;
  const auto fail = [&](std::string reason) {
    why = std::move(reason);
    return false;
  };
  if (n == "action" || n == "use-down" || n == "use-up" || n == "play") {
    if (!c.argument.empty()) return fail("takes nothing after it");
  } else if (n == "wait" || n == "frames") {
    // Both take one number from 0 up, but frames must be whole: "wait 0.5" is accepted and "frames
    // 0.5" is not.
    const auto v = Number(c.argument);
    if (!v || *v < 0 || (n == "frames" && std::floor(*v) != *v) || *v > (n == "wait" ? kMaxSeconds : kMaxFrames))
      return fail(n == "wait" ? std::string("expected seconds ") + kSecondsRange
                              : "expected a whole number of frames (0 to 10000000)");
    c.numbers = {*v};
  } else if (n == "scene" || n == "goto" || n == "look" || n == "tool" || n == "tap" || n == "state") {
    if (c.argument.empty())
      return fail(n == "state"   ? "expected a file"
                  : n == "scene" ? "expected a scene name"
                  : n == "tool"  ? "expected a tool (a PlayerState name)"
                                 : "expected a scene path");
  } else if (n == "move") {
    const auto w = Words(c.argument);
    static const std::pair<const char*, std::pair<float, float>> directions[] = {
        {"forward", {0.0f, 1.0f}}, {"back", {0.0f, -1.0f}}, {"left", {-1.0f, 0.0f}}, {"right", {1.0f, 0.0f}}};
    // Stored as sideways axis, forward axis, seconds: "forward 2" becomes {0, 1, 2}. A bad time or
    // an unknown direction leaves `numbers` empty, which is the sign of failure below, so the
    // command must arrive with no numbers in it.
    const auto seconds = w.size() == 2 ? Seconds(w[1]) : std::nullopt;
    for (const auto& [word, axes] : directions)
      if (seconds && w[0] == word) c.numbers = {axes.first, axes.second, *seconds};
    if (c.numbers.empty()) return fail(std::string("expected forward|back|left|right SECONDS ") + kSecondsRange);
  } else if (n == "turn") {
    const auto w = Words(c.argument);
    const auto right = !w.empty() && w.size() <= 2 ? Number(w[0]) : std::nullopt;
    // The second angle may be left out and is then 0, so "turn 90" gives {90, 0}. If it is there
    // it must be a number: "turn 90 x" fails instead of turning by 90 alone.
    const auto up = w.size() == 2 ? Number(w[1]) : std::optional<double>(0.0);
    if (!right || !up || std::abs(*right) > 3600.0 || std::abs(*up) > 180.0)
      return fail("expected DEGREES to the right (negative: left, at most 3600) and, if wanted, DEGREES up (-180 to 180)");
    c.numbers = {*right, *up};
  } else if (n == "buy") {
    const auto w = Words(c.argument);
    // Words are only looked at when there are exactly three, so a short or long line leaves these
    // empty and fails below.
    const auto cat = w.size() == 3 ? Category(w[0]) : std::nullopt;
    const auto sub = w.size() == 3 ? Number(w[1]) : std::nullopt;
    const auto item = w.size() == 3 ? Number(w[2]) : std::nullopt;
    if (!cat || !sub || !item || std::floor(*sub) != *sub || std::floor(*item) != *item)
      return fail(
          "expected CATEGORY SUBCAT ITEMID (CATEGORY: Furniture, KitchenEquipment, RestaurantPaint, Grocery or "
          "0..3)");
    c.numbers = {static_cast<double>(*cat), *sub, *item};
  } else if (n == "expect") {
    c.expectation = ParseExpectation(c.argument, why);
    if (!c.expectation) return false;
  } else if (n == "wait-until") {
    // A number after the check is the time to wait: "cash > 600 20". The check's own value ends
    // the line otherwise: "cash == 600".
    const std::size_t last = c.argument.find_last_of(" \t");
    // Takes the reason of the first attempt, which is no error of the script: the whole argument
    // may still be a check.
    std::string ignored;
    if (last != std::string::npos && Number(c.argument.substr(last + 1))) {
      // The last number is a time only if what stands before it is a check by itself. For "cash >
      // 600 20" that is "cash > 600", with 20 seconds to wait. Otherwise the whole argument is
      // parsed below and the default time applies.
      if (auto e = ParseExpectation(Trim(c.argument.substr(0, last)), ignored)) {
        // Once the number is known to be a time, a bad one is an error and does not fall back to
        // the other reading.
        const auto seconds = Seconds(c.argument.substr(last + 1));
        if (!seconds || *seconds == 0.0)
          return fail("expected the time to wait after the check: seconds (more than 0, at most 86400)");
        c.expectation = std::move(e);
        c.numbers = {*seconds};
        return true;
      }
    }
    c.expectation = ParseExpectation(c.argument, why);
    if (!c.expectation) return false;
    c.numbers = {kDefaultWaitUntilSeconds};
  } else if (n == "refused") {
    // refused COMMAND ... "MESSAGE": the message is the quoted text that ends the line.
    const std::string& a = c.argument;
    // The search starts just before the closing quote and goes backwards to the opening one. In
    // `action "No"`, 11 characters long, it finds position 7, and the message is the 11 - 7 - 2 =
    // 2 characters after it. The message itself therefore cannot contain a double quote. An `open`
    // of 0 means no command stands before the message.
    const std::size_t open = a.size() >= 2 && a.back() == '"' ? a.rfind('"', a.size() - 2) : std::string::npos;
    if (open == std::string::npos || open == 0)
      return fail("expected COMMAND ... \"MESSAGE\" (the game's message, in double quotes, ends the line)");
    ScriptCommand inner;
    SplitCommand(Trim(a.substr(0, open)), inner);
    // This also keeps the recursion one level deep: "refused" is not among the names allowed, so a
    // refused line cannot hold another.
    if (!CanBeRefused(inner.name))
      return fail("'" + inner.name + "' is not refused by the game; refused takes action, tap, tool or buy");
    bool innerUnknown = false;
    if (!ParseCommand(inner, why, innerUnknown)) {
      why = inner.name + ": " + why;
      return false;
    }
    c.message = a.substr(open + 1, a.size() - open - 2);
    if (c.message.empty()) return fail("the message is empty: the game's refusals say something");
    c.refused = true;
    // The line becomes the inner command with `refused` set, so RunScript carries it out through
    // the usual branch and then looks for the message. `c.text` keeps the line as written for
    // error messages.
    c.name = inner.name;
    c.argument = inner.argument;
    c.numbers = inner.numbers;
  } else {
    // `why` is left alone; ParseScript words this error itself when it sees the flag.
    unknown = true;
    return false;
  }
  return true;
}

// The messages the game shows now, where it shows them.
std::vector<std::pair<const char*, std::string>> ShownMessages(platform::Harness& harness) {
  // Each pair holds the wording for error messages and the path to read. Places that are hidden or
  // hold empty text are left out, so an empty result means none of the four shows a message.
  static const std::pair<const char*, const char*> places[] = {
      {"the store's message panel", "HUD/Buy Response Panel/Message"},
      {"the instruction line", "HUD/Instruction Line"},
      {"the hover label", "HUD/Hover Label"},
      {"the menu's message line", "Menu/Message"}};
  std::vector<std::pair<const char*, std::string>> out;
  for (const auto& [where, path] : places)
    if (harness.IsShown(path))
      if (auto text = harness.ReadText(path); text && !text->empty()) out.emplace_back(where, *text);
  return out;
}

// Whether the scene line's name is one of the game's scenes, else the file it names.
std::optional<std::filesystem::path> SceneFileOf(const std::string& name) {
  // A slash, or a .json ending with something before it, makes the name a path to use as it
  // stands. Any other name is looked up among the game's scenes first and then taken as a file in
  // the scenes folder: "cafe" becomes scenes/cafe.json under the resource root.
  const bool isFile = name.find('/') != std::string::npos || (name.size() > 5 && name.ends_with(".json"));
  if (!isFile) {
    // Empty means the name is a known scene and there is no file to check, not that the lookup
    // failed.
    for (const platform::SceneInfo& scene : GameScenes())
      if (scene.name == name) return std::nullopt;
    return platform::resources::ResourceRoot() / "scenes" / (name + ".json");
  }
  return std::filesystem::path(name);
}

}  // namespace

// `source` only labels the error messages. Line numbers start at 1 and count blank and comment
// lines too, so they match what an editor shows.
std::optional<Script> ParseScript(const std::string& text, const std::string& source, std::string& error) {
  Script script;
  script.source = source;
  std::istringstream in(text);
  int lineNo = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    // A '#' starts a comment unless it is inside a quoted text.
    bool quoted = false;
    // Everything from `cut` on is dropped. In `refused action "Table #4" # note` the first '#' is
    // inside quotes and stays, and the second starts the comment.
    std::size_t cut = raw.size();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '"') quoted = !quoted;
      if (raw[i] == '#' && !quoted) {
        cut = i;
        break;
      }
    }
    const std::string line = Trim(raw.substr(0, cut));
    if (line.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    c.text = line;
    SplitCommand(line, c);
    const std::string where = source + ":" + std::to_string(lineNo) + ": ";
    // Still set after the scan when the number of quotes is odd. This is reported before the
    // argument is parsed, because an open quote also makes a later '#' part of the text, and the
    // parser's complaint would then be about the wrong thing.
    if (quoted) {
      error = where + c.name + ": a quoted text is not closed (a '\"' is missing)";
      return std::nullopt;
    }
    std::string why;
    bool unknown = false;
    const std::string name = c.name;
    if (!ParseCommand(c, why, unknown)) {
      error = unknown ? where + "unknown command '" + name + "'" : where + name + ": " + why;
      return std::nullopt;
    }
    script.commands.push_back(std::move(c));
  }
  return script;
}

// Returns the bytes unchanged, line ends included. LoadRecording reads its files through this as
// well.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error) {
  const platform::storage::FileRead read = platform::storage::ReadFile(file);
  if (!read.ok()) {
    error = file.string() + " " + read.error;
    return std::nullopt;
  }
  return std::string(read.bytes.begin(), read.bytes.end());
}

// The result is the problem, so an empty one is the good case. Only the outer shape is checked, an
// object with an "objects" list; what the list holds is not looked at.
std::optional<std::string> SceneFileProblem(const std::filesystem::path& file) {
  std::string error;
  const std::optional<std::string> text = ReadTextFile(file, error);
  if (!text) return error;
  const Json doc = Json::parse(*text, nullptr, false);
  if (doc.is_discarded()) return file.string() + " is not JSON";
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return file.string() + " is not a scene (a scene file holds {\"objects\": [...]})";
  return std::nullopt;
}

std::optional<Script> LoadScript(const std::filesystem::path& file, std::string& error) {
  const std::optional<std::string> text = ReadTextFile(file, error);
  if (!text) return std::nullopt;
  auto script = ParseScript(*text, file.string(), error);
  if (!script) return std::nullopt;
  // A scene line that names no scene could not run; it is found before anything does.
  for (const ScriptCommand& c : script->commands) {
    // The refused lines, which carry their inner command's name by now, cannot be scene lines, so
    // this test finds all the scenes the script loads.
    if (c.name != "scene") continue;
    const auto sceneFile = SceneFileOf(c.argument);
    if (!sceneFile) continue;
    if (const auto problem = SceneFileProblem(*sceneFile)) {
      // The paths differ when SceneFileOf built one from a bare name. The message then says that
      // there is no such scene and gives the file problem in brackets; for a path the script wrote
      // itself, the file problem says enough.
      const bool named = *sceneFile != std::filesystem::path(c.argument);
      error = script->source + ":" + std::to_string(c.line) + ": scene: " +
              (named ? "no scene '" + c.argument + "' (" + *problem + ")" : *problem);
      return std::nullopt;
    }
  }
  return script;
}

// Expects commands that came through ParseScript: the number of values in `numbers` and the
// presence of `expectation` are taken for granted. The run ends at the first command that fails,
// and whatever the earlier ones did to the game stays done.
bool RunScript(const Script& script, Driver& driver, const ScriptRunInfo& info, std::string& error) {
  platform::Harness& harness = driver.harness();
  // Gathered anew at each call, since the frame count and the customers paid move on as commands
  // step the game.
  const auto stateNow = [&] {
    return StateJson(harness, {.seed = info.seed, .frames = driver.frame(), .customersPaid = driver.customersPaid()});
  };
  for (const ScriptCommand& c : script.commands) {
    const auto fail = [&](const std::string& why) {
      error = script.source + ":" + std::to_string(c.line) + ": " + c.text + ": " + why;
      return false;
    };
    const std::string& n = c.name;
    bool ok = true;
    if (c.refused && n == "buy") {
      // The store's refusal is the driver's to read: it closes the message panel.
      if (driver.Buy(static_cast<int>(c.numbers[0]), static_cast<int>(c.numbers[1]), static_cast<int>(c.numbers[2])))
        return fail("not refused: the store sold it");
      // Buy can also fail without the store refusing, and `refusal` is then empty. That is an
      // ordinary failure with the driver's own error, not the refusal the line expects.
      if (driver.refusal().empty()) return fail(driver.lastError());
      if (driver.refusal() != c.message) return fail("refused with \"" + driver.refusal() + "\"");
      // Skips the search for a shown message at the end of the loop, as the panel that held this
      // one is already closed.
      continue;
    }
    if (n == "scene") {
      ok = driver.LoadScene(c.argument);
    } else if (n == "play") {
      ok = StartGame(driver);
    } else if (n == "wait") {
      driver.StepSeconds(c.numbers[0]);
    } else if (n == "frames") {
      driver.Step(static_cast<int>(c.numbers[0]));
    } else if (n == "goto" || n == "look") {
      // Looked up when the line runs, not at load, because the object may only be shown after
      // earlier commands. A misspelt path is therefore found only here.
      platform::SceneObject* target = harness.Find(c.argument);
      if (!target) return fail("no shown object at that path");
      ok = n == "goto" ? driver.GoTo(*target) : driver.LookAtObject(*target);
    } else if (n == "move") {
      ok = driver.MoveFor({static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1])}, c.numbers[2]);
    } else if (n == "turn") {
      ok = driver.Turn(static_cast<float>(c.numbers[0]), static_cast<float>(c.numbers[1]));
    } else if (n == "action") {
      // A frame follows only a press that was taken, so the next line, or the refusal check below,
      // reads the game after it has stepped with the press.
      ok = driver.PressButton("HUD/Action Button");
      if (ok) driver.Step();
    } else if (n == "use-down") {
      // Leaves the control down: the frames of the commands that follow pass with it held, until a
      // use-up line releases it.
      driver.ActionDown("Use");
      driver.Step();
    } else if (n == "use-up") {
      driver.ActionUp("Use");
      driver.Step();
    } else if (n == "tool") {
      ok = driver.SelectTool(c.argument);
    } else if (n == "tap") {
      ok = driver.PressButton(c.argument);
      if (ok) driver.Step();
    } else if (n == "buy") {
      ok = driver.Buy(static_cast<int>(c.numbers[0]), static_cast<int>(c.numbers[1]), static_cast<int>(c.numbers[2]));
    } else if (n == "expect") {
      std::string why;
      // Checks the state once, as it is now, without stepping; wait-until is the command that
      // gives the game time.
      if (!CheckExpectation(*c.expectation, harness, stateNow(), why)) return fail(why);
    } else if (n == "wait-until") {
      const Expectation& e = *c.expectation;
      // Rounds up, so the wait is not cut short: 0.5 s at frames of 0.2 s is 2.5, so 3 frames. The
      // small amount taken off keeps a rounding error such as 1200.0000004 from adding a frame.
      const auto frames = static_cast<long>(std::ceil(c.numbers[0] / harness.frameSeconds() - 1e-6));
      // Asked every frame: the state is only gathered for the queries that read it.
      const auto read = [&] { return QueryValue(harness, ReadsState(e) ? stateNow() : Json(), e.query); };
      Json value = read();
      // The value is read before the first step, so a check that already holds costs no frames.
      // With a limit of 3 frames it is read up to 4 times, the last after the third step. A
      // request to quit ends the wait too.
      for (long f = 0; !Holds(e, value); ++f) {
        if (f >= frames || harness.world().quitRequested()) {
          char waited[32];
          std::snprintf(waited, sizeof waited, "%g", c.numbers[0]);
          return fail("still not so after " + std::string(waited) + " s: " + e.query + " is " + Show(value));
        }
        driver.Step();
        value = read();
      }
    } else if (n == "state") {
      std::string why;
      if (!WriteStateJson(stateNow(), c.argument, why)) return fail(why);
    }
    // Comes before the refusal check on purpose: a refused action, tap or tool must still be
    // carried out by the driver. A button that could not be pressed is a failure, not the game
    // saying no.
    if (!ok) return fail(driver.lastError());
    if (c.refused) {
      // The game says no with a message: on the instruction line, the hover label, the store's
      // message panel or the menu's message line.
      const auto shown = ShownMessages(harness);
      // The text must match exactly, but any one of the places may show it. On a mismatch the
      // error lists what each place shows, so the script's wording can be compared with the
      // game's.
      if (std::none_of(shown.begin(), shown.end(), [&](const auto& m) { return m.second == c.message; })) {
        if (shown.empty()) return fail("not refused: the game shows no message");
        std::string said;
        for (const auto& [where, text] : shown)
          said += std::string(said.empty() ? "" : ", ") + where + " shows \"" + text + "\"";
        return fail("not refused with that message: " + said);
      }
    }
  }
  return true;
}

}  // namespace runner
