#pragma once

// One headless run of the game, as the command line asks for it: plain frames, a script, the
// autoplay bot or a replay, with the state dump and the recording at the end.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace runner {

struct RunOptions {
  int frames = 0;        // 0: from seconds
  double seconds = 5.0;  // game time
  double frameTime = 1.0 / 60.0;
  bool frameTimeGiven = false;
  std::uint64_t seed = 0;
  std::string stateJson;  // file for the final state
  std::string script;
  std::string record;
  std::string replay;
  bool autoplay = false;
  int customers = 5;
  bool career = false;  // play Career (the bot: --days days)
  int days = 1;
  bool json = false;       // the summary as JSON
  bool benchmark = false;  // measure the runner's figures instead of a run
  bool progress = true;    // progress bar and milestones on stderr
  bool quiet = false;      // no banner line either: only warnings, errors and the summary
  std::string scene;       // plain frames start on this scene (a name or a file) instead of the main menu
  std::string journal;     // file for the progress journal (see journal.h)
  double pace = 0.0;       // game seconds per second of real time; 0: as fast as the machine allows
};

// The exit code: 0 done (and, for the bot or a script, its goal reached), 1 the run failed, 2 a
// file or an option could not be used. Messages go to `err`, the summary to `out`.
int Run(const RunOptions& options, std::FILE* out = stdout, std::FILE* err = stderr);

}  // namespace runner
