#pragma once

// Scripted runs: one player action or check per line (see docs/scripting.md).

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
  std::string name;  // scene, wait, frames, goto, look, action, use-down, use-up, tool, tap, buy, expect, state, play
  std::string argument;         // the rest of the line
  std::vector<double> numbers;  // wait, frames, buy
  std::optional<Expectation> expectation;
};

struct Script {
  std::string source;  // file name, for messages
  std::vector<ScriptCommand> commands;
};

// The whole script is checked before anything runs; errors name the line.
std::optional<Script> ParseScript(const std::string& text, const std::string& source, std::string& error);
std::optional<Script> LoadScript(const std::filesystem::path& file, std::string& error);

// The whole of a text file the runner is given (a script, a recording); on failure the reason is
// in `error`.
std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error);

struct ScriptRunInfo {
  std::uint64_t seed = 0;
};

// Runs the commands in order; stops at the first one that fails, with "FILE:LINE: ..." in error.
bool RunScript(const Script& script, Driver& driver, const ScriptRunInfo& info, std::string& error);

}  // namespace runner
