#include "desktop/desktop_game.h"

#include "desktop/input_script.h"

#include "cli/command_line.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/audio/audio_system.h"
#include "platform/log/log.h"
#include "platform/render/gl_window.h"
#include "platform/sdl_input/input_router.h"
#include "runner/game_start.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/sdl_audio/sdl_audio_backend.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/ui_renderer.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "ui/game_options.h"

namespace desktop {

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The scene the player asked for: a scene of the list by name (its index), or the file of a scene
// by name or path (-1 and the file). False, said, when there is no such scene.
bool FindScene(const platform::World& world, const std::string& scene, int& index, std::filesystem::path& file) {
  const auto& list = world.sceneList();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == scene || list[i].file == scene) {
      index = static_cast<int>(i);
      return true;
    }
  index = -1;
  file = scene;
  std::error_code ec;
  if (file.extension() != ".json" && file.parent_path().empty())
    file = world.resourceRoot() / "scenes" / (scene + ".json");
  else
    file = std::filesystem::absolute(file, ec);  // a path on the command line counts from where the game was started
  if (std::filesystem::exists(file, ec)) return true;
  platform::log::Error("--scene: no scene '" + scene + "' (" + file.string() + " is missing)");
  return false;
}

bool StartScene(platform::World& world, int index, const std::filesystem::path& file) {
  if (index >= 0) return world.LoadSceneNow(index);
  auto list = world.sceneList();
  list.push_back({file.stem().string(), file});
  world.SetSceneList(list);
  return world.LoadSceneNow(static_cast<int>(list.size()) - 1);
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const auto i = static_cast<std::size_t>(std::clamp(q * static_cast<double>(v.size() - 1) + 0.5, 0.0, static_cast<double>(v.size() - 1)));
  return v[i];
}

// Seconds of play for --after, --press, --input and --benchmark-after: the game's clock without
// its time scale, so that they go on while the pause menu stops the game's time.
double PlayTime(const platform::World& world) { return world.clock().unscaledTime; }

// The buttons of --press still to be pressed, and how far the first of them got.
struct PressQueue {
  std::deque<std::string> pending;
  double lastPress = -1.0;
  bool found = false;   // the first one's object was there at some frame
  bool button = false;  // ... and was a button
  bool usable = false;  // ... that could be tapped
};

// The next button of --press, when it is there to be pressed; one covered by something else (the
// loading screen, a panel) waits, as a finger would.
void PressNext(platform::World& world, glm::vec2 screen, PressQueue& q, bool quiet) {
  if (q.pending.empty() || (q.lastPress >= 0.0 && PlayTime(world) < q.lastPress + 0.5)) return;
  platform::SceneObject* o = world.Find(q.pending.front());
  platform::Button* button = o ? o->GetComponent<platform::Button>() : nullptr;
  q.found = q.found || o;
  q.button = q.button || button;
  if (!button || !button->IsUsable()) return;
  q.usable = true;
  const auto rect = platform::ScreenRect(*o, screen);
  if (!rect || platform::ButtonAt(world, rect->center(), screen) != button) return;
  if (!quiet) std::fprintf(stderr, "diner-revival: pressing %s\n", q.pending.front().c_str());
  button->Press();
  q.pending.pop_front();
  q.lastPress = PlayTime(world);
  q.found = q.button = q.usable = false;
}

// The presses the run ended without, each named with how far it got. True when there were any.
bool ReportUnpressed(const PressQueue& q) {
  for (std::size_t i = 0; i < q.pending.size(); ++i) {
    const char* why = i > 0                ? "not reached: the press before it was never made"
                      : !q.found           ? "no object at that path was shown"
                      : !q.button          ? "the object there is not a button"
                      : !q.usable          ? "the button was never usable"
                                           : "the button was always covered by something else";
    platform::log::Warn("--press '" + q.pending[i] + "': not pressed before the run ended (" + why + ")");
  }
  return !q.pending.empty();
}

}  // namespace

std::vector<CLI::Option*> AddDesktopOptions(CLI::App& app, DesktopOptions& o, const std::string& group) {
  std::vector<CLI::Option*> added;
  const auto add = [&](CLI::Option* option) {
    option->group(group);
    added.push_back(option);
    return option;
  };
  CLI::Option* screenshot =
      add(app.add_option("--screenshot", o.screenshot, "write a PNG of the window after --after seconds, then quit")
              ->type_name("FILE"));
  add(app.add_option("--after", o.after, "with --screenshot: seconds of play before it (default 1)")
          ->option_text("SECONDS")  // (CLI11 would add "Needs: ..." here; the text says it)
          ->check(cli::NumberIn(0, 1e6, "a number of seconds, 0 or more"))
          ->needs(screenshot));
  CLI::Option* benchmark =
      add(app.add_option("--benchmark-frames", o.benchmarkFrames,
                         "draw N frames unpaced, print the median and 99th percentile frame time, then quit")
              ->type_name("N")
              ->check(cli::NumberIn(0, 2147483647, "a count of frames, 0 or more")));
  add(app.add_option("--benchmark-after", o.benchmarkAfter,
                     "with --benchmark-frames: measure from this many seconds of play on")
          ->option_text("SECONDS")
          ->check(cli::NumberIn(0, 1e6, "a number of seconds, 0 or more"))
          ->needs(benchmark));
  const auto pixels = cli::NumberIn(64, 16384, "a size in pixels from 64 to 16384");
  add(app.add_option("--width", o.width, "window width (default 1280)")->type_name("N")->check(pixels));
  add(app.add_option("--height", o.height, "window height (default 720)")->type_name("N")->check(pixels));
  add(app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (F11 toggles)"));
  add(app.add_flag("--no-vsync", o.noVsync, "do not wait for the display between frames"));
  add(app.add_option("--fps-cap", o.fpsCap, "frames per second when the display does not pace the frames (default 60)")
          ->type_name("N")
          ->check(cli::NumberIn(0, 1000, "a number of frames per second from 0 to 1000")));
  add(app.add_flag("--frame-counter", o.frameCounter, "show the frame counter (F3 toggles)"));
  add(app.add_option("--input", o.input,
                     "play SDL events from FILE at their moments of play (fingers, mouse, keys; the format is at the "
                     "top of src/app/desktop/input_script.h)")
          ->type_name("FILE"));
  add(app.add_option("--press", o.press,
                     "press this button (scene path, e.g. 'Menu/Play') once it is shown and usable, at least 0.5 s "
                     "after the one before; repeatable, in order. A press not made by the end of the run is named "
                     "and the run exits 1")
          ->option_text("PATH")
          ->allow_extra_args(false));
  return added;
}

bool DisplayAvailable() { return platform::render::DisplayAvailable(); }

namespace {

// Opens an address in the system browser: the address goes to xdg-open as one argument, never
// through a shell, so nothing in it can run a command. The caller has checked that it is http(s).
void OpenInBrowser(const std::string& url) {
  char program[] = "xdg-open";
  std::string address = url;
  char* argv[] = {program, address.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program, &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    platform::log::Warn("desktop: could not start xdg-open to open " + url);
    return;
  }
  // Reap it in the background so that no zombie is left; the browser outlives it anyway.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

// ------------------------------------------------------------------------------------ set-up

// What draws into the window, made in this order and released in the other.
struct Devices {
  std::unique_ptr<platform::render::GlWindow> window;
  std::unique_ptr<platform::render::SceneRenderer> renderer;
  std::unique_ptr<platform::render::UiRenderer> ui;
  std::unique_ptr<platform::render::SpriteCache> sprites;
};

// A tester's input file is checked before anything opens: a mistake is named with its line.
bool LoadScriptedInput(const DesktopOptions& options, std::vector<ScriptedEvent>& scripted) {
  if (options.input.empty()) return true;
  std::string error;
  auto events = LoadInputScript(options.input, error);
  if (!events) {
    platform::log::Error("--input: " + error);
    return false;
  }
  scripted = std::move(*events);
  return true;
}

// The window, the scene renderer, the widgets and the sprites. False (after saying why) when the
// window or OpenGL 3.3 could not be had.
bool OpenDevices(platform::World& world, const DesktopOptions& options, Devices& d) {
  const bool quiet = options.quiet;
  using namespace platform::render;
  namespace log = platform::log;
  std::string error;
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.vsync = !options.noVsync && options.benchmarkFrames == 0;
  d.window = GlWindow::Open(wo, error);
  if (!d.window) {
    log::Warn("desktop: " + error + "; playing headless instead");
    return false;
  }
  world.SetUrlOpener(OpenInBrowser);
  d.renderer = std::make_unique<SceneRenderer>();
  if (!d.renderer->Init(error)) {
    log::Warn("desktop: the renderer did not start (" + error + "); playing headless instead");
    return false;
  }
  d.ui = std::make_unique<UiRenderer>();
  if (!d.ui->Init(d.window->sdl(), d.window->glContext(), error)) {
    log::Warn("desktop: the widgets did not start (" + error + "); playing headless instead");
    return false;
  }
  d.sprites = std::make_unique<SpriteCache>(world.resourceRoot() / "sprites");
  if (!quiet)
    std::fprintf(stderr, "diner-revival: window %dx%d, OpenGL %s%s\n", d.window->drawableSize().x, d.window->drawableSize().y,
                 d.window->description().c_str(), d.window->vsync() ? ", vsync" : "");
  return true;
}

// Sound: the mixer when there is a device; otherwise the game plays on silent and says so once.
platform::AudioSystem& StartSound(platform::World& world, bool quiet) {
  platform::AudioSystem& audio = platform::AudioSystem::Of(world);
  std::string error;
  if (auto mixer = platform::render::SdlAudioBackend::Open(world.resourceRoot() / "audio", error)) {
    if (!quiet) std::fprintf(stderr, "diner-revival: sound through %s\n", mixer->deviceDescription().c_str());
    audio.SetBackend(std::move(mixer));
  } else {
    platform::log::Warn("audio: no sound device (" + error + "); the game runs silent");
  }
  return audio;
}

// ------------------------------------------------------------------------------------ the frames

// Moments of one frame, for the benchmark's parts.
struct FrameMoments {
  Clock::time_point start, simulated, sceneDrawn, widgetsDrawn, end;
};

// The window's frames until the player quits, the screenshot is written or the benchmark has its
// frames: input, a step of the game, the scene and the widgets, the swap and the frame's pacing.
class FrameLoop {
 public:
  FrameLoop(platform::World& world, const DesktopOptions& options, Devices& devices, platform::render::InputRouter& input,
            std::vector<ScriptedEvent> scripted)
      : world_(world),
        options_(options),
        d_(devices),
        input_(input),
        scripted_(std::move(scripted)),
        measuring_(!options.screenshot.empty() || options.benchmarkFrames > 0),
        benchmark_(options.benchmarkFrames > 0),
        frameCounter_(options.frameCounter),
        warmupUntil_(benchmark_ ? std::min(10, options.benchmarkFrames / 10) : 0),
        cap_(1.0 / (options.fpsCap > 0 ? options.fpsCap : 60)) {
    press_.pending.assign(options.press.begin(), options.press.end());
  }

  // Returns the exit code.
  int Run();
  // The frame times of a benchmark, when it measured any.
  void PrintBenchmark() const;

 private:
  void PushScriptedEvents();
  void HandleEvents();
  void HandleWindowEvent(const SDL_WindowEvent& e);
  void DrawWidgets(glm::ivec2 pixels);
  void WriteScreenshot(glm::ivec2 pixels);
  bool EndFrame(const FrameMoments& at);

  platform::World& world_;
  const DesktopOptions& options_;
  Devices& d_;
  platform::render::InputRouter& input_;
  std::vector<ScriptedEvent> scripted_;
  std::size_t nextScripted_ = 0;
  const bool measuring_;
  const bool benchmark_;
  bool frameCounter_;
  bool minimised_ = false;
  int exitCode_ = 0;
  std::vector<double> frameTimes_;
  std::vector<double> parts_[4];  // simulation, scene, widgets, swap
  std::deque<double> recent_;
  int warmupUntil_;
  const double cap_;
  int frame_ = 0;
  PressQueue press_;
};

int FrameLoop::Run() {
  auto last = Clock::now();
  while (!world_.quitRequested()) {
    FrameMoments at;
    at.start = Clock::now();
    PushScriptedEvents();
    HandleEvents();
    if (world_.quitRequested()) break;
    if (minimised_ && !measuring_) {  // like a phone app in the background: nothing runs
      SDL_WaitEventTimeout(nullptr, 100);
      last = Clock::now();
      continue;
    }

    // Screenshots and benchmarks step a fixed 1/60 s, so that they show the same moment anywhere.
    const double elapsed = Seconds(at.start - last);
    last = at.start;
    const float step = measuring_ ? 1.0f / 60.0f : static_cast<float>(std::clamp(elapsed, 0.0, 0.25));
    const glm::ivec2 pixels = d_.window->drawableSize();
    input_.SetScreen(glm::vec2(pixels), glm::vec2(d_.window->windowSize()));
    input_.BeforeFrame(step);
    PressNext(world_, glm::vec2(pixels), press_, options_.quiet);
    world_.Step(step);
    if (world_.quitRequested()) break;
    at.simulated = Clock::now();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    d_.renderer->Render(world_, pixels, d_.sprites.get());
    // Measured frames finish each part before the next, so that the time of each is its own.
    if (benchmark_) glFinish();
    at.sceneDrawn = Clock::now();
    DrawWidgets(pixels);
    if (benchmark_) glFinish();
    at.widgetsDrawn = Clock::now();

    ++frame_;
    if (!options_.screenshot.empty() && PlayTime(world_) + 1e-6 >= options_.after) {
      WriteScreenshot(pixels);
      break;
    }
    d_.window->Swap();
    // A software driver may queue frames and make a later swap pay for them: each measured frame
    // waits for its own drawing to finish.
    if (benchmark_) glFinish();
    at.end = Clock::now();
    if (EndFrame(at)) break;
  }
  if (ReportUnpressed(press_)) exitCode_ = 1;
  return exitCode_;
}

// Scripted input joins the queue as a device's would, so that it takes the same road.
void FrameLoop::PushScriptedEvents() {
  for (; nextScripted_ < scripted_.size() && scripted_[nextScripted_].at <= PlayTime(world_) + 1e-6; ++nextScripted_) {
    SDL_Event pushed = ToSdlEvent(scripted_[nextScripted_]);
    pushed.common.timestamp = SDL_GetTicks();
    SDL_PushEvent(&pushed);
  }
}

void FrameLoop::HandleEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      world_.Quit();  // raises the pause first: the diner is saved as on a phone
    } else if (e.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(e.window);
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) {
      if (!e.key.repeat) d_.window->SetFullscreen(!d_.window->fullscreen());
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3) {
      if (!e.key.repeat) frameCounter_ = !frameCounter_;
    } else {
      input_.Handle(e);
    }
  }
}

void FrameLoop::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_.ReleaseEverything();
      world_.SetFocus(false);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      world_.SetFocus(true);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      input_.ReleaseEverything();
      world_.SetPaused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      if (minimised_) {
        minimised_ = false;
        world_.SetPaused(false);
      }
      break;
    case SDL_WINDOWEVENT_CLOSE:
      world_.Quit();
      break;
    default:
      break;
  }
}

// The widgets, the billboards' labels and the touch overlay (with the frame counter) over the scene.
void FrameLoop::DrawWidgets(glm::ivec2 pixels) {
  platform::render::UiOverlay overlay = input_.overlay();
  if (frameCounter_ && !recent_.empty()) {
    double sum = 0.0;
    for (double t : recent_) sum += t;
    const double mean = sum / static_cast<double>(recent_.size());
    char text[64];
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", mean > 0 ? 1.0 / mean : 0.0, mean * 1000.0);
    overlay.cornerText = text;
  }
  d_.ui->Begin();
  d_.ui->DrawWidgets(world_, glm::vec2(pixels), d_.sprites.get(), overlay);
  d_.ui->DrawLabels(d_.renderer->labels());
  d_.ui->DrawOverlay(overlay, glm::vec2(pixels));
  d_.ui->End();
}

// The back buffer, before the swap, as a PNG.
void FrameLoop::WriteScreenshot(glm::ivec2 pixels) {
  using namespace platform::render;
  std::string error;
  const Picture picture = ReadBackBuffer(pixels);
  if (WritePng(options_.screenshot, picture, error)) {
    std::printf("screenshot %s: %dx%d after %.2f s of game time\n", options_.screenshot.c_str(), picture.size.x, picture.size.y,
                PlayTime(world_));
  } else {
    platform::log::Error("screenshot: " + error);
    exitCode_ = 1;
  }
}

// The frame's time for the counter and the benchmark, or the wait that holds the frame rate cap.
// True when the benchmark has all its frames.
bool FrameLoop::EndFrame(const FrameMoments& at) {
  const double took = Seconds(at.end - at.start);
  recent_.push_back(took);
  if (recent_.size() > 30) recent_.pop_front();
  if (benchmark_) {
    // The frames before --benchmark-after (a menu, a play-through into service) do not count.
    if (PlayTime(world_) < options_.benchmarkAfter) {
      ++warmupUntil_;
    } else if (frame_ > warmupUntil_) {
      frameTimes_.push_back(took);
      parts_[0].push_back(Seconds(at.simulated - at.start));
      parts_[1].push_back(Seconds(at.sceneDrawn - at.simulated));
      parts_[2].push_back(Seconds(at.widgetsDrawn - at.sceneDrawn));
      parts_[3].push_back(Seconds(at.end - at.widgetsDrawn));
    }
    return frame_ >= options_.benchmarkFrames + warmupUntil_;
  }
  // The player's cap (30 or 60 frames per second) holds on any display; without display
  // pacing (Xvfb, some drivers) the command line's cap holds too, instead of burning a core.
  const bool thirty = game::GameOptions::StoredFrameRateCap() == 30;
  double budget = d_.window->vsync() ? 0.0 : cap_;
  if (thirty) budget = std::max(budget, 1.0 / 30.0);
  const double remaining = budget - Seconds(Clock::now() - at.start);
  if (remaining > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
  return false;
}

void FrameLoop::PrintBenchmark() const {
  if (!benchmark_ || frameTimes_.empty()) return;
  const double median = Percentile(frameTimes_, 0.5) * 1000.0;
  const double p99 = Percentile(frameTimes_, 0.99) * 1000.0;
  double sum = 0.0;
  for (double t : frameTimes_) sum += t;
  const auto stats = d_.renderer->stats();
  std::printf(
      "benchmark: %zu frames at %dx%d (%d renderers, %d draw calls): median %.2f ms (%.2f of 16.7 ms), 99th percentile %.2f ms "
      "(%.2f of 16.7 ms), %.1f frames/s\n",
      frameTimes_.size(), d_.window->drawableSize().x, d_.window->drawableSize().y, stats.renderers, stats.drawCalls, median,
      median / 16.7, p99, p99 / 16.7, static_cast<double>(frameTimes_.size()) / sum);
  std::printf("benchmark: median parts: simulation %.2f ms, scene %.2f ms, widgets %.2f ms, swap %.2f ms\n",
              Percentile(parts_[0], 0.5) * 1000.0, Percentile(parts_[1], 0.5) * 1000.0, Percentile(parts_[2], 0.5) * 1000.0,
              Percentile(parts_[3], 0.5) * 1000.0);
}

// ------------------------------------------------------------------------------------ shut-down

// Whichever way the window ended, the pause goes first (the diner is saved); then everything in
// the other order it was made, the sound back on the silent backend before the mixer closes.
void ShutDown(platform::World& world, std::unique_ptr<platform::render::InputRouter>& input, platform::AudioSystem& audio,
              Devices& d) {
  world.Quit();
  input.reset();
  audio.SetBackend(nullptr);
  d.ui.reset();
  d.sprites.reset();
  d.renderer.reset();
  d.window.reset();
  SDL_Quit();
}

}  // namespace

int RunDesktop(platform::World& world, const DesktopOptions& options) {
  std::vector<ScriptedEvent> scripted;
  if (!LoadScriptedInput(options, scripted)) return cli::kUnusable;
  // A scene that is not there is said before any window opens.
  int sceneIndex = -1;
  std::filesystem::path sceneFile;
  if (!options.scene.empty() && !FindScene(world, options.scene, sceneIndex, sceneFile)) return cli::kUnusable;
  // Screenshots and benchmarks show the same diner every time: the customers' draws start from
  // the headless runner's default seed, unless another is given.
  if (options.seed)
    runner::ApplySeed(*options.seed);
  else if (!options.screenshot.empty() || options.benchmarkFrames > 0)
    runner::ApplySeed(0);
  Devices devices;
  if (!OpenDevices(world, options, devices)) return kNoDesktop;
  platform::AudioSystem& audio = StartSound(world, options.quiet);
  if (!options.scene.empty() && !StartScene(world, sceneIndex, sceneFile)) {
    audio.SetBackend(nullptr);
    return cli::kUnusable;
  }
  auto input = std::make_unique<platform::render::InputRouter>(world);
  FrameLoop loop(world, options, devices, *input, std::move(scripted));
  const int exitCode = loop.Run();
  loop.PrintBenchmark();
  ShutDown(world, input, audio, devices);
  return exitCode;
}

}  // namespace desktop
