/*
 * Checks the order in which a World calls component hooks by having small components write a line
 * per hook into one shared journal and comparing that journal with the expected sequence. A
 * typical test builds objects, clears the journal, runs one or more frames through the fixture,
 * and compares. Clearing just before the action under test matters, because the comparisons are
 * exact and entries from the setup would break them. Later tests swap scenes, quit, pause and
 * chain services through the same journal, or check references, lookups and captured log lines
 * instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Global rather than a fixture member, so that components and services declared outside the
// fixture can write to it without holding a pointer to the test.
std::vector<std::string> journal;

// Writes each hook it receives into the journal as "<label>.<Hook>".
class Recorder : public Component {
 public:
  explicit Recorder(std::string name = "r") : label(std::move(name)) {}
  std::string label;
  void Awake() override { journal.push_back(label + ".Awake"); }
  void OnEnable() override { journal.push_back(label + ".OnEnable"); }
  void Start() override { journal.push_back(label + ".Start"); }
  void Update() override { journal.push_back(label + ".Update"); }
  void LateUpdate() override { journal.push_back(label + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
  void OnApplicationPause(bool paused) override { journal.push_back(label + (paused ? ".Pause" : ".Resume")); }
  void OnApplicationQuit() override { journal.push_back(label + ".Quit"); }
};

Recorder* AddRecorder(SceneObject* o, std::string label) { return o->AddComponent<Recorder>(std::move(label)); }

// Each test gets a new fixture and so a new World, but the journal outlives both; SetUp empties it
// so that a test doesn't see entries left by an earlier one.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  void Step() { world.Step(1.0f / 60.0f); }
  World world;
};

using Journal = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderAndStartPrecedesTheFirstTick) {
  // Built detached and adopted at once, as a scene load or an instantiation does.
  auto tree = world.CreateDetached("root");
  AddRecorder(tree.get(), "a");
  AddRecorder(tree.get(), "b");
  // Adding components to a detached tree runs no hooks; adopting it does. Each component gets
  // Awake and OnEnable as a pair before the next one is woken, so "b" is not yet awake while "a"
  // is being enabled.
  world.Adopt(std::move(tree));
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));

  journal.clear();
  Step();
  // Within a frame the hooks run phase by phase across components: both Starts, then both Updates,
  // then both LateUpdates.
  EXPECT_EQ(journal, (Journal{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));

  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, HiddenObjectsWaitForTheirFirstShowingAndDisabledComponentsStillAwake) {
  auto tree = world.CreateDetached("root");
  tree->SetActive(false);
  AddRecorder(tree.get(), "a");
  auto* off = AddRecorder(tree.get(), "off");
  off->SetEnabled(false);
  SceneObject* root = world.Adopt(std::move(tree));
  Step();
  EXPECT_TRUE(journal.empty());

  root->SetActive(true);
  // Being disabled holds back OnEnable, Start and the ticks, but not Awake: "off" is woken with
  // its object and then stays silent in the frame below.
  EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "off.Awake"}));
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "a.LateUpdate"}));

  journal.clear();
  root->SetActive(false);
  root->SetActive(true);
  EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnEnable"}));  // no second Awake or Start
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"a.Update", "a.LateUpdate"}));
}

// Ticks only in Update; its class leaves FixedUpdate and LateUpdate to the base.
class UpdateOnly : public Component {
 public:
  explicit UpdateOnly(std::string name) : label(std::move(name)) {}
  std::string label;
  void Update() override { journal.push_back(label + ".Update"); }
};

// A class that one running component showed to need no FixedUpdate or LateUpdate loses its hidden
// components from those lists, never from the hooks it has; shown later they tick in creation order.
TEST_F(LifecycleTest, AClassSeenWithoutAHookKeepsTheHooksItHasForItsHiddenComponents) {
  // Created before "shown", so its two components come first in creation order although they begin
  // ticking three frames later.
  SceneObject* hidden = world.CreateObject("hidden");
  hidden->SetActive(false);
  hidden->AddComponent<UpdateOnly>("early");
  AddRecorder(hidden, "rec");
  SceneObject* shown = world.CreateObject("shown");
  shown->AddComponent<UpdateOnly>("late");
  // These frames let the world see a running UpdateOnly while "early" of the same class is still
  // hidden.
  for (int i = 0; i < 3; ++i) Step();
  EXPECT_EQ(journal, (Journal{"late.Update", "late.Update", "late.Update"}));

  journal.clear();
  hidden->SetActive(true);
  // Drops the Awake and OnEnable that showing the object has just journaled for "rec", leaving the
  // next comparison to cover a single frame.
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"rec.Start", "early.Update", "rec.Update", "late.Update", "rec.LateUpdate"}));
  // Made after the class is known: straight into the hooks it has.
  world.CreateObject("newer")->AddComponent<UpdateOnly>("newest");
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"early.Update", "rec.Update", "late.Update", "newest.Update", "rec.LateUpdate"}));
}

TEST_F(LifecycleTest, HidingAParentReachesTheWholeSubtree) {
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = world.CreateObject("child", parent);
  AddRecorder(child, "c");
  Step();
  journal.clear();
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // Hiding the parent leaves the child's own flag set; what changes is the combined state along
  // the hierarchy.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
  Step();
  EXPECT_EQ(journal, (Journal{"c.OnDisable"}));  // no ticks while hidden
}

TEST_F(LifecycleTest, ObjectsCreatedDuringATickStartOnTheNextFrame) {
  struct Spawner : Component {
    World* w = nullptr;
    void Update() override {
      if (!spawned) AddRecorder(w->CreateObject("spawned"), "s");
      spawned = true;
    }
    bool spawned = false;
  };
  world.CreateObject("spawner")->AddComponent<Spawner>()->w = &world;
  Step();
  // Awake and OnEnable run at once, inside the spawner's Update, but the new component gets
  // neither Start nor the LateUpdate of that same frame.
  EXPECT_EQ(journal, (Journal{"s.Awake", "s.OnEnable"}));
  journal.clear();
  Step();
  EXPECT_EQ(journal, (Journal{"s.Start", "s.Update", "s.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameAndEmptiesReferences) {
  SceneObject* parent = world.CreateObject("parent");
  SceneObject* child = world.CreateObject("child", parent);
  auto* recorder = AddRecorder(child, "c");
  ObjectRef<SceneObject> parentRef = parent;
  ObjectRef<SceneObject> childRef = child;
  ObjectRef<Recorder> recorderRef = recorder;
  Step();

  struct Killer : Component {
    ObjectRef<SceneObject> victim;
    bool sawVictimAfterDestroy = false;
    void Update() override {
      // The reference empties once the victim is gone, so later frames would return here instead
      // of destroying through a null pointer.
      if (!victim) return;
      Destroy(victim.get());
      sawVictimAfterDestroy = static_cast<bool>(victim);  // still there for the rest of the frame
    }
  };
  auto* killer = world.CreateObject("killer")->AddComponent<Killer>();
  killer->victim = parent;
  journal.clear();
  Step();
  EXPECT_TRUE(killer->sawVictimAfterDestroy);
  // Destroying the parent mid-frame still lets the child's component finish its LateUpdate; the
  // disable and destroy hooks follow at the end of the frame and reach down to the child.
  EXPECT_EQ(journal, (Journal{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.get(), nullptr);
  EXPECT_EQ(world.Find("parent"), nullptr);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsItsObject) {
  SceneObject* o = world.CreateObject("o");
  auto* a = AddRecorder(o, "a");
  AddRecorder(o, "b");
  Step();
  journal.clear();
  Destroy(a);
  Step();
  // A component marked for destruction no longer ticks; its hooks run at the end of the frame.
  EXPECT_EQ(journal, (Journal{"b.Update", "b.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
  EXPECT_EQ(o->components().size(), 1u);
  EXPECT_EQ(o->GetComponent<Recorder>()->label, "b");
}

TEST_F(LifecycleTest, PersistentObjectsSurviveASceneLoadAndOthersAreDestroyed) {
  world.SetSceneList({{"menu", ""}, {"game", ""}});
  world.SetSceneBuilder("menu", [](World& w) {
    SceneObject* keeper = w.CreateObject("keeper");
    AddRecorder(keeper, "k");
    w.DontDestroyOnLoad(keeper);
    AddRecorder(w.CreateObject("menuOnly"), "m");
  });
  world.SetSceneBuilder("game", [](World& w) { AddRecorder(w.CreateObject("gameOnly"), "g"); });
  ASSERT_TRUE(world.LoadSceneNow(0));
  Step();
  journal.clear();
  // Unlike LoadSceneNow above, this queues the load. Build indices follow the scene list, so 0 is
  // "menu" and 1 is "game".
  ASSERT_TRUE(world.LoadScene(1));
  Step();  // the load happens at the end of this frame
  EXPECT_EQ(world.activeSceneName(), "game");
  EXPECT_NE(world.Find("keeper"), nullptr);
  EXPECT_EQ(world.Find("menuOnly"), nullptr);
  EXPECT_NE(world.Find("gameOnly"), nullptr);
  // The old scene finishes its frame and is torn down before the new one wakes. "k" gets no
  // OnDisable or OnDestroy, and "g" has no Start yet, since that waits for the next frame.
  const Journal expected{"k.Update", "m.Update", "k.LateUpdate", "m.LateUpdate", "m.OnDisable",
                         "m.OnDestroy", "g.Awake", "g.OnEnable"};
  EXPECT_EQ(journal, expected);
  log::ScopedCapture capture;
  EXPECT_FALSE(world.LoadScene(7));
  EXPECT_TRUE(capture.contains("no scene with build index 7"));
}

struct Manager : Component {
  // Static, so it outlasts any single World; the test resets it before and after use to keep one
  // run from affecting another.
  static inline ObjectRef<Manager> instance;
  void Awake() override { ClaimSingleInstance(this, instance); }
};

TEST_F(LifecycleTest, TheSecondSingleInstanceDestroysItsOwnObject) {
  Manager::instance.reset();
  auto* first = world.CreateObject("first")->AddComponent<Manager>();
  world.CreateObject("second")->AddComponent<Manager>();
  Step();
  EXPECT_EQ(Manager::instance.get(), first);
  EXPECT_NE(world.Find("first"), nullptr);
  EXPECT_EQ(world.Find("second"), nullptr);
  Manager::instance.reset();
}

TEST_F(LifecycleTest, QuitRaisesThePauseFirst) {
  AddRecorder(world.CreateObject("o"), "a");
  Step();
  journal.clear();
  world.Quit();
  // Both hooks have run by the time Quit returns, without a Step.
  EXPECT_EQ(journal, (Journal{"a.Pause", "a.Quit"}));
  EXPECT_TRUE(world.quitRequested());
  world.Quit();  // once only
  EXPECT_EQ(journal.size(), 2u);
}

TEST_F(LifecycleTest, OpeningAnAddressHeadlessIsRecorded) {
  world.OpenURL("https://example.org/more");
  ASSERT_EQ(world.openedUrls().size(), 1u);
  EXPECT_EQ(world.openedUrls().front(), "https://example.org/more");
}

// Services hear of a pause after every component, and a service may start another one while
// the world walks the list of services (the list grows under the walk).
template <int N>
struct ChainService : WorldService {
  explicit ChainService(World& w) : world(w) {}
  World& world;
  void FixedStep(float) override {
    journal.push_back("s" + std::to_string(N) + ".FixedStep");
    // Ends the chain at N = 40; without the compile-time condition the template would instantiate
    // itself without end.
    if constexpr (N < 40) world.EnsureService<ChainService<N + 1>>(world);
  }
  void AfterApplicationPause(bool paused) override {
    // One service speaks for the whole chain, so a pause adds a single line however many services
    // have been started.
    if (N == 0) journal.push_back(paused ? "s0.AfterPause" : "s0.AfterResume");
  }
};

TEST_F(LifecycleTest, ServicesStartedByServicesJoinTheWalkAndHearThePauseAfterTheComponents) {
  AddRecorder(world.CreateObject("a"), "a");
  world.EnsureService<ChainService<0>>(world);
  world.Step(0.1f);  // a few fixed steps
  // Each service starts the next from its own fixed step. If newcomers had to wait for the
  // following fixed step, the few steps in 0.1 s could not reach number 40, so its entry shows
  // that they join the walk already under way.
  EXPECT_GE(std::count(journal.begin(), journal.end(), "s40.FixedStep"), 1);
  journal.clear();
  world.SetPaused(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Pause", "s0.AfterPause"}));
}

TEST_F(LifecycleTest, ATemplateNameThatLeavesTheTemplatesFolderIsRefused) {
  log::ScopedCapture capture;
  // Covers both ways out of the folder, climbing with ".." and an absolute path; each yields null,
  // and the log check below looks for the first one's message.
  EXPECT_EQ(world.GetTemplate("../scenes/main_menu"), nullptr);
  EXPECT_EQ(world.GetTemplate("/etc/passwd"), nullptr);
  EXPECT_TRUE(capture.contains("'../scenes/main_menu' is not a template name: it leaves the templates folder"));
}

}  // namespace
