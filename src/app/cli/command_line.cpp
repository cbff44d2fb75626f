/*
 * Puts CLI11 behind a few helpers for the programs' command lines. A caller adds its options, some
 * with a NumberIn check attached, rewraps their descriptions, then calls Parse, which runs those
 * checks as it reads the arguments. No state is kept here between calls.
 */
#include "cli/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "cli/version.h"

namespace cli {

std::string VersionLine(const std::string& program) { return program + " " + DINER_VERSION; }

std::string ExitCodesHelp() {
  return "Exit status:\n"
         "  0  done (for a run with a goal, the goal reached)\n"
         "  1  the run failed (it says where on standard error)\n"
         "  2  a file or an option could not be used\n";
}

namespace {

// Fills lines greedily: at width 10, "one two three" breaks after "two", since 7 + 1 + 5 is 13. A
// word longer than the width stays whole on its own line.
std::string Wrapped(const std::string& text, std::size_t width) {
  std::string out, line;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string word = text.substr(start, end - start);
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
    start = end + 1;
  }
  return out + line;
}

}  // namespace

void WrapDescriptions(CLI::App& app, std::size_t width) {
  for (CLI::Option* option : app.get_options()) option->description(Wrapped(option->get_description(), width));
  // The filter matters: without one, CLI11 lists only subcommands already parsed, none before
  // Parse.
  for (CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) WrapDescriptions(*sub, width);
}

int Parse(CLI::App& app, int argc, char** argv) {
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version come here too, with CLI11's code 0; everything else is an option that
    // could not be used.
    const int code = app.exit(e);
    return code == 0 ? kDone : kUnusable;
  }
  return -1;
}

CLI::Validator NumberIn(double low, double high, std::string what) {
  return CLI::Validator(
      [low, high, what = std::move(what)](std::string& text) -> std::string {
        const char* begin = text.c_str();
        char* end = nullptr;
        errno = 0;
        const double value = std::strtod(begin, &end);
        // Text left after the number refuses "5x", no digits refuses "", and ERANGE refuses
        // "1e999".
        const bool number = end != begin && *end == '\0' && errno != ERANGE && std::isfinite(value);
        // To CLI11 an empty string means the value passed.
        if (number && value >= low && value <= high) return {};
        return "must be " + what + ", not '" + text + "'";
      },
      "");
}

}  // namespace cli
