// The player's control settings on the engine side: where the movement joystick sits (fixed,
// floating, mirrored for the left hand), its dead zone, and the inverted look.
#include <gtest/gtest.h>

#include "platform/input/first_person_controller.h"
#include "platform/input/input_state.h"
#include "platform/input/touch_controls.h"
#include "platform/scene/world.h"
#include "support/scene_builders.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct PadCase {
  const char* name;
  bool floating;
  bool mirrored;
  glm::vec2 press;         // where the thumb lands (y up)
  glm::vec2 drag;          // where it moves to
  glm::vec2 padCenter;     // where the pad is during the drag
  glm::vec2 direction;     // what the axes read
};

class JoystickPlacementTest : public ::testing::TestWithParam<PadCase> {};

// A pad of range 100 at (200, 200) on a 1280-pixel-wide screen.
TEST_P(JoystickPlacementTest, PadSitsWhereTheSettingsPutIt) {
  const PadCase& c = GetParam();
  World world;
  auto* stick = world.CreateObject("Joystick")->AddComponent<Joystick>();
  stick->center = {200, 200};
  stick->handleRange = 100;
  stick->deadZone = 0.1f;
  stick->floating = c.floating;
  stick->mirrored = c.mirrored;
  stick->screenWidth = 1280;
  stick->OnPointerDown(c.press);
  stick->OnDrag(c.drag);
  EXPECT_EQ(stick->padCenter(), c.padCenter);
  EXPECT_NEAR(stick->Horizontal(), c.direction.x, 1e-5f);
  EXPECT_NEAR(stick->Vertical(), c.direction.y, 1e-5f);
  stick->OnPointerUpcall();
  EXPECT_EQ(stick->padCenter(), stick->homeCenter()) << "released, the pad goes back to its place";
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, JoystickPlacementTest,
    ::testing::Values(
        // Fixed: a thumb landing 150 px right of the pad already pushes full right.
        PadCase{"fixed", false, false, {350, 200}, {350, 200}, {200, 200}, {1.0f, 0.0f}},
        // Floating: the same landing is the new centre, so only the drag counts.
        PadCase{"floating", true, false, {350, 200}, {350, 250}, {350, 200}, {0.0f, 0.5f}},
        // Mirrored: the pad rests 200 px from the right edge; right still strafes right.
        PadCase{"mirrored", false, true, {1080, 200}, {1130, 200}, {1080, 200}, {0.5f, 0.0f}},
        PadCase{"mirrored_floating", true, true, {900, 300}, {900, 220}, {900, 300}, {0.0f, -0.8f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoystickDeadZoneTest, SmallPushesReadZeroUpToTheDeadZone) {
  World world;
  auto* stick = world.CreateObject("Joystick")->AddComponent<Joystick>();
  stick->center = {200, 200};
  stick->handleRange = 100;
  for (const float zone : {0.1f, 0.25f, 0.4f}) {
    stick->deadZone = zone;
    stick->OnPointerDown({200 + 100 * zone + 1, 200});  // just outside
    EXPECT_GT(stick->Horizontal(), 0.0f) << zone;
    stick->OnDrag({200 + 100 * zone - 1, 200});  // just inside
    EXPECT_EQ(stick->Horizontal(), 0.0f) << zone;
    stick->OnPointerUpcall();
  }
}

class LookOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::Box(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    SceneObject* player = world.CreateObject("Player");
    camera = world.CreateObject("Camera", player);
    body = player->AddComponent<FirstPersonController>();
    body->viewObject = camera;
    world.Step(kFrame);
  }
  // Pitch after one frame of looking up by 100 units.
  float PitchAfterLookingUp() {
    body->SetLookAngles(0.0f, 0.0f);
    PlayerInput::Of(world).state.look = {0.0f, 100.0f};
    world.Step(kFrame);
    return body->pitch();
  }
  World world;
  SceneObject* camera = nullptr;
  FirstPersonController* body = nullptr;
};

TEST_F(LookOptionsTest, InvertedLookTurnsTheOtherWayAndAStoppedClockHoldsTheView) {
  const float normal = PitchAfterLookingUp();
  ASSERT_LT(normal, 0.0f) << "looking up is a negative pitch";
  body->invertLook = true;
  EXPECT_FLOAT_EQ(PitchAfterLookingUp(), -normal);

  world.SetTimeScale(0.0f);  // the pause menu
  EXPECT_FLOAT_EQ(PitchAfterLookingUp(), 0.0f);
  const glm::vec3 feet = body->object()->position();
  PlayerInput::Of(world).state.move = {0.0f, 1.0f};
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  EXPECT_EQ(body->object()->position(), feet);
}

}  // namespace
