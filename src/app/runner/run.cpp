#include "runner/run.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <thread>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "persistence/player_data.h"
#include "platform/harness/harness.h"
#include "platform/storage/save_writer.h"
#include "core/career.h"
#include "runner/autoplay.h"
#include "runner/benchmark.h"
#include "runner/driver.h"
#include "runner/game_start.h"
#include "runner/journal.h"
#include "runner/memory.h"
#include "runner/script.h"
#include "runner/state_dump.h"

namespace runner {
namespace {

using Json = nlohmann::json;

// One line, redrawn in place: [#####     ]  42%  what.
void DrawBar(std::FILE* err, double share, const std::string& what) {
  const int percent = static_cast<int>(std::clamp(share, 0.0, 1.0) * 100.0 + 0.5);
  std::fprintf(err, "\r[%-20.*s] %3d%%  %-50.50s", percent / 5, "####################", percent, what.c_str());
  std::fflush(err);
}

// What --replay and --script read.
struct RunInputs {
  std::optional<Recording> replay;
  std::optional<Script> script;
};

// Reads the files of --replay and --script and checks the options against them and each other.
// False (said on `err`) when a file or an option cannot be used.
bool ReadInputs(const RunOptions& options, std::FILE* err, RunInputs& in) {
  std::string error;
  if (!options.replay.empty()) {
    in.replay = LoadRecording(options.replay, error);
    if (!in.replay) {
      std::fprintf(err, "diner-revival: --replay: %s\n", error.c_str());
      return false;
    }
  }
  if (!options.script.empty()) {
    in.script = LoadScript(options.script, error);
    if (!in.script) {
      std::fprintf(err, "diner-revival: --script: %s\n", error.c_str());
      return false;
    }
  }
  // Another frame time would be another run.
  if (in.replay && options.frameTimeGiven && std::abs(options.frameTime - in.replay->frameTime) > 1e-12) {
    std::fprintf(
        err, "diner-revival: --replay: the run was recorded at a frame time of %.6f s; --frame-time cannot change it\n",
        in.replay->frameTime);
    return false;
  }
  const int modes = (in.replay ? 1 : 0) + (in.script ? 1 : 0) + (options.autoplay ? 1 : 0);
  if (modes > 1) {
    std::fprintf(err, "diner-revival: --replay, --script and --autoplay go one at a time\n");
    return false;
  }
  if (!std::isfinite(options.frameTime) || !std::isfinite(options.seconds)) {
    std::fprintf(err, "diner-revival: --frame-time and --seconds must be numbers\n");
    return false;
  }
  if (options.frames <= 0 && options.seconds / options.frameTime + 0.5 > static_cast<double>(INT32_MAX)) {
    std::fprintf(err, "diner-revival: --seconds %g at frames of %g s is more than %d frames\n", options.seconds,
                 options.frameTime, INT32_MAX);
    return false;
  }
  return true;
}

// A replay runs at the frame time and seed it was recorded with.
double FrameTimeOf(const RunOptions& options, const RunInputs& in) {
  return in.replay && !options.frameTimeGiven ? in.replay->frameTime : options.frameTime;
}

platform::Harness::Options HarnessOptions(double frameTime) {
  platform::Harness::Options o;
  o.frameSeconds = static_cast<float>(frameTime);
  return o;
}

// One headless run once its options are good: the game, what watches every frame, the mode's
// frames, and what is written at the end.
class HeadlessRun {
 public:
  HeadlessRun(const RunOptions& options, RunInputs in, std::FILE* out, std::FILE* err);
  int Run();

 private:
  bool OpenJournal();
  void WatchFrames();
  int Play();
  void PlayReplay();
  void PlayAutoplay();
  void PlayFrames();
  Json WriteFiles();
  void CheckSaves(const platform::storage::SaveWriter& writer, const platform::storage::SaveWriter::Stats& before);
  int PrintSummary(const Json& state, double wall);

  const RunOptions& options_;
  RunInputs in_;
  std::FILE* out_;
  std::FILE* err_;
  const double frameTime_;
  const std::uint64_t seed_;
  platform::Harness harness_;
  Driver driver_;
  const char* mode_;
  // Resident memory once a minute of game time, for soak runs.
  std::vector<double> memory_;
  std::uint64_t framesPerMinute_ = 0;
  std::function<void()> progressFrame_;
  std::optional<Journal> journal_;
  // The bar is redrawn in place: on a terminal only (a log would fill with it). Milestone lines
  // are written either way.
  bool bar_ = false;
  bool ok_ = true;
  std::string failure_;
  Json summary_;
};

HeadlessRun::HeadlessRun(const RunOptions& options, RunInputs in, std::FILE* out, std::FILE* err)
    : options_(options),
      in_(std::move(in)),
      out_(out),
      err_(err),
      frameTime_(FrameTimeOf(options, in_)),
      seed_(in_.replay ? in_.replay->seed : options.seed),
      harness_(HarnessOptions(frameTime_)),
      driver_(harness_),
      mode_(in_.replay ? "replay" : in_.script ? "script" : options.autoplay ? "autoplay" : "frames") {
  driver_.SetSeed(seed_);
  driver_.KeepRecording(!options_.record.empty());
  ApplySeed(seed_);
  UseGameScenes(driver_);
}

int HeadlessRun::Run() {
  if ((in_.replay || in_.script || options_.autoplay) && !options_.quiet)
    std::fprintf(err_, "diner-revival: headless, %s, frames of %.4f s, seed %llu\n", mode_, frameTime_,
                 static_cast<unsigned long long>(seed_));
  memory_.push_back(ResidentMegabytes());
  framesPerMinute_ = static_cast<std::uint64_t>(60.0 / frameTime_ + 0.5);
  if (!OpenJournal()) return 2;
  platform::storage::SaveWriter& writer = platform::storage::SaveWriter::Shared();
  const auto savesBefore = writer.stats();
  WatchFrames();
  bar_ = options_.progress && isatty(fileno(err_));
  const auto start = std::chrono::steady_clock::now();
  if (const int code = Play(); code != 0) return code;
  if (bar_) std::fprintf(err_, "\n");
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const Json state = WriteFiles();
  harness_.Quit();  // the pause waits for the saves
  CheckSaves(writer, savesBefore);
  return PrintSummary(state, wall);
}

bool HeadlessRun::OpenJournal() {
  if (options_.journal.empty()) return true;
  journal_.emplace(options_.journal);
  if (journal_->ok()) return true;
  std::fprintf(err_, "diner-revival: --journal: cannot write %s\n", options_.journal.c_str());
  return false;
}

// After every frame: the memory sample, the progress bar, the journal and the pace.
void HeadlessRun::WatchFrames() {
  const auto paceStart = std::chrono::steady_clock::now();
  driver_.onFrame = [this, paceStart] {
    if (driver_.frame() % framesPerMinute_ == 0) memory_.push_back(ResidentMegabytes());
    if (progressFrame_) progressFrame_();
    if (journal_) journal_->OnFrame(harness_.world(), driver_.frame());
    // Paced: game time runs `pace` times as fast as real time, never ahead of it.
    if (options_.pace > 0.0)
      std::this_thread::sleep_until(paceStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                    std::chrono::duration<double>(harness_.world().time() / options_.pace)));
  };
}

// The mode's frames. Else the exit code (said on `err`): 1 when the main menu does not load, 2
// when the scene asked for cannot be loaded.
int HeadlessRun::Play() {
  if (in_.replay) {
    PlayReplay();
    return 0;
  }
  if (!options_.scene.empty()) {
    // Through the main menu, as the window does: what it makes for the whole game (the game
    // manager and its catalogue) stays for the scene.
    if (driver_.LoadScene("MainMenu") && driver_.LoadScene(options_.scene)) {
      PlayFrames();
      return 0;
    }
    std::fprintf(err_, "diner-revival: --scene: %s\n", driver_.lastError().c_str());
    return 2;
  }
  if (!driver_.LoadScene("MainMenu")) {
    std::fprintf(err_, "diner-revival: %s\n", driver_.lastError().c_str());
    return 1;
  }
  if (in_.script)
    ok_ = RunScript(*in_.script, driver_, {.seed = seed_}, failure_);
  else if (options_.autoplay)
    PlayAutoplay();
  else
    PlayFrames();
  return 0;
}

// The recorded inputs before the frames they were given before.
void HeadlessRun::PlayReplay() {
  const Recording& replay = *in_.replay;
  std::size_t next = 0;
  int refused = 0;
  const std::uint64_t tick = std::max<std::uint64_t>(replay.frames / 50, 1);
  for (std::uint64_t f = 0;; ++f) {
    while (next < replay.events.size() && replay.events[next].frame == f)
      if (!driver_.Apply(replay.events[next++])) ++refused;
    if (f >= replay.frames || harness_.world().quitRequested()) break;
    driver_.Step();
    if (bar_ && (f % tick == 0 || f + 1 == replay.frames))
      DrawBar(err_, static_cast<double>(f + 1) / static_cast<double>(replay.frames), "frame " + std::to_string(f + 1));
  }
  // An input the game refused now was taken when recorded: the run went another way.
  if (refused > 0) {
    ok_ = false;
    failure_ = "the replay went another way: " + std::to_string(refused) +
               " recorded inputs could not be given (last: " + driver_.lastError() +
               "); replay from the save and settings the run was recorded with";
  }
}

// The bot, with its milestones as lines and its progress on the bar.
void HeadlessRun::PlayAutoplay() {
  std::string current = "starting";
  double share = 0.0;
  const auto milestone = [&](const std::string& line) {
    if (!options_.progress) return;
    std::fprintf(err_, bar_ ? "\r%-80s\n" : "%s\n", line.c_str());
    if (bar_) DrawBar(err_, share, current);
  };
  const auto progress = [&](double s, const std::string& what) {
    share = s;
    current = what;
  };
  std::uint64_t lastDrawn = 0;
  progressFrame_ = [&] {
    if (bar_ && driver_.frame() - lastDrawn >= 30) {
      lastDrawn = driver_.frame();
      DrawBar(err_, share, current);
    }
  };
  const AutoplayReport report = RunAutoplay(
      driver_, {.customers = options_.customers, .days = options_.career ? options_.days : 0}, milestone, progress);
  progressFrame_ = nullptr;
  ok_ = report.reached;
  failure_ = report.failure;
  summary_["customersServed"] = report.customersServed;
  summary_["milestones"] = report.milestones;
  if (options_.career) {
    Json days = Json::array();
    for (const game::career::DaySummary& day : report.days)
      days.push_back({{"day", day.day}, {"customers", day.customers}, {"served", day.served},
                      {"wrongOrders", day.wrongOrders}, {"gaveUp", day.gaveUp}, {"cashEarned", day.cashEarned},
                      {"tips", day.tips}, {"groceriesBought", day.groceriesBought},
                      {"groceriesCost", day.groceriesCost}, {"xpGained", day.xpGained}, {"level", day.levelReached}});
    summary_["days"] = days;
  }
}

// Plain frames of the main menu, as many as asked for.
void HeadlessRun::PlayFrames() {
  const int frames = options_.frames > 0 ? options_.frames : static_cast<int>(options_.seconds / frameTime_ + 0.5);
  if (!options_.quiet)
    std::fprintf(err_, "diner-revival: headless, scene '%s', %d frames of %.4f s\n",
                 harness_.world().activeSceneName().c_str(), frames, frameTime_);
  const int tick = frames >= 50 ? frames / 50 : 1;
  for (int i = 1; i <= frames && !harness_.world().quitRequested(); ++i) {
    driver_.Step();
    if (bar_ && (i % tick == 0 || i == frames)) DrawBar(err_, static_cast<double>(i) / frames, "frame " + std::to_string(i));
  }
}

// The recording of the run's inputs and the final state, as asked for; returns the state.
Json HeadlessRun::WriteFiles() {
  std::string error;
  if (!options_.record.empty() && !SaveRecording(driver_.recording(), options_.record, error)) {
    std::fprintf(err_, "diner-revival: --record: %s\n", error.c_str());
    ok_ = false;
  }
  Json state = StateJson(harness_, {.seed = seed_, .frames = driver_.frame(), .customersPaid = driver_.customersPaid()});
  if (!options_.stateJson.empty() && !WriteStateJson(state, options_.stateJson, error)) {
    std::fprintf(err_, "diner-revival: --state-json: %s\n", error.c_str());
    ok_ = false;
  }
  return state;
}

// A run whose saves did not all reach the disk has failed, whatever else it did.
void HeadlessRun::CheckSaves(const platform::storage::SaveWriter& writer, const platform::storage::SaveWriter::Stats& before) {
  if (const auto saves = writer.stats(); saves.failures > before.failures || writer.HasPending()) {
    ok_ = false;
    const std::string why =
        std::to_string(saves.failures - before.failures) + " save writes failed (last: " + saves.lastError + ")";
    failure_ = failure_.empty() ? why : failure_ + "; " + why;
  }
}

// The failure on `err`, the summary (a line or JSON) on `out`; returns the exit code.
int HeadlessRun::PrintSummary(const Json& state, double wall) {
  if (!failure_.empty()) std::fprintf(err_, "diner-revival: %s\n", failure_.c_str());
  Json& summary = summary_;
  summary["mode"] = mode_;
  summary["ok"] = ok_;
  if (!failure_.empty()) summary["failure"] = failure_;
  if (!summary.contains("customersServed")) summary["customersServed"] = state["customersServed"];
  summary["cash"] = state["cash"];
  summary["scene"] = state["scene"];
  summary["gameTime"] = state["gameTime"];
  summary["frames"] = driver_.frame();
  summary["wallTime"] = wall;
  summary["framesPerSecond"] = wall > 0 ? static_cast<double>(driver_.frame()) / wall : 0.0;
  summary["seed"] = seed_;
  memory_.push_back(ResidentMegabytes());
  summary["memoryMB"] = {{"peak", PeakResidentMegabytes()}, {"perMinute", memory_}};
  if (options_.json) {
    std::fprintf(out_, "%s\n", summary.dump(2).c_str());
  } else {
    if (summary.contains("days"))
      for (const Json& day : summary["days"])
        std::fprintf(out_,
                     "day %d: customers %d, served %d, wrong orders %d, gave up %d, cash earned %d (tips %d), "
                     "groceries %d for %d, experience %d, level %d\n",
                     day["day"].get<int>(), day["customers"].get<int>(), day["served"].get<int>(),
                     day["wrongOrders"].get<int>(), day["gaveUp"].get<int>(), day["cashEarned"].get<int>(),
                     day["tips"].get<int>(), day["groceriesBought"].get<int>(), day["groceriesCost"].get<int>(),
                     day["xpGained"].get<int>(), day["level"].get<int>());
    std::fprintf(
        out_,
        "%s: %s, customers served %d, cash %s, %.2f s game time, %llu frames, %.3f s wall time, %.0f frames/s, "
        "peak memory %.1f MB\n",
        mode_, ok_ ? "done" : "FAILED", summary["customersServed"].get<int>(), state["cash"].dump().c_str(),
        state["gameTime"].get<double>(), static_cast<unsigned long long>(driver_.frame()), wall,
        summary["framesPerSecond"].get<double>(), PeakResidentMegabytes());
  }
  std::fflush(out_);
  return ok_ ? 0 : 1;
}

}  // namespace

int Run(const RunOptions& options, std::FILE* out, std::FILE* err) {
  // --career plays Career for this run; the bot without it plays Classic, whatever the settings.
  if (options.career)
    game::career::SetRunMode(game::GameMode::Career);
  else if (options.autoplay || options.benchmark)
    game::career::SetRunMode(game::GameMode::Classic);
  else
    game::career::SetRunMode(std::nullopt);
  if (options.benchmark) return RunBenchmark(options, out, err);
  RunInputs in;
  if (!ReadInputs(options, err, in)) return 2;
  HeadlessRun run(options, std::move(in), out, err);
  return run.Run();
}

}  // namespace runner
