#include "desktop/desktop_game.h"

#include "desktop/input_script.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <epoxy/gl.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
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

// The scene the player asked for: a scene of the list by name, a scene file by name, or a path.
bool StartScene(platform::World& world, const std::string& scene) {
  auto list = world.sceneList();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].name == scene || list[i].file == scene) return world.LoadSceneNow(static_cast<int>(i));
  std::filesystem::path file(scene);
  std::error_code ec;
  if (file.extension() != ".json" && file.parent_path().empty())
    file = world.resourceRoot() / "scenes" / (scene + ".json");
  else
    file = std::filesystem::absolute(file, ec);  // a path on the command line counts from where the game was started
  if (!std::filesystem::exists(file, ec)) {
    platform::log::Error("desktop: no scene '" + scene + "' (" + file.string() + " is missing)");
    return false;
  }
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

// The next button of --press, when it is there to be pressed; one covered by something else (the
// loading screen, a panel) waits, as a finger would.
void PressNext(platform::World& world, glm::vec2 screen, std::deque<std::string>& pending, double& lastPress) {
  if (pending.empty() || (lastPress >= 0.0 && PlayTime(world) < lastPress + 0.5)) return;
  platform::SceneObject* o = world.Find(pending.front());
  platform::Button* button = o ? o->GetComponent<platform::Button>() : nullptr;
  if (!button || !button->IsUsable()) return;
  const auto rect = platform::ScreenRect(*o, screen);
  if (!rect || platform::ButtonAt(world, rect->center(), screen) != button) return;
  std::fprintf(stderr, "diner-revival: pressing %s\n", pending.front().c_str());
  button->Press();
  pending.pop_front();
  lastPress = PlayTime(world);
}

}  // namespace

void AddDesktopOptions(CLI::App& app, DesktopOptions& o) {
  app.add_option("--screenshot", o.screenshot, "write a PNG of the window after --after seconds, then quit");
  app.add_option("--after", o.after, "game seconds before the screenshot (default 1)")->check(CLI::NonNegativeNumber);
  app.add_option("--benchmark-frames", o.benchmarkFrames, "draw N frames unpaced, print the median and 99th percentile frame time")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--benchmark-after", o.benchmarkAfter, "with --benchmark-frames: measure from this many seconds of game time on")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--scene", o.scene, "start on this scene (name or .json file) instead of the main menu");
  app.add_option("--width", o.width, "window width (default 1280)")->check(CLI::Range(64, 16384));
  app.add_option("--height", o.height, "window height (default 720)")->check(CLI::Range(64, 16384));
  app.add_flag("--fullscreen", o.fullscreen, "start in fullscreen (F11 toggles)");
  app.add_flag("--no-vsync", o.noVsync, "do not wait for the display between frames");
  app.add_option("--fps-cap", o.fpsCap, "frames per second when the display does not pace the frames (default 60)")
      ->check(CLI::Range(0, 1000));
  app.add_flag("--frame-counter", o.frameCounter, "show the frame counter (F3 toggles)");
  app.add_option("--input", o.input, "play SDL events from FILE at their moments of game time (fingers, mouse, keys)");
  app.add_option("--press", o.press, "press this button (scene path, e.g. 'Menu/Play') once it is shown; repeatable, in order");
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

}  // namespace

int RunDesktop(platform::World& world, const DesktopOptions& options) {
  using namespace platform::render;
  namespace log = platform::log;
  const bool measuring = !options.screenshot.empty() || options.benchmarkFrames > 0;

  // A tester's input file is checked before anything opens: a mistake is named with its line.
  std::string error;
  std::vector<ScriptedEvent> scripted;
  if (!options.input.empty()) {
    auto events = LoadInputScript(options.input, error);
    if (!events) {
      log::Error("--input: " + error);
      return 2;
    }
    scripted = std::move(*events);
  }
  std::size_t nextScripted = 0;

  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.fullscreen = options.fullscreen;
  wo.vsync = !options.noVsync && options.benchmarkFrames == 0;
  auto window = GlWindow::Open(wo, error);
  if (!window) {
    log::Warn("desktop: " + error + "; playing headless instead");
    return kNoDesktop;
  }
  world.SetUrlOpener(OpenInBrowser);
  auto renderer = std::make_unique<SceneRenderer>();
  if (!renderer->Init(error)) {
    log::Warn("desktop: the renderer did not start (" + error + "); playing headless instead");
    return kNoDesktop;
  }
  auto ui = std::make_unique<UiRenderer>();
  if (!ui->Init(window->sdl(), window->glContext(), error)) {
    log::Warn("desktop: the widgets did not start (" + error + "); playing headless instead");
    return kNoDesktop;
  }
  auto sprites = std::make_unique<SpriteCache>(world.resourceRoot() / "sprites");
  std::fprintf(stderr, "diner-revival: window %dx%d, OpenGL %s%s\n", window->drawableSize().x, window->drawableSize().y,
               window->description().c_str(), window->vsync() ? ", vsync" : "");

  // Sound: the mixer when there is a device; otherwise the game plays on silent and says so once.
  platform::AudioSystem& audio = platform::AudioSystem::Of(world);
  if (auto mixer = SdlAudioBackend::Open(world.resourceRoot() / "audio", error)) {
    std::fprintf(stderr, "diner-revival: sound through %s\n", mixer->deviceDescription().c_str());
    audio.SetBackend(std::move(mixer));
  } else {
    log::Warn("audio: no sound device (" + error + "); the game runs silent");
  }

  if (!options.scene.empty() && !StartScene(world, options.scene)) {
    audio.SetBackend(nullptr);
    return 1;
  }

  auto input = std::make_unique<InputRouter>(world);
  bool frameCounter = options.frameCounter;
  bool minimised = false;
  int exitCode = 0;
  std::vector<double> frameTimes;
  std::vector<double> parts[4];  // simulation, scene, widgets, swap
  std::deque<double> recent;
  int warmupUntil = options.benchmarkFrames > 0 ? std::min(10, options.benchmarkFrames / 10) : 0;
  const double cap = 1.0 / (options.fpsCap > 0 ? options.fpsCap : 60);
  auto last = Clock::now();
  int frame = 0;
  std::deque<std::string> pending(options.press.begin(), options.press.end());
  double lastPress = -1.0;

  while (!world.quitRequested()) {
    const auto frameStart = Clock::now();
    // Scripted input joins the queue as a device's would, so that it takes the same road.
    for (; nextScripted < scripted.size() && scripted[nextScripted].at <= PlayTime(world) + 1e-6; ++nextScripted) {
      SDL_Event pushed = ToSdlEvent(scripted[nextScripted]);
      pushed.common.timestamp = SDL_GetTicks();
      SDL_PushEvent(&pushed);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type == SDL_QUIT) {
        world.Quit();  // raises the pause first: the diner is saved as on a phone
      } else if (e.type == SDL_WINDOWEVENT) {
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
            input->ReleaseEverything();
            world.SetFocus(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            world.SetFocus(true);
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            minimised = true;
            input->ReleaseEverything();
            world.SetPaused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            if (minimised) {
              minimised = false;
              world.SetPaused(false);
            }
            break;
          case SDL_WINDOWEVENT_CLOSE:
            world.Quit();
            break;
          default:
            break;
        }
      } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F11) {
        if (!e.key.repeat) window->SetFullscreen(!window->fullscreen());
      } else if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_F3) {
        if (!e.key.repeat) frameCounter = !frameCounter;
      } else {
        input->Handle(e);
      }
    }
    if (world.quitRequested()) break;
    if (minimised && !measuring) {  // like a phone app in the background: nothing runs
      SDL_WaitEventTimeout(nullptr, 100);
      last = Clock::now();
      continue;
    }

    // Screenshots and benchmarks step a fixed 1/60 s, so that they show the same moment anywhere.
    const double elapsed = Seconds(frameStart - last);
    last = frameStart;
    const float step = measuring ? 1.0f / 60.0f : static_cast<float>(std::clamp(elapsed, 0.0, 0.25));
    const glm::ivec2 pixels = window->drawableSize();
    input->SetScreen(glm::vec2(pixels), glm::vec2(window->windowSize()));
    input->BeforeFrame(step);
    PressNext(world, glm::vec2(pixels), pending, lastPress);
    world.Step(step);
    if (world.quitRequested()) break;
    const auto simulated = Clock::now();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    renderer->Render(world, pixels, sprites.get());
    // Measured frames finish each part before the next, so that the time of each is its own.
    if (options.benchmarkFrames > 0) glFinish();
    const auto sceneDrawn = Clock::now();
    UiOverlay overlay = input->overlay();
    if (frameCounter && !recent.empty()) {
      double sum = 0.0;
      for (double t : recent) sum += t;
      const double mean = sum / static_cast<double>(recent.size());
      char text[64];
      std::snprintf(text, sizeof text, "%.0f fps  %.1f ms", mean > 0 ? 1.0 / mean : 0.0, mean * 1000.0);
      overlay.cornerText = text;
    }
    ui->Begin();
    ui->DrawWidgets(world, glm::vec2(pixels), sprites.get(), overlay);
    ui->DrawLabels(renderer->labels());
    ui->DrawOverlay(overlay, glm::vec2(pixels));
    ui->End();
    if (options.benchmarkFrames > 0) glFinish();
    const auto widgetsDrawn = Clock::now();

    ++frame;
    if (!options.screenshot.empty() && PlayTime(world) + 1e-6 >= options.after) {
      const Picture picture = ReadBackBuffer(pixels);
      if (WritePng(options.screenshot, picture, error)) {
        std::printf("screenshot %s: %dx%d after %.2f s of game time\n", options.screenshot.c_str(), picture.size.x, picture.size.y,
                    PlayTime(world));
      } else {
        log::Error("screenshot: " + error);
        exitCode = 1;
      }
      break;
    }
    window->Swap();
    // A software driver may queue frames and make a later swap pay for them: each measured frame
    // waits for its own drawing to finish.
    if (options.benchmarkFrames > 0) glFinish();

    const auto frameEnd = Clock::now();
    const double took = Seconds(frameEnd - frameStart);
    recent.push_back(took);
    if (recent.size() > 30) recent.pop_front();
    if (options.benchmarkFrames > 0) {
      // The frames before --benchmark-after (a menu, a play-through into service) do not count.
      if (PlayTime(world) < options.benchmarkAfter) {
        ++warmupUntil;
      } else if (frame > warmupUntil) {
        frameTimes.push_back(took);
        parts[0].push_back(Seconds(simulated - frameStart));
        parts[1].push_back(Seconds(sceneDrawn - simulated));
        parts[2].push_back(Seconds(widgetsDrawn - sceneDrawn));
        parts[3].push_back(Seconds(frameEnd - widgetsDrawn));
      }
      if (frame >= options.benchmarkFrames + warmupUntil) break;
    } else {
      // The player's cap (30 or 60 frames per second) holds on any display; without display
      // pacing (Xvfb, some drivers) the command line's cap holds too, instead of burning a core.
      const bool thirty = game::GameOptions::StoredFrameRateCap() == 30;
      double budget = window->vsync() ? 0.0 : cap;
      if (thirty) budget = std::max(budget, 1.0 / 30.0);
      const double remaining = budget - Seconds(Clock::now() - frameStart);
      if (remaining > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(remaining));
    }
  }

  if (options.benchmarkFrames > 0 && !frameTimes.empty()) {
    const double median = Percentile(frameTimes, 0.5) * 1000.0;
    const double p99 = Percentile(frameTimes, 0.99) * 1000.0;
    double sum = 0.0;
    for (double t : frameTimes) sum += t;
    const auto stats = renderer->stats();
    std::printf(
        "benchmark: %zu frames at %dx%d (%d renderers, %d draw calls): median %.2f ms (%.2f of 16.7 ms), 99th percentile %.2f ms "
        "(%.2f of 16.7 ms), %.1f frames/s\n",
        frameTimes.size(), window->drawableSize().x, window->drawableSize().y, stats.renderers, stats.drawCalls, median, median / 16.7,
        p99, p99 / 16.7, static_cast<double>(frameTimes.size()) / sum);
    std::printf("benchmark: median parts: simulation %.2f ms, scene %.2f ms, widgets %.2f ms, swap %.2f ms\n",
                Percentile(parts[0], 0.5) * 1000.0, Percentile(parts[1], 0.5) * 1000.0, Percentile(parts[2], 0.5) * 1000.0,
                Percentile(parts[3], 0.5) * 1000.0);
  }

  world.Quit();  // whichever way the window ended, the pause goes first
  input.reset();
  audio.SetBackend(nullptr);  // back to the silent backend before the mixer closes
  ui.reset();
  sprites.reset();
  renderer.reset();
  window.reset();
  SDL_Quit();
  return exitCode;
}

}  // namespace desktop
