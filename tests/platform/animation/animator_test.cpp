/*
 * Checks how an Animator picks its state, counts time in it and keeps its bool parameters. The
 * fixture loads one animator from scene JSON, and the tests then change it directly and step the
 * world in fixed frames, comparing the state time with the frames run. Enabling again, Rebind and
 * Instantiate each reset a different part of the runtime state, and the tests pin down which part
 * survives. The file tests build their own worlds to cover faulty scene data and copying.
 */
#include <gtest/gtest.h>

#include "platform/animation/animator.h"
#include "platform/log/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log::SetDiagnosticsEnabled(true);
    // The hands: one state per tool, "Apply" while the tool works.
    const Json scene = Json::parse(R"({"objects": [{"name": "Hands", "components": [{"type": "Animator",
        "states": ["EmptyHand", {"name": "WallBrush", "motion": "swing", "length": 0.5}, {"name": "Pour", "loop": false, "length": 2}],
        "parameters": ["Apply", {"name": "Ready", "value": true}], "applyRootMotion": true}]}]})");
    // Captures log lines while the scene loads, so an unexpected complaint about the scene text
    // fails here instead of confusing a later check. The first line is read only when the check
    // fails, so an empty capture is no problem.
    log::ScopedCapture capture;
    LoadSceneJson(world, scene, "hands.json");
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
    hands = world.Find("Hands")->GetComponent<Animator>();
    ASSERT_NE(hands, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(kFrame);
  }
  World world;
  Animator* hands = nullptr;
};

TEST_F(AnimatorTest, AuthoredStatesAndParametersLoad) {
  EXPECT_EQ(hands->currentState(), "EmptyHand");  // no default named: the first state
  ASSERT_NE(hands->FindState("WallBrush"), nullptr);
  EXPECT_EQ(hands->FindState("WallBrush")->motion, "swing");
  EXPECT_TRUE(hands->applyRootMotion);
  EXPECT_FALSE(hands->GetBool("Apply"));
  EXPECT_TRUE(hands->GetBool("Ready"));
}

TEST_F(AnimatorTest, PlaySwitchesStatesAndAnUnknownStateChangesNothing) {
  Frames(30);
  EXPECT_NEAR(hands->timeInState(), 30 * kFrame, 1e-4f);
  ASSERT_TRUE(hands->Play("WallBrush"));
  EXPECT_EQ(hands->currentState(), "WallBrush");
  EXPECT_EQ(hands->timeInState(), 0.0f);
  Frames(15);
  // Fifteen frames are 0.25 seconds, half of this state's 0.5 second length.
  EXPECT_NEAR(hands->normalizedTime(), 0.5f, 1e-3f);

  // Playing the playing state again keeps its time; with a time it restarts there.
  EXPECT_TRUE(hands->Play("WallBrush"));
  EXPECT_NEAR(hands->normalizedTime(), 0.5f, 1e-3f);
  EXPECT_TRUE(hands->Play("WallBrush", 0.0f));
  EXPECT_EQ(hands->timeInState(), 0.0f);

  log::ScopedCapture capture;
  // The serial must not move on a refused Play, so code watching it sees no state change that
  // didn't happen.
  const auto serial = hands->stateSerial();
  EXPECT_FALSE(hands->Play("wallbrush"));  // names are exact
  EXPECT_EQ(hands->currentState(), "WallBrush");
  EXPECT_EQ(hands->stateSerial(), serial);
  EXPECT_TRUE(capture.contains("no state named 'wallbrush'"));
}

TEST_F(AnimatorTest, TimeFollowsTheGameClockAndStopsWhileDisabled) {
  hands->Play("Pour");
  world.SetTimeScale(0.5f);
  Frames(60);
  // Sixty frames are one real second, which at half speed adds 0.5 seconds of state time.
  EXPECT_NEAR(hands->timeInState(), 0.5f, 1e-3f);
  world.SetTimeScale(1.0f);
  Frames(120);
  // The state has now been given 2.5 seconds against a length of 2, so the time must be held at
  // the end rather than wrap or run on.
  EXPECT_EQ(hands->normalizedTime(), 1.0f);  // a state that does not loop stays at its end

  hands->SetEnabled(false);
  const float frozen = hands->timeInState();
  Frames(10);
  EXPECT_EQ(hands->timeInState(), frozen);
}

TEST_F(AnimatorTest, EnablingAgainStartsOverInTheDefaultStateKeepingParameters) {
  // A knife or a basket: the animation runs while the animator is enabled, from its start each time.
  hands->defaultState = "Pour";
  hands->Play("WallBrush");
  hands->SetBool("Apply", true);
  Frames(5);
  hands->SetEnabled(false);
  hands->SetEnabled(true);
  EXPECT_EQ(hands->currentState(), "Pour");
  EXPECT_EQ(hands->timeInState(), 0.0f);
  EXPECT_TRUE(hands->GetBool("Apply"));
}

TEST_F(AnimatorTest, BoolsAndRebind) {
  hands->SetBool("Apply", true);
  hands->SetBool("Ready", false);
  EXPECT_TRUE(hands->GetBool("Apply"));
  EXPECT_FALSE(hands->GetBool("Ready"));

  log::ScopedCapture capture;
  // Setting an undeclared parameter must not create it. It logs a line, and reading the name gives
  // false.
  hands->SetBool("moving", true);
  EXPECT_FALSE(hands->GetBool("moving"));
  EXPECT_FALSE(hands->HasParameter("moving"));
  EXPECT_TRUE(capture.contains("no parameter named 'moving'"));

  hands->Play("WallBrush");
  Frames(3);
  hands->Rebind();
  EXPECT_EQ(hands->currentState(), "EmptyHand");
  EXPECT_EQ(hands->timeInState(), 0.0f);
  // Unlike enabling again, Rebind also puts parameters back to their authored values, so Apply
  // falls to false and Ready returns to true.
  EXPECT_FALSE(hands->GetBool("Apply"));
  EXPECT_TRUE(hands->GetBool("Ready"));  // back to the authored value
  EXPECT_EQ(hands->rebindCount(), 1u);
}

TEST(AnimatorFileTest, AStateWithoutANameIsAnErrorNamingTheField) {
  World world;
  log::ScopedCapture capture;
  // The second state has no name and the only parameter is a number. Each error must give the
  // index of its entry, and the valid first state must still load.
  LoadSceneJson(world, Json::parse(R"({"objects": [{"name": "Door", "components": [{"type": "Animator",
      "states": ["Closed", {"motion": "swing"}], "parameters": [42]}]}]})"),
                "door.json");
  EXPECT_TRUE(capture.contains("door.json: object 'Door': component 'Animator': field 'states[1]': a state needs a name"));
  EXPECT_TRUE(capture.contains("field 'parameters[0]'"));
  // What loaded still works.
  Animator* a = world.Find("Door")->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->currentState(), "Closed");
}

TEST(AnimatorFileTest, InstantiateCopiesTheAuthoredSetupNotTheRuntimeState) {
  World world;
  auto* a = world.CreateObject("Customer")->AddComponent<Animator>();
  a->states.resize(2);
  a->states[0].name = "Idle";
  a->states[1].name = "Walk";
  a->parameters.resize(1);
  a->parameters[0].name = "moving";
  // The source is moved out of its first state and its parameter set before copying. The copy must
  // have both states, yet start in Idle with moving false.
  a->Play("Walk");
  a->SetBool("moving", true);
  Animator* copy = world.Instantiate(a->object())->GetComponent<Animator>();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->HasState("Walk"));
  EXPECT_EQ(copy->currentState(), "Idle");
  EXPECT_FALSE(copy->GetBool("moving"));
}

}  // namespace
