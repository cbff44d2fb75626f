#pragma once

// Scripted runs: one player action or check per line (see docs/scripting.md).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runner/expect.h"

namespace runner {

class Driver;

struct ScriptCommand {
  int line = 0;
  std::string text;  // the line as written, for messages
  // scene, wait, frames, goto, look, move, turn, action, use-down, use-up, tool, tap, buy, expect,
  // wait-until, state, play; under `refused`, the command that is to be refused
  std::string name;
  std::string argument;         // the rest of the line (under `refused`, without the message)
  std::vector<double> numbers;  // wait, frames, buy, move (x, y, seconds), turn (right, up), wait-until (seconds)
  std::optional<Expectation> expectation;  // expect, wait-until
  // `refused CMD ... "MESSAGE"`: the command is to be refused by the game with this message.
  bool refused = false;
  std::string message;
};

struct Script {
  std::string source;  // file name, for messages
  std::vector<ScriptCommand> commands;
};

// The whole script is checked before anything runs; errors name the line.
std::optional<Script> ParseScript(const std::string& text, const std::string& source, std::string& error);
// Reads and checks a script file, and the scene files its `scene` lines name.
std::optional<Script> LoadScript(const std::filesystem::path& file, std::string& error);

// The whole of a text file the runner is given (a script, a recording); on failure the reason is
// in `error`.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error);

// A scene file is a JSON object with a list of "objects"; none when the file is one, else what
// is wrong with it.
std::optional<std::string> SceneFileProblem(const std::filesystem::path& file);

struct ScriptRunInfo {
  std::uint64_t seed = 0;
};

// How long `wait-until` waits when the line gives no time, in seconds of game time.
inline constexpr double kDefaultWaitUntilSeconds = 30.0;

// Runs the commands in order; stops at the first one that fails, with "FILE:LINE: ..." in error.
bool RunScript(const Script& script, Driver& driver, const ScriptRunInfo& info, std::string& error);

}  // namespace runner
