/*
 * Exercises FirstPersonController in a small world of boxes: walking, wall sliding, steps,
 * looking, on-screen controls, hand animation, footsteps and triggers. Input goes into
 * PlayerInput::Of(world).state or into the Joystick and TouchPad components, and takes effect when
 * world.Step runs the next frame. Move axes stay set until they are cleared, while a look delta is
 * used up by one frame. The last test builds the same arrangement from scene JSON to check that
 * the references and settings arrive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_state.h"
#include "platform/input/touch_controls.h"
#include "platform/log/log.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "support/scene_builders.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using testsupport::Box;

// Keeps the tag of each collider that enters, so a test can see both who set off the trigger and
// how many times.
class EntryLog : public Component {
 public:
  std::vector<std::string> tags;
  void OnTriggerEnter(Collider* other) override { tags.push_back(other->object()->tag()); }
};

class ControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The box is 1 m thick and centred at -0.5, which puts the walking surface at y = 0, the
    // height the tests compare against.
    Box(world, "Floor", {0, -0.5f, 0}, {40, 1, 40});
    player = world.CreateObject("Player");
    player->SetTag("Player");
    // The camera is a child of the player, so turning the body carries the view along.
    camera = world.CreateObject("Camera", player);
    camera->SetLocalPosition({0, 1.6f, 0});
    body = player->AddComponent<FirstPersonController>();
    body->viewObject = camera;
  }
  // Holds the axes for the given time in fixed frames, then zeroes them, since a move left in the
  // shared input state would go on pushing the body in later steps.
  void Walk(glm::vec2 axes, float seconds) {
    PlayerInput::Of(world).state.move = axes;
    for (float t = 0.0f; t < seconds; t += kFrame) world.Step(kFrame);
    PlayerInput::Of(world).state.move = glm::vec2(0.0f);
  }
  World world;
  SceneObject* player = nullptr;
  SceneObject* camera = nullptr;
  FirstPersonController* body = nullptr;
};

TEST_F(ControllerTest, WallsStopTheBodyAndItSlidesAlongThem) {
  Box(world, "Wall", {0, 1.5f, 3}, {20, 3, 0.2f});
  Walk({0, 1}, 3.0f);  // 9 m of walking towards a wall 3 m away
  // The furthest the body's centre can get: wall centre at 3, less half its 0.2 m thickness, less
  // the body's radius.
  const float face = 3.0f - 0.1f - body->radius;
  EXPECT_LE(player->position().z, face + 1e-3f);
  // The lower bound matters as much as the upper one, since a body that never walked would also
  // stay in front of the wall.
  EXPECT_GT(player->position().z, face - 0.05f);
  EXPECT_NEAR(player->position().y, 0.0f, 0.03f);
  EXPECT_TRUE(body->isGrounded());

  // Walking at it at an angle: along the wall, still not through it.
  const float x = player->position().x;
  Walk({1, 1}, 1.0f);
  // The part of the push that points into the wall is lost, but the sideways part must still carry
  // the body on.
  EXPECT_GT(player->position().x, x + 1.5f);
  EXPECT_LE(player->position().z, face + 1e-3f);
}

TEST_F(ControllerTest, StepsAreClimbedButNotFurnitureAndLedgesAreWalkedOff) {
  struct Case {
    const char* what;
    float height;  // of the block ahead
    bool climbed;
  };
  const Case cases[] = {{"a kerb", 0.15f, true}, {"a step", 0.28f, true}, {"a counter", 0.9f, false}};
  for (const Case& c : cases) {
    // Centred at half its height so that it stands on the floor. Its depth of 2 around z = 2.5
    // puts the front face at z = 1.5.
    SceneObject* block = Box(world, "Block", {0, c.height / 2, 2.5f}, {4, c.height, 2});
    player->SetPosition({0, 0, 0});
    // Heading zero makes forward input walk along +z, straight at the block.
    body->SetLookAngles(0, 0);
    world.Step(kFrame);
    Walk({0, 1}, 1.2f);  // to about z = 3.6, on the block if it can be climbed
    if (c.climbed) {
      EXPECT_NEAR(player->position().y, c.height, 0.03f) << c.what;
      EXPECT_GT(player->position().z, 2.0f) << c.what;
    } else {
      EXPECT_NEAR(player->position().y, 0.0f, 0.03f) << c.what;
      EXPECT_LT(player->position().z, 1.5f - body->radius + 1e-3f) << c.what;
    }
    // The block is removed and a frame run before the next case puts its own block in the same
    // place.
    world.Destroy(block);
    world.Step(kFrame);
  }
  // Off the edge of a platform: the body falls to the floor below.
  Box(world, "Platform", {0, 0.5f, 10}, {2, 1, 2});
  // The platform's top is at y = 1 and its far edge at z = 11, so 1.5 s at about 3 m/s carries the
  // body well past it.
  player->SetPosition({0, 1.0f, 10});
  world.Step(kFrame);
  Walk({0, 1}, 1.5f);
  EXPECT_NEAR(player->position().y, 0.0f, 0.03f);
  EXPECT_GT(player->position().z, 11.0f);
}

TEST_F(ControllerTest, LookTurnsTheBodyAndPitchesTheCamera) {
  body->startHorSensitvity = 1.0f;
  body->startVerSensitivity = 0.5f;
  body->lookDegreesPerUnit = 0.1f;
  // The slider value is added to each start value: 6 + 1 = 7 across and 6 + 0.5 = 6.5 up and down.
  body->UpdateSensitivity(6.0f);
  EXPECT_FLOAT_EQ(body->horizontalSensitivity, 7.0f);
  EXPECT_FLOAT_EQ(body->verticalSensitivity, 6.5f);

  PlayerInput::Of(world).state.look = {100, 0};  // 100 x 7 x 0.1 = 70 degrees to the right
  world.Step(kFrame);
  EXPECT_NEAR(body->yaw(), 70.0f, 1e-3f);
  EXPECT_NEAR(player->forward().x, std::sin(glm::radians(70.0f)), 1e-4f);
  world.Step(kFrame);  // a look delta lasts one frame
  EXPECT_NEAR(body->yaw(), 70.0f, 1e-3f);

  PlayerInput::Of(world).state.look = {0, 1000};  // far up: held at the limit
  world.Step(kFrame);
  // Looking up is negative pitch, so the upward limit is minPitch. The input asks for 1000 x 6.5 x
  // 0.1 = 650 degrees.
  EXPECT_FLOAT_EQ(body->pitch(), body->minPitch);
  EXPECT_GT(camera->forward().y, 0.9f);

  // The look pad's drag turns it as well, and walking follows the heading.
  auto* pad = world.CreateObject("LookPad")->AddComponent<TouchPad>();
  body->touchPadRef = pad;
  body->SetLookAngles(0, 0);
  // The second argument identifies the finger. Only finger 1 started this drag, so its 30 pixels
  // count and finger 2's move back does not cancel them.
  pad->OnPointerDown({500, 300}, 1);
  pad->OnDrag({530, 300}, 1);
  pad->OnDrag({500, 300}, 2);  // another finger: not this drag
  world.Step(kFrame);
  EXPECT_NEAR(body->yaw(), 30 * 7.0f * 0.1f, 1e-3f);
  Walk({0, 1}, 1.0f);
  const glm::vec3 p = player->position();
  // Starting from the origin, the angle of the position equals the heading walked: 30 x 7 x 0.1 =
  // 21 degrees.
  EXPECT_NEAR(std::atan2(p.x, p.z), glm::radians(21.0f), 0.02f);
}

TEST_F(ControllerTest, TurningTheBodyFromOutsideSetsTheHeading) {
  // The controller runs a frame with its own heading first, so the turn that follows has to
  // replace a heading already in use.
  world.Step(kFrame);
  // The game puts the player at its start point, facing back into the room.
  player->SetRotation(QuatFromEulerDegrees({0, 180, 0}));
  world.Step(kFrame);
  // 180 and -180 are the same heading, so the sign is left open.
  EXPECT_NEAR(std::abs(body->yaw()), 180.0f, 1e-3f);
  EXPECT_NEAR(player->forward().z, -1.0f, 1e-4f);
  EXPECT_NEAR(camera->forward().z, -1.0f, 1e-4f);
}

TEST_F(ControllerTest, ReleasingTheOnScreenControlsZeroesTheirAxes) {
  auto* stick = world.CreateObject("Joystick")->AddComponent<Joystick>();
  auto* pad = world.CreateObject("LookPad")->AddComponent<TouchPad>();
  body->JoystickRef = stick;
  body->touchPadRef = pad;
  stick->center = {100, 100};
  stick->handleRange = 50;
  stick->OnPointerDown({100, 100});
  stick->OnDrag({100, 300});  // beyond the range: full forward
  EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
  // The drag goes 200 up, but the handle is held at its range of 50.
  EXPECT_FLOAT_EQ(stick->handleOffset().y, 50.0f);
  pad->OnPointerDown({0, 0});
  pad->OnDrag({10, 0});
  // Half a second of full forward, about 1.5 m, shows that the stick really drove the body before
  // it is released.
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  const glm::vec3 moved = player->position();
  EXPECT_GT(glm::length(moved), 1.0f);

  // What an interstitial ad does before it shows.
  stick->OnPointerUpcall();
  pad->OnPointerUpcall();
  EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
  EXPECT_EQ(stick->handleOffset(), glm::vec2(0.0f));
  EXPECT_FALSE(stick->isDragging());
  EXPECT_FALSE(pad->Pressed());
  EXPECT_EQ(pad->TouchDist(), glm::vec2(0.0f));
  pad->OnDrag({50, 0});  // a stray move after the release turns nothing
  // Read before the next steps, so a stray drag that still got through would show up as a change
  // of yaw.
  const float yaw = body->yaw();
  for (int i = 0; i < 10; ++i) world.Step(kFrame);
  EXPECT_LT(glm::distance(player->position(), moved), 1e-4f);
  EXPECT_FLOAT_EQ(body->yaw(), yaw);
}

TEST_F(ControllerTest, HandsPlayTheToolAndApplyFollowsTheButton) {
  SceneObject* hands = world.CreateObject("Hands", camera);
  auto* animator = hands->AddComponent<Animator>();
  for (const char* state : {"EmptyHand", "waterShower", "Dustbin", "WallBrush", "FloorHammer", "CeilingBrushRod"})
    animator->states.push_back({state, "", 1.0f, true});
  // ApplyTool can be seen only through this parameter, which starts out false.
  animator->parameters.push_back({"Apply", false});
  body->handsAnimator = animator;
  world.Step(kFrame);

  // The tool's name is also the name of the animator state to play.
  body->OnUpdateTool("WallBrush");
  EXPECT_EQ(animator->currentState(), "WallBrush");
  body->isButtonDown = true;
  // ApplyTool copies isButtonDown into "Apply", so it is called after each change of the flag, on
  // release as well as on press.
  body->ApplyTool();
  EXPECT_TRUE(animator->GetBool("Apply"));
  body->isButtonDown = false;
  body->ApplyTool();
  EXPECT_FALSE(animator->GetBool("Apply"));
}

TEST_F(ControllerTest, FootstepsSoundOnlyWhileTheSettingAllowsAndTheBodySetsOffTriggers) {
  body->stepDistance = 1.0f;
  body->isMusicOnFootStep = false;
  Walk({0, 1}, 1.05f);  // about 3 m
  // 1.05 s at 3 m/s is about 3.15 m, which makes three steps of 1 m. They are counted even while
  // their sound is off.
  EXPECT_EQ(body->footstepCount(), 3);
  EXPECT_EQ(body->footstepSoundsPlayed(), 0);
  body->isMusicOnFootStep = true;
  Walk({0, 1}, 1.05f);
  // The second walk brings the distance to about 6.3 m, so three more steps fall, and only these
  // are heard.
  EXPECT_EQ(body->footstepSoundsPlayed(), 3);

  SceneObject* zone = Box(world, "Offer", player->position() + glm::vec3(0, 1, 3), {2, 2, 1});
  zone->GetComponent<BoxCollider>()->isTrigger = true;
  auto* log = zone->AddComponent<EntryLog>();
  Walk({0, 1}, 2.0f);  // through it: triggers do not block
  // A single entry for the whole pass: staying inside the zone over many frames does not report
  // again.
  EXPECT_EQ(log->tags, std::vector<std::string>{"Player"});
  EXPECT_GT(player->position().z, zone->position().z + 1.0f);
  EXPECT_EQ(FirstPersonController::instance(), body);
}

TEST(ControllerSceneTest, ASceneFileAuthorsThePlayerAndItsControls) {
  World world;
  const Json scene = Json::parse(R"({"objects": [
    {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"name": "HUD", "children": [
      {"name": "Joystick", "components": [{"type": "Joystick", "center": [150, 150], "handleRange": 60}]},
      {"name": "LookPad", "components": [{"type": "TouchPad"}]}]},
    {"name": "Player", "tag": "Player", "components": [
      {"type": "FirstPersonController", "radius": 0.3, "height": 1.7, "walkSpeed": 2.5,
       "startHorSensitvity": 1.5, "startVerSensitivity": 1.0, "isMusicOnFootStep": false,
       "viewObject": "Player/Camera", "handsAnimator": "Player/Camera/Hands",
       "touchPadRef": "HUD/LookPad", "JoystickRef": "HUD/Joystick"}],
     "children": [{"name": "Camera", "position": [0, 1.6, 0], "children": [
       {"name": "Hands", "components": [{"type": "Animator", "states": ["EmptyHand", "Dustbin"]}]}]}]}
  ]})");
  log::ScopedCapture capture;
  LoadSceneJson(world, scene, "player scene");
  ASSERT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  FirstPersonController* body = FirstPersonController::instance();
  ASSERT_TRUE(body);
  // The reference names a child that comes later in the file than the component holding it, so it
  // can resolve only after the objects exist.
  EXPECT_EQ(body->viewObject.get(), world.Find("Player/Camera"));
  ASSERT_TRUE(body->JoystickRef);
  ASSERT_TRUE(body->touchPadRef);
  ASSERT_TRUE(body->handsAnimator);
  // Before any UpdateSensitivity call the sensitivity is just the start value from the file.
  EXPECT_FLOAT_EQ(body->horizontalSensitivity, 1.5f);
  body->UpdateSensitivity(6.0f);
  EXPECT_FLOAT_EQ(body->verticalSensitivity, 7.0f);
  body->OnUpdateTool("Dustbin");
  EXPECT_EQ(body->handsAnimator->currentState(), "Dustbin");

  body->JoystickRef->OnPointerDown({150, 150});
  // The drag of 60 equals handleRange, so this is full forward; 60 frames at walkSpeed 2.5 then
  // cover 2.5 m.
  body->JoystickRef->OnDrag({150, 210});
  for (int i = 0; i < 60; ++i) world.Step(kFrame);
  EXPECT_NEAR(world.Find("Player")->position().z, 2.5f, 0.1f);
}

}  // namespace
