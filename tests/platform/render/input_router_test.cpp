// The desktop input layer with synthetic SDL events: fingers, mouse, keys and the named actions.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/input_actions.h"
#include "platform/input/input_state.h"
#include "platform/input/touch_controls.h"
#include "platform/sdl_input/input_router.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"

namespace platform::render {
namespace {

constexpr glm::vec2 kScreen{1280.0f, 720.0f};

// A HUD on a 1280x720 canvas: an action button lower right (200x200 at x 1040..1240, y 480..680),
// a use button left of it bound as a held control, a slider at the top and a panel that blocks
// the scene below it; the movement joystick and the look pad.
const char* kHud = R"({"objects": [
  {"name": "Controls", "components": [{"type": "Joystick", "center": [200, 200], "handleRange": 100}, {"type": "TouchPad"}]},
  {"name": "Bindings", "components": [
     {"type": "InputActionBinding", "action": "Action", "button": "Canvas/ActionButton"},
     {"type": "InputActionBinding", "action": "Use", "button": "Canvas/UseButton", "hold": true}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "ActionButton", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-40, 40], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "UseButton", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-280, 40], "sizeDelta": [200, 200]},
      {"type": "Image"}, {"type": "Button"}]},
    {"name": "Volume", "components": [
      {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
       "anchoredPosition": [0, -20], "sizeDelta": [400, 60]},
      {"type": "Slider", "minValue": 0, "maxValue": 12, "wholeNumbers": true, "value": 6}]},
    {"name": "Panel", "components": [
      {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [300, 300]},
      {"type": "Image"}]}]}
]})";

SDL_Event Finger(Uint32 type, SDL_FingerID id, glm::vec2 p) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = p.x / kScreen.x;
  e.tfinger.y = p.y / kScreen.y;
  return e;
}
SDL_Event Key(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.scancode = code;
  return e;
}
SDL_Event MouseButton(Uint32 type, Uint8 button, glm::vec2 p) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = 0;
  e.button.x = static_cast<Sint32>(p.x);
  e.button.y = static_cast<Sint32>(p.y);
  return e;
}

class InputRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadSceneJson(world, Json::parse(kHud), "hud");
    world.Step(1.0f / 60.0f);
    router = std::make_unique<InputRouter>(world);
    router->SetScreen(kScreen, kScreen);
    world.Find("Canvas/ActionButton")->GetComponent<Button>()->onClick.AddListener([this] { ++actionClicks; });
    world.Find("Canvas/UseButton")->GetComponent<Button>()->onClick.AddListener([this] { ++useClicks; });
  }
  void Send(const SDL_Event& e) { router->Handle(e); }
  Joystick& stick() { return *world.Find("Controls")->GetComponent<Joystick>(); }
  TouchPad& pad() { return *world.Find("Controls")->GetComponent<TouchPad>(); }

  World world;
  std::unique_ptr<InputRouter> router;
  int actionClicks = 0;
  int useClicks = 0;
};

// The thumb holds the joystick while other fingers look and tap: each finger is its own pointer.
TEST_F(InputRouterTest, FingersDriveJoystickLookPadAndButtonsAtOnce) {
  Send(Finger(SDL_FINGERDOWN, 1, {200, 520}));   // the joystick's centre (200, 200 from the bottom)
  Send(Finger(SDL_FINGERMOTION, 1, {200, 420}));  // up: forward
  EXPECT_TRUE(stick().isDragging());
  EXPECT_FLOAT_EQ(stick().Vertical(), 1.0f);

  Send(Finger(SDL_FINGERDOWN, 2, {800, 300}));  // the look pad, right half
  Send(Finger(SDL_FINGERMOTION, 2, {830, 290}));
  EXPECT_EQ(pad().TouchDist(), glm::vec2(30.0f, 10.0f)) << "look pad deltas count y up";

  Send(Finger(SDL_FINGERDOWN, 3, {1140, 580}));  // a tap on the action button
  EXPECT_EQ(actionClicks, 0) << "a tap counts when it ends";
  Send(Finger(SDL_FINGERUP, 3, {1140, 580}));
  EXPECT_EQ(actionClicks, 1);
  EXPECT_TRUE(stick().isDragging()) << "the thumb is still down";

  Send(Finger(SDL_FINGERUP, 1, {200, 420}));
  Send(Finger(SDL_FINGERUP, 2, {830, 290}));
  EXPECT_FALSE(stick().isDragging());
  EXPECT_EQ(stick().Direction(), glm::vec2(0.0f));
  EXPECT_FALSE(pad().Pressed());
}

TEST_F(InputRouterTest, TapThatSlidesOffTheButtonIsCancelledAndPanelsBlockTheScene) {
  Send(Finger(SDL_FINGERDOWN, 7, {1140, 580}));
  Send(Finger(SDL_FINGERUP, 7, {700, 580}));
  EXPECT_EQ(actionClicks, 0);

  Send(Finger(SDL_FINGERDOWN, 8, {100, 100}));  // on the panel, in the joystick's half
  EXPECT_FALSE(stick().isDragging());
}

TEST_F(InputRouterTest, HeldControlRaisesTheActionWhileTheFingerStays) {
  auto& actions = InputActions::Of(world);
  int pressed = 0, released = 0;
  actions.OnPressed(actions::kUse, [&] { ++pressed; });
  actions.OnReleased(actions::kUse, [&] { ++released; });
  Send(Finger(SDL_FINGERDOWN, 4, {900, 580}));  // the use button
  EXPECT_TRUE(actions.IsHeld(actions::kUse));
  Send(Finger(SDL_FINGERUP, 4, {900, 580}));
  EXPECT_FALSE(actions.IsHeld(actions::kUse));
  EXPECT_EQ(pressed, 1);
  EXPECT_EQ(released, 1);
  EXPECT_EQ(useClicks, 0) << "a held control does not click";
}

TEST_F(InputRouterTest, SliderFollowsTheFinger) {
  Send(Finger(SDL_FINGERDOWN, 5, {440 + 300, 50}));  // three quarters along 440..840
  auto* slider = world.Find("Canvas/Volume")->GetComponent<Slider>();
  EXPECT_FLOAT_EQ(slider->value(), 9.0f);
  Send(Finger(SDL_FINGERMOTION, 5, {300, 50}));  // past the left end
  EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(InputRouterTest, KeysRaiseTheNamedActionsAndMoveTheBody) {
  auto& actions = InputActions::Of(world);
  std::vector<std::string> heard;
  for (auto a : {actions::kToolPanel, actions::kStore, actions::kPause})
    actions.OnPressed(a, [&heard, a] { heard.emplace_back(a); });
  struct Case {
    SDL_Scancode key;
    std::string_view action;
  };
  for (const Case& c : {Case{SDL_SCANCODE_TAB, actions::kToolPanel}, Case{SDL_SCANCODE_B, actions::kStore},
                        Case{SDL_SCANCODE_ESCAPE, actions::kPause}, Case{SDL_SCANCODE_SPACE, actions::kUse}}) {
    Send(Key(SDL_KEYDOWN, c.key));
    EXPECT_TRUE(actions.IsHeld(c.action)) << c.action;
    Send(Key(SDL_KEYUP, c.key));
    EXPECT_FALSE(actions.IsHeld(c.action)) << c.action;
  }
  EXPECT_EQ(heard, (std::vector<std::string>{"ToolPanel", "Store", "Pause"}));

  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_E));  // bound to the action button: presses it as a tap would
  EXPECT_EQ(actionClicks, 1);
  Send(Key(SDL_KEYUP, SDL_SCANCODE_E));

  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_D));
  router->BeforeFrame(1.0f / 60.0f);
  const glm::vec2 move = PlayerInput::Of(world).state.move;
  EXPECT_NEAR(move.x, 0.7071f, 1e-3f);
  EXPECT_NEAR(move.y, 0.7071f, 1e-3f);
}

TEST_F(InputRouterTest, LosingFocusLeavesNothingHeld) {
  auto& actions = InputActions::Of(world);
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_W));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
  Send(Finger(SDL_FINGERDOWN, 1, {200, 520}));
  Send(Finger(SDL_FINGERMOTION, 1, {260, 520}));
  Send(Finger(SDL_FINGERDOWN, 2, {1140, 580}));  // a tap still in progress
  router->ReleaseEverything();
  router->BeforeFrame(1.0f / 60.0f);
  EXPECT_EQ(PlayerInput::Of(world).state.move, glm::vec2(0.0f));
  EXPECT_FALSE(actions.IsHeld(actions::kUse));
  EXPECT_FALSE(stick().isDragging());
  EXPECT_EQ(actionClicks, 0) << "an interrupted tap is not a click";
}

TEST_F(InputRouterTest, MouseClicksWidgetsAndCapturesOnTheScene) {
  Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {1140, 580}));
  Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {1140, 580}));
  EXPECT_EQ(actionClicks, 1);
  EXPECT_FALSE(router->mouseCaptured());

  Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {640, 360}));  // the scene
  Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {640, 360}));
  EXPECT_TRUE(router->mouseCaptured());
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.xrel = 40;
  motion.motion.yrel = -20;
  Send(motion);
  router->BeforeFrame(1.0f / 60.0f);
  EXPECT_EQ(PlayerInput::Of(world).state.look, glm::vec2(40.0f, 20.0f) * router->mouseLookScale);

  Send(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, {640, 360}));  // captured: the action
  EXPECT_EQ(actionClicks, 2);
  Send(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, {640, 360}));
  Send(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
  EXPECT_FALSE(router->mouseCaptured()) << "Esc gives the cursor back";
}

// The left-handed layout: the thumb's joystick is on the right half, the look pad on the left.
TEST_F(InputRouterTest, MirroredJoystickTakesTheRightHalf) {
  stick().mirrored = true;
  stick().center = {200, 400};  // above the buttons of the lower right corner
  Send(Finger(SDL_FINGERDOWN, 1, {1080, 320}));  // 200 from the right edge, 400 from the bottom
  Send(Finger(SDL_FINGERMOTION, 1, {1130, 320}));
  EXPECT_TRUE(stick().isDragging());
  EXPECT_FLOAT_EQ(stick().Horizontal(), 0.5f) << "right is still right";
  Send(Finger(SDL_FINGERDOWN, 2, {400, 400}));
  Send(Finger(SDL_FINGERMOTION, 2, {420, 400}));
  EXPECT_EQ(pad().TouchDist(), glm::vec2(20.0f, 0.0f));
  EXPECT_EQ(router->overlay().joystickCenter, glm::vec2(1080, 320));
}

// A pad on a canvas is placed and sized in the canvas's units: on a window a third of the
// canvas's reference size, the pad is a third as far from the corner and a third as wide.
TEST(InputRouterCanvasTest, JoystickOnACanvasScalesWithTheWindow) {
  World world;
  LoadSceneJson(world, Json::parse(R"({"objects": [{"name": "HUD", "components": [
      {"type": "Canvas", "referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5}], "children": [
      {"name": "Joystick", "components": [{"type": "Joystick", "center": [300, 300], "handleRange": 90}]}]}]})"),
                "hud");
  world.Step(1.0f / 60.0f);
  InputRouter router(world);
  const glm::vec2 screen{640, 360};
  router.SetScreen(screen, screen);
  auto finger = [&](Uint32 type, glm::vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = 1;
    e.tfinger.x = p.x / screen.x;
    e.tfinger.y = p.y / screen.y;
    router.Handle(e);
  };
  finger(SDL_FINGERDOWN, {100, 260});  // the pad's centre: (300, 300) / 3 from the bottom left
  finger(SDL_FINGERMOTION, {100, 245});  // up by half of the reach of 90 / 3
  auto& stick = *world.Find("HUD/Joystick")->GetComponent<Joystick>();
  EXPECT_NEAR(stick.Vertical(), 0.5f, 1e-4f);
  EXPECT_NEAR(stick.Horizontal(), 0.0f, 1e-4f);
  EXPECT_NEAR(router.overlay().joystickRange, 30.0f, 1e-4f);
}

// Bindings come from the scene file and go with their objects.
TEST(InputActionBindingTest, DestroyedBindingNoLongerPresses) {
  World world;
  LoadSceneJson(world, Json::parse(kHud), "hud");
  world.Step(1.0f / 60.0f);
  int clicks = 0;
  world.Find("Canvas/ActionButton")->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  auto& actions = InputActions::Of(world);
  actions.Press(actions::kAction);
  actions.Release(actions::kAction);
  EXPECT_EQ(clicks, 1);
  Destroy(world.Find("Bindings"));
  world.Step(1.0f / 60.0f);
  actions.Press(actions::kAction);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(actions.WasPressedThisFrame(actions::kAction));
  world.Step(1.0f / 60.0f);
  EXPECT_FALSE(actions.WasPressedThisFrame(actions::kAction));
  EXPECT_TRUE(actions.IsHeld(actions::kAction));
}

}  // namespace
}  // namespace platform::render
