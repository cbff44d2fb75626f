// The rewarded renovation shortcuts: offers, panels, the video through the ad front end and the
// fifth of a job it finishes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ads_mediation_manager.h"
#include "ads/direct_ads_controller.h"
#include "ads/mediation_ads_controller.h"
#include "core/game_controller.h"
#include "fixtures/game/game_test_env.h"
#include "fixtures/game/restaurant_fixture.h"
#include "platform/ads/consent_controller.h"
#include "platform/ads/local_ad_network.h"
#include "platform/harness/harness.h"
#include "platform/physics/collider.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widgets.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "renovation/rv_panels.h"
#include "renovation/rv_request.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;
using platform::ads::FillBehaviour;
using platform::ads::LocalAdNetwork;
using platform::ads::Network;

// Plays rewarded shortcut offers in a restaurant made from a small layout, with a scripted local
// ad network supplying or refusing the videos. The fixture's Build scripts the network, makes the
// restaurant, then adds the request components, the panels, the player's collider and the ad
// controllers, so it has to run before a trigger is entered. WalkInAndWatch takes an offer from
// the shown trigger to the press of the video button, and the test then steps time through the
// advert. Results are read from the restaurant's counters, the trigger visibility counted here and
// the recorded analytics events. A null reference counts as hidden.
int Shown(const std::vector<platform::ObjectRef<platform::SceneObject>>& objects) {
  int n = 0;
  for (const auto& o : objects) n += o && o->activeSelf() ? 1 : 0;
  return n;
}

// A finished task withdraws every offer (the task tracker), so the tests that make offers keep the
// first task, the trash, open.
class RvShortcutTest : public ::testing::Test {
 protected:
  // A test that wants other network behaviour scripts it before this call, because the ad
  // controllers enter the world here. A fatal assertion inside ends Build itself but not the test
  // that called it.
  void Build(const gametest::RestaurantLayout& layout) {
    LocalAdNetwork& n = net();
    n.script().consent = platform::ads::ConsentScript::Granted;
    n.script().initSeconds = 0.2f;
    n.script().loadSeconds = 0.5f;
    n.script().advertSeconds = 3.0f;
    // With mediation offering nothing, a video has to come from the direct network. Whatever a
    // test scripted for that network beforehand is left as it was.
    n.script().Set(Network::Mediation, FillBehaviour::NoFill);
    gametest::BuildRestaurant(world(), layout);
    // The lines below dereference the restaurant and its lists, so up to three seconds are allowed
    // for the controller, the restaurant and its eight tasks to appear.
    ASSERT_TRUE(harness.StepUntil([] { return GameController::instance && Restaurant() &&
                                              Restaurant()->taskManager && Restaurant()->taskManager->restaurantTasks.size() == 8; },
                                  3.0f));
    harness.Step(2);
    Restaurant_Data& r = Restaurant()->restaurantData;
    // WalkInAndWatch looks up an RvRequest on the trigger it finds, so the trigger objects of the
    // five kinds get their request component here.
    AddTriggers<WallRvRequest>(r.wallRvTrigger);
    AddTriggers<FloorRvRequest>(r.floorRvTriggers);
    AddTriggers<CeillingRvRequest>(r.ceillingRvTrigger);
    AddTriggers<TrashRvRequest>(r.trashRvTriggers);
    AddTriggers<StainsRvRequest>(r.wallStainsRvTrigger);
    BuildPanels();
    UIController::instance->instructionText =
        world().CreateObject("Instruction Line", UIController::instance->object())->AddComponent<platform::Text>();
    // The collider sits on the player's own object. The triggers are handed this one as the body
    // that walked in, and the crate in a later test carries a different one.
    player = GameController::instance->player->AddComponent<platform::SphereCollider>();

    auto ads = world().CreateDetached("Ads");
    ads->AddComponent<AdsMediationManager>();
    ads->AddComponent<platform::ads::ConsentController>();
    ads->AddComponent<DirectAdsController>();
    ads->AddComponent<MediationAdsController>();
    world().Adopt(std::move(ads));
    // Two seconds outlast the scripted 0.2 s of start-up plus 0.5 s of loading, so a network that
    // fills has its video ready when Build returns.
    harness.StepSeconds(2.0f);
  }

  using Restaurant_Data = game::Restaurant;
  static RestaurantManager* Restaurant() { return ActiveRestaurant(); }

  template <class Trigger>
  void AddTriggers(const std::vector<platform::ObjectRef<platform::SceneObject>>& objects) {
    for (const auto& o : objects) o->AddComponent<Trigger>();
  }

  void BuildPanels() {
    platform::SceneObject* root = world().CreateObject("Shortcut Panels");
    ShortcutPanels* panels = root->AddComponent<ShortcutPanels>();
    // Iterating over the addresses of the fields lets one loop body both build a panel and store
    // it in its field.
    for (auto* field : {&panels->wallRvPanel, &panels->floorRvPanel, &panels->ceillingRvPanel, &panels->trashRvPanel,
                        &panels->stainsRvPanel}) {
      // The child count is read before the new panel is added, so the names run from "Panel 0" to
      // "Panel 4".
      platform::SceneObject* panel = world().CreateObject("Panel " + std::to_string(root->childCount()), root);
      platform::SceneObject* content = world().CreateObject("Content", panel);
      world().CreateObject("Title", content);
      world().CreateObject("Offer", content);
      world().CreateObject("Watch", content)->AddComponent<platform::Button>();
      // Starting hidden is what gives the later check its meaning: a panel seen active after
      // OnTriggerEnter was opened by that call.
      panel->SetActive(false);
      *field = panel;
    }
  }

  // The player walks into the shown trigger of a kind and presses the panel's video button.
  platform::SceneObject* WalkInAndWatch(const std::vector<platform::ObjectRef<platform::SceneObject>>& triggers,
                                        platform::SceneObject* panel) {
    // If several triggers are shown, the last one in the list is used, since the loop does not
    // stop at the first. With none shown the result is null and no panel is touched, which callers
    // assert against.
    platform::SceneObject* shown = nullptr;
    for (const auto& t : triggers)
      if (t->activeSelf()) shown = t.get();
    if (!shown) return nullptr;
    shown->GetComponent<RvRequest>()->OnTriggerEnter(player);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_TRUE(ShortcutPanels::WatchButton(panel)->Press());
    EXPECT_FALSE(panel->activeSelf());  // the panels close as the video is asked for
    return shown;
  }

  // Returns a snapshot in recorded order, so it must be taken after the action whose events are to
  // be checked.
  std::vector<std::string> Events() {
    std::vector<std::string> names;
    for (const auto& e : env.analytics().events()) names.push_back(e.name);
    return names;
  }

  platform::World& world() { return harness.world(); }
  LocalAdNetwork& net() { return LocalAdNetwork::Of(world()); }

  // Members are constructed in this order and destroyed in reverse, so the environment is there
  // before the harness and outlives it.
  gametest::GameTestEnv env;
  // A frame lasts 0.1 s, so stepping 3.5 seconds runs about 35 frames.
  platform::Harness harness{platform::Harness::Options::AtFrameTime(0.1f)};
  platform::Collider* player = nullptr;
};

TEST_F(RvShortcutTest, ThresholdsAndRewardSizesFollowTheCountsOfEachKind) {
  gametest::RestaurantLayout layout;
  layout.walls = 40;
  layout.floors = 7;
  layout.ceilings = 0;
  layout.stains = 3;
  layout.trash = 30;
  layout.triggersPerKind = 2;
  Build(layout);
  const RestaurantManager& r = *Restaurant();
  struct Case {
    const char* kind;
    float threshold;
    float expectedThreshold;
    int n;
    int k;
  };
  // The reward size is a fifth rounded up: 7 floors give 1.4 and so 2, 3 stains give 0.6 and so 1,
  // while 40 walls give exactly 8. A kind with no objects has to yield 0 for both numbers.
  for (const Case& c : {Case{"walls", r.wallPercentage, 2, 40, 8}, Case{"floors", r.floorPercentage, 1, 7, 2},
                        Case{"ceilings", r.ceillingPercentage, 0, 0, 0}, Case{"stains", r.stainsPercentage, 1, 3, 1},
                        Case{"trash", r.trashPercentage, 2, 30, 6}}) {
    EXPECT_EQ(c.threshold, c.expectedThreshold) << c.kind;
    EXPECT_EQ(RvRequest::TwentyPercentOf(c.n), c.k) << c.kind;
  }
  // Every trigger volume starts hidden.
  EXPECT_EQ(Shown(r.restaurantData.wallRvTrigger) + Shown(r.restaurantData.trashRvTriggers), 0);
}

TEST_F(RvShortcutTest, AWatchedTrashVideoClearsAFifthOfTheContainerAndWithdrawsTheOffer) {
  gametest::RestaurantLayout layout;
  layout.trash = 30;
  layout.triggersPerKind = 2;
  Build(layout);
  RestaurantManager& r = *Restaurant();
  platform::SceneObject* container = r.restaurantData.trashObjectsPrefab.get();
  ASSERT_EQ(container->childCount(), 30);
  // Hides children 0, 2, 4, 6 and 8, so gaps lie at the front of the container. A reward that
  // counted hidden pieces towards its six would clear too few.
  for (int i = 0; i < 5; ++i) container->GetChild(i * 2)->SetActive(false);  // 25 still lie there
  const int cleanedBefore = r.restaurantData.restaurantProps->trashCleanCount;
  // A high starting value makes the later check for less than 2 prove that the timer was set back.
  GameController::instance->adTimer = 50.0f;

  r.ReqForTrashRv();
  ASSERT_EQ(Shown(r.restaurantData.trashRvTriggers), 1);
  platform::SceneObject* trigger = WalkInAndWatch(r.restaurantData.trashRvTriggers, ShortcutPanels::instance->trashRvPanel.get());
  ASSERT_NE(trigger, nullptr);
  harness.Step();
  ASSERT_TRUE(net().advertShowing());
  // The advert is scripted to last 3 seconds, so 3.5 carries the test past its end before the
  // close button is pressed.
  harness.StepSeconds(3.5f);
  ASSERT_TRUE(harness.PressButton("Close Advert"));
  harness.StepSeconds(1.0f);

  int shown = 0;
  for (int i = 0; i < container->childCount(); ++i) shown += container->GetChild(i)->activeSelf() ? 1 : 0;
  // The fifth is taken of all 30 pieces, not of the 25 still lying there: 25 - 6 = 19. A fifth of
  // the remainder would be 5 and leave 20.
  EXPECT_EQ(shown, 19);
  EXPECT_EQ(r.restaurantData.restaurantProps->trashCleanCount - cleanedBefore, 6);
  EXPECT_EQ(Shown(r.restaurantData.trashRvTriggers), 0);
  EXPECT_EQ(r.reqTrashCountRv, 0);
  EXPECT_LT(GameController::instance->adTimer, 2.0f);
  const std::vector<std::string> events = Events();
  EXPECT_NE(std::find(events.begin(), events.end(), "RvBtn_click_" + trigger->name()), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "RvGranted_trashRemove"), events.end());
}

// The surfaces are finished through their own interaction, which needs the kind's tool in hand;
// with another tool the reward finishes nothing but still withdraws the offer.
TEST_F(RvShortcutTest, AWallVideoAfterTheHandChangedFinishesNothing) {
  gametest::RestaurantLayout layout;
  layout.walls = 40;
  layout.trash = 2;
  layout.triggersPerKind = 2;
  Build(layout);
  RestaurantManager& r = *Restaurant();
  r.AddInPaintWallsCounter();
  r.AddInPaintWallsCounter();  // the second of two: the wall offer
  ASSERT_EQ(Shown(r.restaurantData.wallRvTrigger), 1);
  ASSERT_NE(WalkInAndWatch(r.restaurantData.wallRvTrigger, ShortcutPanels::instance->wallRvPanel.get()), nullptr);
  harness.StepSeconds(3.5f);
  ASSERT_TRUE(harness.PressButton("Close Advert"));
  harness.StepSeconds(1.0f);

  // A fifth of 40 walls would be 8, so a count of zero shows that the reward did not paint
  // regardless of the tool.
  int painted = 0;
  for (const auto& wall : r.restaurantData.walls) painted += wall->isPaintApplied ? 1 : 0;
  EXPECT_EQ(painted, 0);
  const std::vector<std::string> events = Events();
  // The grant is logged although no wall changed, so this event tells that the video paid out, not
  // that work was done.
  EXPECT_NE(std::find(events.begin(), events.end(), "RvGranted_wallPaint"), events.end());
  EXPECT_EQ(Shown(r.restaurantData.wallRvTrigger), 0);
  // The progress count starts over while the threshold stays at 2, so the next offer again takes
  // two finished walls.
  EXPECT_EQ(r.reqWallCountForRV, 0);
  EXPECT_EQ(r.wallPercentage, 2.0f);
}

TEST_F(RvShortcutTest, AFailedVideoSaysAdNotAvailableAndKeepsTheCount) {
  // Scripted before Build so that it is in place when the ad controllers start. The video loads,
  // which lets the offer be pressed, and fails when it is to be shown.
  net().script().Set(Network::Direct, platform::ads::AdKind::Rewarded, FillBehaviour::FailShow);
  gametest::RestaurantLayout layout;
  layout.stains = 3;
  layout.trash = 2;
  layout.triggersPerKind = 2;
  Build(layout);
  RestaurantManager& r = *Restaurant();
  r.ReqForStainsRv();
  r.reqStainsCountRv = 0;
  GameController::instance->adTimer = 50.0f;
  platform::SceneObject* trigger =
      WalkInAndWatch(r.restaurantData.wallStainsRvTrigger, ShortcutPanels::instance->stainsRvPanel.get());
  ASSERT_NE(trigger, nullptr);
  harness.StepSeconds(1.0f);
  EXPECT_EQ(UIController::instance->instructionText->text, "Ad not available");
  // A failed show still withdraws the offer, unlike the case where no video was loaded, and the
  // next check confirms that no stain was cleaned for it.
  EXPECT_EQ(Shown(r.restaurantData.wallStainsRvTrigger), 0);
  EXPECT_EQ(r.restaurantData.restaurantProps->stainsCleanCount, 0);
  EXPECT_LT(GameController::instance->adTimer, 2.0f);
  const std::vector<std::string> events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "RvBtn_click_" + trigger->name()), 1);
  EXPECT_NE(std::find(events.begin(), events.end(), "Rv_GrantedFail_" + trigger->name()), events.end());
}

// With no video ready the offer stays; the panel follows the newest trigger walked into.
TEST_F(RvShortcutTest, ThePanelIsBoundToTheNewestTriggerAndAnOfferWithoutAVideoStays) {
  net().script().SetAll(FillBehaviour::NoFill);
  gametest::RestaurantLayout layout;
  layout.floors = 7;
  layout.trash = 2;
  layout.triggersPerKind = 2;
  Build(layout);
  RestaurantManager& r = *Restaurant();
  // Both triggers are switched on directly, without finishing floors, because two offers of one
  // kind are needed to compete for the same panel.
  platform::SceneObject* a = r.restaurantData.floorRvTriggers[0].get();
  platform::SceneObject* b = r.restaurantData.floorRvTriggers[1].get();
  a->SetActive(true);
  b->SetActive(true);
  platform::SceneObject* panel = ShortcutPanels::instance->floorRvPanel.get();
  a->GetComponent<RvRequest>()->OnTriggerEnter(player);
  // The second entry has to replace the first binding. If both stayed attached, the press below
  // would log a click for the first trigger as well.
  b->GetComponent<RvRequest>()->OnTriggerEnter(player);
  ASSERT_TRUE(ShortcutPanels::WatchButton(panel)->Press());
  EXPECT_EQ(UIController::instance->instructionText->text, "Ad not loaded");
  EXPECT_TRUE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  // Walking into the first trigger again moves the binding back to it, so the two presses log one
  // click for each trigger.
  a->GetComponent<RvRequest>()->OnTriggerEnter(player);
  EXPECT_TRUE(panel->activeSelf());
  ASSERT_TRUE(ShortcutPanels::WatchButton(panel)->Press());
  const std::vector<std::string> events = Events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "RvBtn_click_" + b->name()), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "RvBtn_click_" + a->name()), 1);
  // Only the player's body opens a panel.
  ShortcutPanels::instance->CloseRVPanels();
  platform::SceneObject* crate = world().CreateObject("Crate");
  a->GetComponent<RvRequest>()->OnTriggerEnter(crate->AddComponent<platform::SphereCollider>());
  EXPECT_FALSE(panel->activeSelf());
}

// The reward goes through each unfinished surface's own interaction, in array order.
class RecordingWall : public WallsPaint {
 public:
  // Shared by all instances so that the order across walls can be read, which is why the list is
  // cleared before the reward is given.
  static inline std::vector<int> interacted;
  // Stands in for the real interaction without asking for a tool, so the test sees just which
  // walls the reward picked.
  void OnIntract() override {
    interacted.push_back(objectId);
    isPaintApplied = true;
  }
};

TEST_F(RvShortcutTest, AWallRewardWorksOnTheFirstUnfinishedWallsInArrayOrder) {
  gametest::RestaurantLayout layout;
  layout.triggersPerKind = 1;
  Build(layout);
  RestaurantManager& r = *Restaurant();
  platform::SceneObject* group = world().CreateObject("Recording Walls");
  for (int i = 0; i < 10; ++i) {
    auto* wall = world().CreateObject("W" + std::to_string(i), group)->AddComponent<RecordingWall>();
    wall->objectId = i;
    // Walls 1 and 3 are already finished, so the two picks must step over wall 1 and land on 0 and
    // 2.
    wall->isPaintApplied = i == 1 || i == 3;
    r.restaurantData.walls.emplace_back(wall);
  }
  RecordingWall::interacted.clear();
  // Calling the success handler directly leaves out the panel and the advert, so the outcome
  // depends on the choice of walls alone.
  r.restaurantData.wallRvTrigger[0]->GetComponent<RvRequest>()->OnSuccessRV("Reward Earned!");
  EXPECT_EQ(RecordingWall::interacted, (std::vector<int>{0, 2}));  // k = ceil(10 x 0.2) = 2
}

}  // namespace
