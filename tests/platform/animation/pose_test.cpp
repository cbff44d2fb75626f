#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator.h"
#include "platform/animation/pose.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Where a part's far end (a limb hanging straight down from its joint) points after the pose.
glm::vec3 Hanging(const PartPose& pose) { return pose.rotation * glm::vec3(0.0f, -1.0f, 0.0f); }

float Degrees(const PartPose& pose) { return glm::degrees(glm::angle(pose.rotation)); }

TEST(PoseTest, LimbsSwingAndBendAsTheMotionSays) {
  struct Case {
    const char* part;
    const char* motion;
    float cycles;
    glm::vec3 hangs;  // where a hanging limb points, roughly
  };
  const float s25 = std::sin(glm::radians(25.0f)), c25 = std::cos(glm::radians(25.0f));
  const float s20 = std::sin(glm::radians(20.0f)), c20 = std::cos(glm::radians(20.0f));
  const Case cases[] = {
      // A quarter into the walk the left leg is forward and the right arm with it.
      {"leg_l", "walk", 0.25f, {0, -c25, s25}},
      {"arm_r", "walk", 0.25f, {0, -c20, s20}},
      // The right leg and the left arm are back.
      {"leg_r", "walk", 0.25f, {0, -c25, -s25}},
      {"arm_l", "walk", 0.25f, {0, -c20, -s20}},
      // Half a cycle on, the swing has turned round.
      {"leg_l", "walk", 0.75f, {0, -c25, -s25}},
      // Seated, the legs point straight forward.
      {"leg_l", "sit", 0.3f, {0, 0, 1}},
      {"leg_r", "sit", 0.0f, {0, 0, 1}},
      // Seated customers eat: at the start of a cycle the hand rests on the table, half a cycle
      // on it is up at the mouth.
      {"arm_r", "sit", 0.0f, {0, -std::cos(glm::radians(35.0f)), std::sin(glm::radians(35.0f))}},
      {"arm_r", "sit", 0.5f, {0, -std::cos(glm::radians(135.0f)), std::sin(glm::radians(135.0f))}},
      // Carrying, the arms hold forward whatever the legs do.
      {"arm_l", "carry", 0.4f, {0, -std::cos(glm::radians(70.0f)), std::sin(glm::radians(70.0f))}},
      // An open sign sways on its hooks: back a quarter in, forward three quarters in.
      {"board", "swing", 0.25f, {0, -std::cos(glm::radians(6.0f)), -std::sin(glm::radians(6.0f))}},
      {"board", "swing", 0.75f, {0, -std::cos(glm::radians(6.0f)), std::sin(glm::radians(6.0f))}},
  };
  for (const Case& c : cases) {
    const glm::vec3 got = Hanging(PoseOf(c.part, c.motion, c.cycles, 0.82f));
    EXPECT_NEAR(got.x, c.hangs.x, 1e-4f) << c.part << " " << c.motion;
    EXPECT_NEAR(got.y, c.hangs.y, 1e-4f) << c.part << " " << c.motion;
    EXPECT_NEAR(got.z, c.hangs.z, 1e-4f) << c.part << " " << c.motion;
  }
}

TEST(PoseTest, UnknownPartsAndMotionsStayAtRest) {
  const std::pair<const char*, const char*> rest[] = {
      {"tail", "walk"}, {"Head", "idle"}, {"leg_l", "dance"}, {"leg_l", ""}, {"torso", "swing"}};
  for (const auto& [part, motion] : rest) {
    const PartPose pose = PoseOf(part, motion, 0.25f, 0.82f);
    EXPECT_NEAR(Degrees(pose), 0.0f, 1e-3f) << part << " " << motion;
    EXPECT_EQ(pose.offset, glm::vec3(0.0f)) << part << " " << motion;
  }
  EXPECT_FALSE(IsPosedPart("Legs"));
  EXPECT_TRUE(IsPosedPart("arm_r"));
}

TEST(PoseTest, SittingLowersTheWholeBodyOntoTheSeat) {
  // Hips 0.82 m up: the thighs (0.085 under the joint) come down onto a 0.45 m seat.
  for (const char* part : {"torso", "head", "arm_r", "leg_l"})
    EXPECT_NEAR(PoseOf(part, "sit", 0.0f, 0.82f).offset.y, -(0.82f - 0.45f - 0.085f), 1e-5f) << part;
  // Hips already at the seat: nothing to drop.
  EXPECT_EQ(PoseOf("torso", "sit", 0.0f, 0.4f).offset, glm::vec3(0.0f));
}

TEST(PoseTest, TheGamesParametersPickTheShownMotion) {
  World world;
  const Json scene = Json::parse(R"({"objects": [{"name": "Customer", "components": [{"type": "Animator",
      "defaultState": "Idle", "parameters": ["moving", "sit", "pick"],
      "states": [{"name": "Idle", "motion": "idle", "length": 2.0}, {"name": "Walk", "motion": "walk", "length": 0.5},
                 {"name": "Sit", "motion": "sit", "length": 1.0}, {"name": "Carry", "motion": "carry", "length": 1.0}]}]}]})");
  LoadSceneJson(world, scene, "customer.json");
  auto* animator = world.Find("Customer")->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  animator->Advance(1.0f);
  struct Case {
    bool moving, sit, pick;
    const char* motion;
    float cycles;
  };
  // Leaving after the meal all three are set: walking wins.
  const Case cases[] = {{false, false, false, "idle", 0.5f}, {true, false, false, "walk", 2.0f},
                        {false, false, true, "carry", 1.0f}, {false, true, true, "sit", 1.0f},
                        {true, true, true, "walk", 2.0f}};
  for (const Case& c : cases) {
    animator->SetBool("moving", c.moving);
    animator->SetBool("sit", c.sit);
    animator->SetBool("pick", c.pick);
    const ShownMotion shown = MotionOf(*animator);
    EXPECT_EQ(shown.motion, c.motion);
    EXPECT_NEAR(shown.cycles, c.cycles, 1e-4f) << c.motion;
  }
}

}  // namespace
