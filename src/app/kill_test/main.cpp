// diner-kill-test: the game must never lose what a player paid for, whenever it is killed.
//
// It plays the autoplay bot's day (renovation, purchases, placements, finishes, trash, stains,
// service) headless and paced, kills the game with SIGKILL at a random moment, checks every save
// file with diner-save, restarts the game on the same saves and compares what came back with what
// the killed run had one second of play (game time and real time) before its kill (from the run's
// --journal). A day that
// ends starts a fresh save. One line sums it up; the exit code is 0 only with no loss.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "runner/journal.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  int kills = 50;
  std::uint64_t seed = 1;
  double pace = 10.0;
  double minLife = 0.3;
  double maxLife = 6.0;
  int customers = 1;
  std::string game;
  std::string saveTool;
  std::string work;
  bool keep = false;
  bool verbose = false;
};

struct Line {
  runner::Progress progress;
  double t = 0.0;     // game time
  double wall = 0.0;  // the machine's monotonic clock
};

std::vector<Line> ReadJournal(const fs::path& file) {
  std::vector<Line> lines;
  std::ifstream in(file);
  std::string text;
  while (std::getline(in, text)) {
    // The last line may be cut short by the kill.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.contains("t")) continue;
    lines.push_back({runner::Progress::FromJson(json), json["t"].get<double>(), json.value("wall", 0.0)});
  }
  return lines;
}

class Child {
 public:
  Child(const std::vector<std::string>& args, const fs::path& log, const std::vector<std::string>& extraEnv) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.emplace_back(*e);
    for (const auto& e : extraEnv) envStrings.push_back(e);
    std::vector<char*> envp;
    for (auto& e : envStrings) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~Child() {
    if (running()) Kill();
  }
  bool started() const { return pid_ > 0; }
  bool running() {
    if (pid_ <= 0 || exited_) return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      exited_ = true;
      code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    return !exited_;
  }
  void Kill() {
    if (pid_ <= 0 || exited_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    exited_ = true;
    code_ = 128 + SIGKILL;
  }
  int code() const { return code_; }

 private:
  pid_t pid_ = -1;
  bool exited_ = false;
  int code_ = -1;
};

std::string Tail(const fs::path& log, std::size_t lines) {
  std::ifstream in(log);
  std::vector<std::string> all;
  std::string text;
  while (std::getline(in, text)) all.push_back(text);
  std::string out;
  for (std::size_t i = all.size() > lines ? all.size() - lines : 0; i < all.size(); ++i) out += "    " + all[i] + "\n";
  return out;
}

class KillTest {
 public:
  explicit KillTest(Options options) : o_(std::move(options)), rng_(o_.seed) {}

  int Run() {
    work_ = o_.work.empty() ? fs::path(MakeTempDir()) : fs::path(o_.work);
    fs::create_directories(work_);
    NewDay();
    std::optional<Line> floor;  // what the next start must bring back, at least
    int kill = 0;
    while (kill < o_.kills || floor) {
      const int run = runs_++;
      const fs::path journal = work_ / ("run-" + std::to_string(run) + ".jsonl");
      const fs::path log = work_ / ("run-" + std::to_string(run) + ".log");
      Child child({o_.game, "--headless", "--autoplay", "--quiet", "--customers", std::to_string(o_.customers),
                   "--data-dir", day_.string(), "--journal", journal.string(), "--pace", std::to_string(o_.pace),
                   "--seed", std::to_string(rng_() % 1000000)},
                  log, {"DINER_CONFIG_DIR=" + (day_ / "config").string()});
      if (!child.started()) return Fatal("cannot start " + o_.game);

      // The first line is what the saves brought back.
      const auto started = Clock::now();
      std::vector<Line> lines;
      while ((lines = ReadJournal(journal)).empty() && child.running()) {
        if (Clock::now() - started > std::chrono::seconds(60)) return Fatal("the game showed no progress within 60 s");
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
      if (lines.empty()) {
        Failed(run, log, "ended before its first journal line (exit " + std::to_string(child.code()) + ")");
        floor.reset();
        NewDay();
        continue;
      }
      if (floor) {
        ++restarts_;
        Compare(run, floor->progress, lines.front().progress, floor->t);
        floor.reset();
      }
      if (lines.front().progress.unpaid > 0) Loss(run, "a placement was saved without its purchase");
      if (kill >= o_.kills) break;  // the last restart is checked; done
      if (serviceKills_ >= kServiceKillsPerDay) {
        // Enough of this day's service: the next kills go to a fresh diner's renovation again.
        child.Kill();
        ++daysInterrupted_;
        serviceKills_ = 0;
        NewDay();
        continue;
      }

      // Play a while, then kill. In service a run lives longer, so that some customers are served
      // and paid for between kills.
      const bool service = lines.back().progress.renovated;
      std::uniform_real_distribution<double> life(o_.minLife, service ? 1.5 * o_.maxLife : o_.maxLife);
      const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(life(rng_)));
      while (Clock::now() < until && child.running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!child.running()) {
        if (child.code() == 0) {
          ++days_;
          CheckFiles();
        } else if (Tail(log, 3).find("Do Not Have Enough Cash") != std::string::npos) {
          // Runs killed while cooking lose the food on the board, and the bot buys groceries
          // again: a long series of them leaves too little cash for the next order. That is
          // the game's economy, not a save's loss (cash and purchases are checked above).
          ++broke_;
          CheckFiles();
        } else {
          Failed(run, log, "exited with " + std::to_string(child.code()));
        }
        NewDay();
        continue;
      }
      child.Kill();
      ++kill;
      lines = ReadJournal(journal);
      if (lines.back().progress.renovated) ++serviceKills_;
      const Line& last = lines.back();
      // The newest line at least a second of play before the last one the run wrote. A second of
      // play is a second of game time, and also a second of real time: the game runs `pace` times
      // as fast as a player would play it, but the disk's own delay (an fsync on a busy disk can
      // take a few hundred milliseconds) passes in real time, as it would for the player.
      Line reference = lines.front();
      for (const Line& l : lines)
        if (l.t <= last.t - 1.0 && l.wall <= last.wall - 1.0) reference = l;
      if (o_.verbose)
        std::fprintf(stderr, "kill %d: run %d at %.1f s game time (cash %lld, finishes %d, placed %d)\n", kill, run,
                     last.t, static_cast<long long>(last.progress.cash), last.progress.finishes, last.progress.placed);
      CheckFiles();
      floor = reference;
    }

    std::printf(
        "kill test: %d kills, %d restarts, %d files checked, %d losses (%d days: %d served to the end, %d ended after "
        "%d kills in service, %d without cash for groceries; %d runs failed; seed %llu)\n",
        kill, restarts_, filesChecked_, losses_, dayCount_, days_, daysInterrupted_, kServiceKillsPerDay, broke_,
        failedRuns_, static_cast<unsigned long long>(o_.seed));
    const bool ok = losses_ == 0 && failedRuns_ == 0;
    if (ok && !o_.keep) {
      std::error_code ec;
      fs::remove_all(work_, ec);
    } else {
      std::printf("kill test: the runs' journals, logs and saves are in %s\n", work_.c_str());
    }
    return ok ? 0 : 1;
  }

 private:
  static std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "diner-kill-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return (fs::temp_directory_path() / "diner-kill-test").string();
    return pattern;
  }

  void NewDay() {
    day_ = work_ / ("day-" + std::to_string(dayCount_++));
    fs::create_directories(day_);
  }

  void CheckFiles() {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(day_, ec), end; it != end; it.increment(ec)) {
      if (ec) break;
      if (!it->is_regular_file() || it->path().extension() != ".meta") continue;
      ++filesChecked_;
      const fs::path out = work_ / "check.log";
      Child check({o_.saveTool, "check", it->path().string()}, out, {});
      while (check.running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (!check.started() || check.code() != 0)
        Loss(runs_ - 1, it->path().string() + " fails diner-save check:\n" + Tail(out, 5));
    }
  }

  void Compare(int run, const runner::Progress& before, const runner::Progress& after, double t) {
    const struct {
      const char* what;
      long long before, after;
    } fields[] = {{"value (cash and purchases)", before.value, after.value},
                  {"purchases", before.purchases, after.purchases},
                  {"finished surfaces", before.finishes, after.finishes},
                  {"placed items", before.placed + before.owned, after.placed + after.owned},
                  {"trash cleared", before.trash, after.trash},
                  {"stains washed", before.stains, after.stains}};
    for (const auto& f : fields)
      if (f.after < f.before)
        Loss(run, std::string(f.what) + " went back from " + std::to_string(f.before) + " (at " + std::to_string(t) +
                      " s of the killed run) to " + std::to_string(f.after));
  }

  void Loss(int run, const std::string& what) {
    ++losses_;
    std::fprintf(stderr, "kill test: LOSS in run %d: %s\n", run, what.c_str());
  }

  void Failed(int run, const fs::path& log, const std::string& what) {
    ++failedRuns_;
    std::fprintf(stderr, "kill test: run %d %s; its log ends:\n%s", run, what.c_str(), Tail(log, 8).c_str());
  }

  int Fatal(const std::string& what) {
    std::fprintf(stderr, "diner-kill-test: %s\n", what.c_str());
    return 2;
  }

  Options o_;
  std::mt19937_64 rng_;
  fs::path work_;
  fs::path day_;
  int dayCount_ = 0;
  int runs_ = 0;
  int restarts_ = 0;
  int filesChecked_ = 0;
  int losses_ = 0;
  int days_ = 0;
  int failedRuns_ = 0;
  int broke_ = 0;
  int daysInterrupted_ = 0;
  int serviceKills_ = 0;
  // Kills in one day's service before the loop starts a fresh diner.
  static constexpr int kServiceKillsPerDay = 4;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Kills the headless game at random moments and checks that its saves lose nothing paid for"};
  Options o;
  const fs::path here = fs::absolute(argv[0]).parent_path();
  o.game = (here.parent_path() / "diner-revival").string();
  o.saveTool = (here.parent_path() / "diner_save" / "diner-save").string();
  app.add_option("kills", o.kills, "how many times to kill the game (default 50)")->check(CLI::PositiveNumber);
  app.add_option("--seed", o.seed, "seed of the kill moments and of the runs (default 1)");
  app.add_option("--pace", o.pace, "game seconds per second of real time (default 10)")->check(CLI::PositiveNumber);
  app.add_option("--min-life", o.minLife, "shortest time a run plays before the kill, in seconds (default 0.3)")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--max-life", o.maxLife, "longest time a run plays before the kill, in seconds (default 6)")
      ->check(CLI::PositiveNumber);
  app.add_option("--customers", o.customers, "customers served in a day (default 1)")->check(CLI::PositiveNumber);
  app.add_option("--game", o.game, "the game's executable");
  app.add_option("--save-tool", o.saveTool, "diner-save");
  app.add_option("--work", o.work, "folder for the runs (default: a new temporary folder, removed when all is well)");
  app.add_flag("--keep", o.keep, "keep the runs' folder");
  app.add_flag("--verbose", o.verbose, "a line per kill");
  CLI11_PARSE(app, argc, argv);
  if (o.maxLife < o.minLife) {
    std::fprintf(stderr, "diner-kill-test: --max-life is below --min-life\n");
    return 2;
  }
  for (const auto& exe : {o.game, o.saveTool})
    if (::access(exe.c_str(), X_OK) != 0) {
      std::fprintf(stderr, "diner-kill-test: cannot run %s\n", exe.c_str());
      return 2;
    }
  return KillTest(std::move(o)).Run();
}
