/*
 * Turns script text into a list of checked commands and then plays that list on the driver.
 * Parsing goes line by line and stores the converted numbers and expectations in each command, so
 * the run reads them without checking the syntax again. The run takes the commands in order, and
 * the first failure ends it with the source and line in the error. Both halves choose by command
 * name, so a new command needs a branch in each: parsing refuses a name it does not know, while
 * the run would pass over it as done.
 */
#include "runner/script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "core/game_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/storage/atomic_file.h"
#include "runner/driver.h"
#include "runner/game_start.h"
#include "runner/state_dump.h"

namespace runner {
namespace {

// Strips '\r' too, so files with CRLF line ends parse the same. For "  wait 2\r" the first kept
// index is 2 and the last is 7, which gives 6 characters: "wait 2".
std::string Trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// The whole word must be the number: "1.5x" stops before the 'x' and is refused, as are an empty
// word, "+2" (from_chars takes no plus sign), "inf" and "nan".
std::optional<double> Number(const std::string& word) {
  double v = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// The store categories by name or number.
std::optional<int> Category(const std::string& word) {
  static const char* const names[] = {"Furniture", "KitchenEquipment", "RestaurantPaint", "Grocery"};
  for (int i = 0; i < 4; ++i)
    if (word == names[i]) return i;
  const auto n = Number(word);
  // Whole values only: "3" and "3.0" both give 3, while "1.5" gives none.
  if (n && *n >= 0 && *n <= 3 && std::floor(*n) == *n) return static_cast<int>(*n);
  return std::nullopt;
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

}  // namespace

std::optional<Script> ParseScript(const std::string& text, const std::string& source, std::string& error) {
  Script script;
  script.source = source;
  std::istringstream in(text);
  int lineNo = 0;
  for (std::string raw; std::getline(in, raw);) {
    ++lineNo;
    // A '#' starts a comment unless it is inside a quoted text.
    bool quoted = false;
    // Without a comment the cut stays at the line's end. A quote that is never closed keeps every
    // later '#' as text.
    std::size_t cut = raw.size();
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] == '"') quoted = !quoted;
      if (raw[i] == '#' && !quoted) {
        cut = i;
        break;
      }
    }
    const std::string line = Trim(raw.substr(0, cut));
    // Blank and comment lines give no command, but they are already counted in lineNo, so messages
    // match the file.
    if (line.empty()) continue;
    ScriptCommand c;
    c.line = lineNo;
    c.text = line;
    const std::size_t space = line.find_first_of(" \t");
    // For a bare word such as "play" the position is npos, and substr then takes the whole line as
    // the name.
    c.name = line.substr(0, space);
    c.argument = space == std::string::npos ? "" : Trim(line.substr(space));
    // Uses c.name in the message, so it may be called only once the name is set.
    const auto fail = [&](const std::string& why) {
      error = source + ":" + std::to_string(lineNo) + ": " + c.name + ": " + why;
      return std::nullopt;
    };
    const std::string& n = c.name;
    if (n == "action" || n == "use-down" || n == "use-up" || n == "play") {
      if (!c.argument.empty()) return fail("takes nothing after it");
    } else if (n == "wait" || n == "frames") {
      // A day of game time at most: a larger number is a slip, and would not fit the frame count.
      constexpr double kMaxWaitSeconds = 86400.0;
      constexpr double kMaxFrames = 10'000'000.0;
      const auto v = Number(c.argument);
      // The test for a missing number comes first, as the others read the value. "wait 0.5"
      // passes, "frames 0.5" does not.
      if (!v || *v < 0 || (n == "frames" && std::floor(*v) != *v) || *v > (n == "wait" ? kMaxWaitSeconds : kMaxFrames))
        return fail(n == "wait" ? "expected seconds (a number from 0 to 86400)"
                                : "expected a whole number of frames (0 to 10000000)");
      c.numbers = {*v};
    } else if (n == "scene" || n == "goto" || n == "look" || n == "tool" || n == "tap" || n == "state") {
      if (c.argument.empty())
        return fail(n == "state"   ? "expected a file"
                    : n == "scene" ? "expected a scene name"
                    : n == "tool"  ? "expected a tool (a PlayerState name)"
                                   : "expected a scene path");
    } else if (n == "buy") {
      const auto w = Words(c.argument);
      // The word count guards the indexing: with more or fewer than three words all three values
      // stay empty and the one message below covers it.
      const auto cat = w.size() == 3 ? Category(w[0]) : std::nullopt;
      const auto sub = w.size() == 3 ? Number(w[1]) : std::nullopt;
      const auto item = w.size() == 3 ? Number(w[2]) : std::nullopt;
      if (!cat || !sub || !item || std::floor(*sub) != *sub || std::floor(*item) != *item)
        return fail(
            "expected CATEGORY SUBCAT ITEMID (CATEGORY: Furniture, KitchenEquipment, RestaurantPaint, Grocery or "
            "0..3)");
      // "buy Grocery 0 5" is kept as {3, 0, 5}; RunScript reads the numbers back in this order.
      c.numbers = {static_cast<double>(*cat), *sub, *item};
    } else if (n == "expect") {
      std::string why;
      c.expectation = ParseExpectation(c.argument, why);
      // A malformed check ends the parse here, which is why RunScript can read the expectation
      // without testing for it.
      if (!c.expectation) return fail(why);
    } else {
      error = source + ":" + std::to_string(lineNo) + ": unknown command '" + n + "'";
      return std::nullopt;
    }
    // Moves c away, so n, a reference to its name, must not be read after this.
    script.commands.push_back(std::move(c));
  }
  return script;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error) {
  const platform::storage::FileRead read = platform::storage::ReadFile(file);
  if (!read.ok()) {
    error = file.string() + " " + read.error;
    return std::nullopt;
  }
  return std::string(read.bytes.begin(), read.bytes.end());
}

std::optional<Script> LoadScript(const std::filesystem::path& file, std::string& error) {
  const std::optional<std::string> text = ReadTextFile(file, error);
  if (!text) return std::nullopt;
  return ParseScript(*text, file.string(), error);
}

// Relies on what ParseScript stored: one number for wait and frames, three for buy, an expectation
// for expect. A script built by other means must keep to the same.
bool RunScript(const Script& script, Driver& driver, const ScriptRunInfo& info, std::string& error) {
  platform::Harness& harness = driver.harness();
  for (const ScriptCommand& c : script.commands) {
    const auto fail = [&](const std::string& why) {
      error = script.source + ":" + std::to_string(c.line) + ": " + c.text + ": " + why;
      return false;
    };
    const std::string& n = c.name;
    bool ok = true;
    if (n == "scene") {
      ok = driver.LoadScene(c.argument);
    } else if (n == "play") {
      ok = StartGame(driver);
    } else if (n == "wait") {
      driver.StepSeconds(c.numbers[0]);
    } else if (n == "frames") {
      driver.Step(static_cast<int>(c.numbers[0]));
    } else if (n == "goto" || n == "look") {
      // Looked up when the command's turn comes, so the path is matched against the scene as the
      // earlier commands left it.
      platform::SceneObject* target = harness.Find(c.argument);
      if (!target) return fail("no shown object at that path");
      ok = n == "goto" ? driver.GoTo(*target) : driver.LookAtObject(*target);
    } else if (n == "action") {
      ok = driver.PressButton("HUD/Action Button");
      if (ok) driver.Step();
    } else if (n == "use-down") {
      // Nothing releases the button here; that takes a later use-up line, and commands such as
      // wait can stand between the two.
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
      // Built afresh for each check, so the frame count and the paid customers are those of this
      // point in the script.
      const auto state =
          StateJson(harness, {.seed = info.seed, .frames = driver.frame(), .customersPaid = driver.customersPaid()});
      if (!CheckExpectation(*c.expectation, harness, state, why)) return fail(why);
    } else if (n == "state") {
      std::string why;
      const auto state =
          StateJson(harness, {.seed = info.seed, .frames = driver.frame(), .customersPaid = driver.customersPaid()});
      if (!WriteStateJson(state, c.argument, why)) return fail(why);
    }
    // Covers the branches that only set ok, where the driver holds the reason. Those with a reason
    // of their own have returned already.
    if (!ok) return fail(driver.lastError());
  }
  return true;
}

}  // namespace runner
