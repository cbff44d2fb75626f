// The gameplay controller: the interstitial timer and its countdown, the paint-layer switch and
// the held-item record.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_controller.h"
#include "core/interstitial_ads.h"
#include "fixtures/game/game_test_env.h"
#include "fixtures/game/restaurant_fixture.h"
#include "platform/scene/world.h"
#include "platform/ui/widgets.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;

// Half-second frames drive a GameController inside a small world, and the tests read back its
// public state and the HUD it updates. FakeAds stands in for the ad front end: a test sets whether
// an ad is ready and reads how many were requested. ScopedAds registers that fake globally for as
// long as the fixture lives. The layer and start-point tests skip the fixture and take the
// controller that BuildRestaurant puts in the world.
class FakeAds : public InterstitialAds {
 public:
  bool ready = true;
  int shown = 0;
  bool CanShowInterstitial() override { return ready; }
  void ShowInterstitial() override { ++shown; }
};

// Registration is global, so the destructor resets it to null; otherwise the next test would reach
// a FakeAds that no longer exists.
class ScopedAds {
 public:
  explicit ScopedAds(InterstitialAds* ads) { SetInterstitialAds(ads); }
  ~ScopedAds() { SetInterstitialAds(nullptr); }
};

class GameControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Raises the frame-time cap above the 0.5 s steps used below, so each step can count in full.
    world.clock().maximumDeltaTime = 1.0f;
    controller = world.CreateObject("GameController")->AddComponent<GameController>();
    platform::SceneObject* hud = world.CreateObject("HUD");
    ui = hud->AddComponent<UIController>();
    platform::SceneObject* countdown = world.CreateObject("Ad Timer", hud);
    ui->adTimerText = world.CreateObject("Text", countdown)->AddComponent<platform::Text>();
  }
  // The controller switches the text's parent object on and off, so visibility is read from the
  // parent and not from the text itself.
  bool CountdownShown() const { return ui->adTimerText->object()->parent()->activeSelf(); }

  gametest::GameTestEnv env;
  FakeAds ads;
  // Declared after ads and therefore destroyed before it, so the global pointer is cleared while
  // the fake still exists.
  ScopedAds installed{&ads};
  platform::World world;
  GameController* controller = nullptr;
  UIController* ui = nullptr;
};

TEST_F(GameControllerTest, CountdownWithHalfSecondFramesAndAnAdAlwaysReady) {
  // Half a second short of 115, the point after which the countdown starts; landing exactly on 115
  // must not show it yet.
  controller->adTimer = 114.5f;
  world.Step(0.5f);  // first frame: the game starts; adTimer reaches 115
  EXPECT_TRUE(controller->isGameStarted);
  EXPECT_EQ(controller->adTimer, 115.0f);
  EXPECT_FALSE(CountdownShown());

  std::vector<int> shownValues;
  for (int frame = 0; frame < 9; ++frame) {
    world.Step(0.5f);
    shownValues.push_back(ui->val);
  }
  // The value is the time left until 120, cut to a whole number: 115.5 leaves 4.5 and gives 4, 116
  // also gives 4, 116.5 gives 3. At 119.5 it reaches 0, which requests the ad and resets the timer
  // in that same frame.
  EXPECT_EQ(shownValues, (std::vector<int>{4, 4, 3, 3, 2, 2, 1, 1, 0}));
  EXPECT_EQ(ads.shown, 1);
  EXPECT_EQ(controller->adTimer, 0.0f);
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(ui->adTimerText->text, "");
}

TEST_F(GameControllerTest, CountdownTextWhileRunning) {
  controller->adTimer = 116.0f;
  world.Step(0.5f);
  EXPECT_TRUE(CountdownShown());
  EXPECT_EQ(ui->adTimerText->text, "Displaying Ad in : 3 seconds");
}

TEST_F(GameControllerTest, TimerHoldsWhileNoAdIsReady) {
  // Without a ready ad the timer waits at 115 through ten seconds of frames. Once an ad is ready,
  // one step takes it to 115.5 and the countdown starts at 4, not part way through.
  ads.ready = false;
  controller->adTimer = 115.0f;
  for (int frame = 0; frame < 20; ++frame) world.Step(0.5f);
  EXPECT_EQ(controller->adTimer, 115.0f);
  EXPECT_FALSE(CountdownShown());
  EXPECT_EQ(ads.shown, 0);
  ads.ready = true;
  world.Step(0.5f);
  EXPECT_EQ(ui->val, 4);
}

TEST(GameControllerNoAdsTest, WithoutAnAdFrontEndNoInterstitialIsEverReady) {
  gametest::GameTestEnv env;
  platform::World world;
  world.clock().maximumDeltaTime = 1.0f;
  GameController* controller = world.CreateObject("GameController")->AddComponent<GameController>();
  controller->adShowTime = 10.0f;
  // Twenty seconds pass, twice adShowTime, yet the timer stops five seconds short of it: 10 - 5 =
  // 5.
  for (int frame = 0; frame < 40; ++frame) world.Step(0.5f);
  EXPECT_EQ(controller->adTimer, 5.0f);
}

TEST_F(GameControllerTest, ASecondControllerDestroysItself) {
  // The reference tests false once its object is destroyed, which a raw pointer could not show.
  platform::ObjectRef<platform::SceneObject> second = world.CreateObject("GameController 2");
  second->AddComponent<GameController>();
  world.Step(0.1f);
  EXPECT_FALSE(second);
  EXPECT_EQ(GameController::instance.get(), controller);
}

TEST_F(GameControllerTest, AlreadyPickedWhileHoldingOrWhilePickingIsBlocked) {
  EXPECT_FALSE(controller->IsAlreadyPickedItem());
  // Picking is blocked here with an empty hand, so the blocked flag alone must make the answer
  // true.
  controller->CanPickItem(false);
  EXPECT_TRUE(controller->IsAlreadyPickedItem());
  controller->CanPickItem(true);
  platform::SceneObject* item = world.CreateObject("Cup");
  controller->UpdateCurrentPickedItem(item);
  EXPECT_EQ(controller->GetCurrentPickedItem(), item);
  EXPECT_TRUE(controller->IsAlreadyPickedItem());
  controller->UpdateCurrentPickedItem(nullptr);
  EXPECT_FALSE(controller->IsAlreadyPickedItem());
}

// Layers of walls, floors and ceilings after a sequence of hand states, starting from layer 2.
TEST(PaintLayerTest, EachToolMakesOnlyItsSurfacesTargetableUntilTheHandIsEmptied) {
  struct Case {
    std::vector<PlayerState> states;
    int walls, floors, ceilings;
  };
  // Layer 0 marks the surfaces a tool can target. Tools add up: WallBrush then FloorHammer leaves
  // both walls and floors at 0, and Dustbin does not undo the brush. EmptyHand puts all three
  // kinds back to 2.
  const Case cases[] = {
      {{PlayerState::WallBrush}, 0, 2, 2},
      {{PlayerState::FloorHammer}, 2, 0, 2},
      {{PlayerState::CeilingBrushRod}, 2, 2, 0},
      {{PlayerState::Dustbin}, 2, 2, 2},
      {{PlayerState::waterShower}, 2, 2, 2},
      {{PlayerState::WallBrush, PlayerState::FloorHammer}, 0, 0, 2},
      {{PlayerState::WallBrush, PlayerState::Dustbin}, 0, 2, 2},
      {{PlayerState::WallBrush, PlayerState::FloorHammer, PlayerState::CeilingBrushRod, PlayerState::EmptyHand}, 2, 2, 2},
  };
  gametest::GameTestEnv env;
  for (const Case& c : cases) {
    platform::World world;
    gametest::BuildRestaurant(world, {.walls = 2, .floors = 2, .ceilings = 2});
    GameController& controller = *GameController::instance;
    for (PlayerState s : c.states) controller.ChangePaintableObjectLayer(s);
    const Restaurant& r = ActiveRestaurant()->restaurantData;
    for (const auto& w : r.walls) EXPECT_EQ(w->object()->layer(), c.walls) << c.states.size();
    for (const auto& f : r.floors) EXPECT_EQ(f->object()->layer(), c.floors) << c.states.size();
    for (const auto& x : r.ceilings) EXPECT_EQ(x->object()->layer(), c.ceilings) << c.states.size();
  }
}

TEST(GameplayStartTest, PlayerIsPutAtTheStartPointAndTimeRunsAtNormalSpeed) {
  gametest::GameTestEnv env;
  platform::World world;
  // Starts with time stopped, so the first frame has to restore the scale to 1 itself.
  world.SetTimeScale(0.0f);
  gametest::BuildRestaurant(world, {.walls = 1});
  GameController& controller = *GameController::instance;
  controller.playerStartingPoint->SetPosition({3, 0, -4});
  controller.playerStartingPoint->SetEulerAngles({0, 90, 0});
  world.Step(1.0f / 60);
  EXPECT_EQ(world.clock().timeScale, 1.0f);
  EXPECT_TRUE(controller.isGameStarted);
  EXPECT_TRUE(controller.canPickItem);
  EXPECT_NEAR(glm::distance(controller.player->position(), glm::vec3(3, 0, -4)), 0.0f, 1e-5f);
  EXPECT_NEAR(controller.player->eulerAngles().y, 90.0f, 1e-3f);
}

}  // namespace
