// The engine's frame loop under load: 10,000 ticking components and 1,000 routines waiting on
// timers, frame waits and conditions, stepped at 60 frames a second.
#include <benchmark/benchmark.h>

#include "platform/scene/world.h"

using namespace platform;

namespace {

class Spinner : public Component {
 public:
  float angle = 0.0f;
  void Update() override { angle += 100.0f * world().deltaTime(); }
};

class Waiter : public Component {
 public:
  // Counts how often the condition in Loop is tested, not the turns of the loop.
  int laps = 0;
  void Start() override { StartRoutine(Loop()); }
  Routine Loop() {
    for (;;) {
      co_await Seconds{0.25f};
      co_await NextFrame{};
      // The test itself changes laps: the first turn passes at 0 and leaves 1, the next fails at
      // 1, then passes at 2 and leaves 3. From the second turn on, each wait takes two tests.
      co_await Until{[this] { return (laps++ & 1) == 0; }};
    }
  }
};

void BM_FrameLoop(benchmark::State& state) {
  World world;
  const int components = static_cast<int>(state.range(0));
  const int routines = static_cast<int>(state.range(1));
  for (int i = 0; i < components; ++i) {
    SceneObject* o = world.CreateObject("spinner");
    o->AddComponent<Spinner>();
  }
  for (int i = 0; i < routines; ++i) world.CreateObject("waiter")->AddComponent<Waiter>();
  // Launches the routines before the timed loop, which then measures only running frames.
  world.Step(1.0f / 60.0f);  // Starts
  for (auto _ : state) world.Step(1.0f / 60.0f);
  // Rate and invert together give time / (iterations * 0.0167), so a step of 1.67 ms reads as 0.1.
  state.counters["frame_budget_fraction"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 0.0167,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameLoop)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace
