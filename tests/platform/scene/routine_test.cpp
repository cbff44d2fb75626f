/*
 * Checks coroutines and delayed calls that a component starts and the world resumes while it
 * steps. A host component collects events, and the tests step a fixed 60 frames per second and
 * compare which events have appeared. They cover the kinds of wait, game time against real time,
 * nesting, and what stops a routine: hiding or destroying its owner, or an explicit stop. Delayed
 * calls by name follow different rules for a hidden owner and are tested at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Host : public Component {
 public:
  std::vector<std::string> events;
  int calls = 0;
  void Op() { events.push_back("Op@" + std::to_string(world().clock().frameCount)); ++calls; }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Invoke finds its operation by name, so the method must be registered first. This runs for
  // RoutineTest and again for the derived RoutineScaleTest, so in one process the same
  // registration can happen twice.
  static void SetUpTestSuite() { ComponentRegistry::Shared().Register<Host>("Host").Method("Op", &Host::Op); }
  void SetUp() override {
    object = world.CreateObject("host");
    host = object->AddComponent<Host>();
    // One frame passes before each test body, so the host is past its first frame when routines
    // start.
    world.Step(kFrame);
  }
  // Steps until the predicate holds; returns the game time at that moment.
  double StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !done(); ++i) world.Step(kFrame);
    return world.time();
  }
  World world;
  SceneObject* object = nullptr;
  Host* host = nullptr;
};

// The parameters are copied into the coroutine frame, but the host is only a pointer and must
// outlive the routine.
Routine Waiter(Host* host, float seconds) {
  host->events.push_back("begin");
  co_await Seconds{seconds};
  host->events.push_back("end");
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitAndNeverEndsAWaitInTheSameFrame) {
  // The host is passed as a parameter and not captured: parameters live in the coroutine frame,
  // while captures stay in the lambda object and would dangle if it were gone when the routine
  // resumes.
  auto frames = [](Host* h) -> Routine {
    h->events.push_back("a");
    co_await NextFrame{};
    h->events.push_back("b");
    // A wait of zero seconds still gives up the rest of the frame, so "c" appears one Step after
    // "b".
    co_await Seconds{0.0f};
    h->events.push_back("c");
  };
  host->StartRoutine(frames(host));
  EXPECT_EQ(host->events, (std::vector<std::string>{"a"}));
  world.Step(kFrame);
  EXPECT_EQ(host->events, (std::vector<std::string>{"a", "b"}));
  world.Step(kFrame);
  EXPECT_EQ(host->events, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

// The expected real time is the wait divided by the scale: 1 second at scale 0.5 takes 2 real
// seconds, and 3 seconds at scale 2 take 1.5.
struct ScaleCase {
  float timeScale;
  float wait;
  double expectedRealSeconds;
};

class RoutineScaleTest : public RoutineTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(RoutineScaleTest, SecondsAreGameTimeUnderTheTimeScale) {
  const ScaleCase c = GetParam();
  world.SetTimeScale(c.timeScale);
  const double realStart = world.clock().unscaledTime;
  host->StartRoutine(Waiter(host, c.wait));
  StepUntil([&] { return host->events.size() == 2; });
  ASSERT_EQ(host->events.size(), 2u);
  // Waits end only on frame boundaries, so the result may be off by a frame; the tolerance of 1.5
  // frames is 0.025 seconds.
  EXPECT_NEAR(world.clock().unscaledTime - realStart, c.expectedRealSeconds, 1.5 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Scales, RoutineScaleTest,
                         ::testing::Values(ScaleCase{1.0f, 2.0f, 2.0}, ScaleCase{0.5f, 1.0f, 2.0},
                                           ScaleCase{2.0f, 3.0f, 1.5}));

TEST_F(RoutineTest, TimeScaleZeroHoldsGameTimeWaitsButNotRealTimeWaits) {
  world.SetTimeScale(0.0f);
  host->StartRoutine(Waiter(host, 0.5f));
  auto real = [](Host* h) -> Routine {
    co_await RealSeconds{0.5f};
    h->events.push_back("real");
  };
  host->StartRoutine(real(host));
  // 120 frames are 2 real seconds, four times the wait, yet the game-time routine never gets to
  // its "end".
  for (int i = 0; i < 120; ++i) world.Step(kFrame);
  EXPECT_EQ(host->events, (std::vector<std::string>{"begin", "real"}));
}

TEST_F(RoutineTest, HidingTheOwnerStopsItsRoutinesForGood) {
  host->StartRoutine(Waiter(host, 0.5f));
  world.Step(kFrame);
  object->SetActive(false);
  EXPECT_EQ(world.runningRoutineCount(), 0u);
  object->SetActive(true);
  // Showing the object again does not revive the routine, although 2 seconds pass and it had less
  // than 0.5 left.
  for (int i = 0; i < 120; ++i) world.Step(kFrame);
  EXPECT_EQ(host->events, (std::vector<std::string>{"begin"}));
  // And a hidden object cannot start one.
  object->SetActive(false);
  // An id of 0 means that no routine was started.
  EXPECT_EQ(host->StartRoutine(Waiter(host, 0.1f)), 0u);
}

TEST_F(RoutineTest, DestroyingTheOwnerStopsItsRoutinesAndFreesTheirFrames) {
  auto token = std::make_shared<int>(1);
  auto holder = [](Host* h, std::shared_ptr<int> t) -> Routine {
    co_await Until{[] { return false; }};
    h->events.push_back("never");
    (void)t;
  };
  host->StartRoutine(holder(host, token));
  // One count is the test's own pointer and the other is the copy in the suspended coroutine
  // frame. The fall to 1 below therefore proves that the frame was destroyed and not just
  // forgotten.
  EXPECT_EQ(token.use_count(), 2);
  Destroy(object);
  world.Step(kFrame);
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, UntilIsCheckedOncePerFrameAfterTheTick) {
  int flag = 0;
  auto until = [](Host* h, int* f) -> Routine {
    co_await Until{[f] { return *f == 3; }};
    h->events.push_back("done");
  };
  host->StartRoutine(until(host, &flag));
  for (int i = 0; i < 5; ++i) {
    ++flag;
    world.Step(kFrame);
    // The flag is raised before the Step, so the routine goes on within the very frame in which
    // the flag becomes 3, not one frame later.
    EXPECT_EQ(host->events.size(), flag >= 3 ? 1u : 0u) << "flag " << flag;
  }
}

TEST_F(RoutineTest, AnInnerRoutineRunsToItsEndBeforeTheOuterGoesOn) {
  auto inner = [](Host* h) -> Routine {
    h->events.push_back("inner begin");
    co_await Seconds{0.1f};
    h->events.push_back("inner end");
  };
  auto outer = [inner](Host* h) -> Routine {
    h->events.push_back("outer begin");
    // Awaiting an inner routine runs it at once to its first wait, which is why both "begin"
    // events are there before any Step.
    co_await inner(h);
    h->events.push_back("outer end");
  };
  host->StartRoutine(outer(host));
  EXPECT_EQ(host->events, (std::vector<std::string>{"outer begin", "inner begin"}));
  StepUntil([&] { return host->events.size() == 4; });
  EXPECT_EQ(host->events, (std::vector<std::string>{"outer begin", "inner begin", "inner end", "outer end"}));
}

TEST_F(RoutineTest, ARoutineThatHidesItsOwnObjectStopsSafely) {
  auto selfHide = [](Host* h) -> Routine {
    co_await NextFrame{};
    h->object()->SetActive(false);
    // Hiding the object does not cut the routine off in mid-statement: it runs on to its next wait
    // and is never resumed from there.
    h->events.push_back("hid");
    co_await NextFrame{};
    h->events.push_back("after");
  };
  host->StartRoutine(selfHide(host));
  for (int i = 0; i < 5; ++i) world.Step(kFrame);
  EXPECT_EQ(host->events, (std::vector<std::string>{"hid"}));
  EXPECT_EQ(world.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
  const RoutineId a = host->StartRoutine(Waiter(host, 0.2f));
  host->StartRoutine(Waiter(host, 0.2f));
  host->StopRoutine(a);
  // Both waits are equally long, so if the stopped routine had survived, its "end" would come in
  // the same frame and make four events.
  StepUntil([&] { return host->events.size() == 3; }, 60);
  EXPECT_EQ(host->events, (std::vector<std::string>{"begin", "begin", "end"}));
}

TEST_F(RoutineTest, DelayedCallsRunOnceAfterTheirDelayInGameTime) {
  world.SetTimeScale(0.5f);
  host->Invoke("Op", 1.0f);
  EXPECT_TRUE(host->IsInvoking("Op"));
  const double start = world.clock().unscaledTime;
  StepUntil([&] { return host->calls > 0; });
  EXPECT_NEAR(world.clock().unscaledTime - start, 2.0, 1.5 * kFrame);
  // Another second of real time, to show that the call does not repeat.
  for (int i = 0; i < 60; ++i) world.Step(kFrame);
  EXPECT_EQ(host->calls, 1);
  EXPECT_FALSE(host->IsInvoking("Op"));
}

TEST_F(RoutineTest, DelayedCallsRunOnAHiddenObjectButNotOnADestroyedComponent) {
  host->Invoke("Op", 0.1f);
  object->SetActive(false);
  // 30 frames are half a second, well past the delay of 0.1. Unlike a routine, a delayed call is
  // not dropped when its object is hidden.
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  EXPECT_EQ(host->calls, 1);

  object->SetActive(true);
  auto* other = world.CreateObject("other")->AddComponent<Host>();
  other->Invoke("Op", 0.1f);
  Destroy(other);
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  EXPECT_EQ(world.FindObjectsOfType<Host>().size(), 1u);
}

TEST_F(RoutineTest, CancelledAndUnknownDelayedCallsDoNotRun) {
  host->Invoke("Op", 0.1f);
  host->CancelInvoke("Op");
  log::ScopedCapture capture;
  host->Invoke("NoSuchOperation", 0.1f);
  // The unknown name is reported by Invoke itself, before any frame has passed.
  EXPECT_TRUE(capture.contains("NoSuchOperation"));
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  EXPECT_EQ(host->calls, 0);
}

}  // namespace
