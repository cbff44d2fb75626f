#pragma once

// What the game's programs share on their command lines: the exit codes, the version, the parse
// with CLI11's own messages, and checks of numbers that say what they want in a few words.

#include <string>

#include <CLI/CLI.hpp>

namespace cli {

// The exit codes of diner-revival and diner-save.
inline constexpr int kDone = 0;      // done (for a run with a goal: the goal reached)
inline constexpr int kFailed = 1;    // the run or the command failed, and said where
inline constexpr int kUnusable = 2;  // a file or an option could not be used

// "diner-revival 0.1"
std::string VersionLine(const std::string& program);

// The exit codes as the end of --help shows them.
std::string ExitCodesHelp();

// Breaks the descriptions of the options (and of the subcommands' options) into lines of at most
// `width` characters (the 30 columns of the names and these fit a terminal of 80), which CLI11
// indents under the first; call it once every option is added.
void WrapDescriptions(CLI::App& app, std::size_t width = 50);

// Parses the command line. Returns -1 when the program goes on; otherwise the exit code: 0 after
// --help or --version (printed on standard output), 2 after a parse error (CLI11's message on
// standard error).
int Parse(CLI::App& app, int argc, char** argv);

// A number from `low` to `high` (both included); nan, infinities and text are refused.
// `what` completes "must be ...", as in "a count of 0 or more".
CLI::Validator NumberIn(double low, double high, std::string what);

}  // namespace cli
