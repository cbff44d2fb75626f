// The fries line of the authored diner, with its timings.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/game/sounds_heard.h"
#include "kitchen/basket.h"
#include "kitchen/bowl.h"
#include "kitchen/fries.h"
#include "kitchen/fryer.h"
#include "kitchen/item_ids.h"
#include "kitchen/machines.h"
#include "kitchen/peeler.h"
#include "kitchen_fixture.h"
#include "platform/scene/world.h"

namespace kitchentest {
namespace {

// With the fries plate laid before the fryer takes the bowl, the bowl's hand-over must not show
// the plate's slot over the plate, or the ghost would stand between the player and the ready
// plate.
class FriesLineTest : public KitchenTest, public ::testing::WithParamInterface<bool> {
 protected:
  platform::SceneObject* CutFries() {
    for (game::Fries* f : harness.world().FindObjectsOfType<game::Fries>()) return f->object();
    return nullptr;
  }
  platform::SceneObject* Basket() { return game::Basket::basket->object(); }
  bool FriedFriesShown() { return Basket()->GetChild(0)->GetChild(1)->activeSelf(); }

  // Seconds stepped until `condition` holds (or `limit`).
  float SecondsUntil(const std::function<bool()>& condition, float limit) {
    float elapsed = 0.0f;
    while (!condition() && elapsed < limit) {
      harness.Step();
      elapsed += harness.frameSeconds();
    }
    return elapsed;
  }
};

TEST_P(FriesLineTest, FromThePotatoShelfToAReadyFriesPlate) {
  const bool plateFirst = GetParam();
  OpenDiner();
  const float frame = harness.frameSeconds();
  ASSERT_TRUE(Tap(std::string(kStations) + "/Fryer"));
  EXPECT_EQ(game::Fryer::instance->fryeState, game::FryerState::FryerON);
  if (plateFirst) {
    ASSERT_TRUE(TapAndSettle(FriesPlate().object()));
    ASSERT_TRUE(LayHeld());
  }

  // Potato on the board; the peeler peels it.
  ASSERT_TRUE(TapAndSettle(std::string(kShelf) + "/Potato Shelf"));
  ASSERT_TRUE(LayHeld());
  EXPECT_EQ(restaurant->GetGroceryItemValue(game::kPotatoId), 2);
  platform::SceneObject* peeler = Find(std::string(kKitchen) + "/Peeler");
  const glm::vec3 peelerHome = Find(std::string(kKitchen) + "/Tool Homes/Peeler Home")->position();
  ASSERT_TRUE(TapAndSettle(peeler));
  ASSERT_TRUE(LayHeld());
  EXPECT_TRUE(game::Peeler::instacne->isPtatoPeeled);
  harness.StepSeconds(3.0f);
  EXPECT_NEAR(glm::distance(peeler->position(), peelerHome), 0.0f, 1e-3f);
  ASSERT_TRUE(Tap(peeler));
  EXPECT_EQ(Instruction(), "Use a knife to cut the potato into fries");
  EXPECT_EQ(Held(), nullptr);

  // Knife and cutting machine: cut fries next to the board, and the peeler asks again.
  ASSERT_TRUE(TapAndSettle(std::string(kKitchen) + "/Knife"));
  ASSERT_TRUE(LayHeld());
  ASSERT_TRUE(Tap(kBoard));
  harness.StepSeconds(2.1f);
  ASSERT_NE(CutFries(), nullptr);
  EXPECT_NEAR(glm::distance(CutFries()->position(), glm::vec3(7.976f, -0.0477f, -18.9265f)), 0.0f, 1e-3f);
  EXPECT_FALSE(game::Peeler::instacne->potato);
  ASSERT_TRUE(TapAndSettle(peeler));
  EXPECT_EQ(Instruction(), "Place potato on cutting board");

  // Bowl on its table, fries into the bowl, bowl onto the fryer.
  ASSERT_TRUE(TapAndSettle(std::string(kStations) + "/Bowl"));
  ASSERT_TRUE(LayHeld());
  EXPECT_TRUE(fries().isBowlPlaced);
  ASSERT_TRUE(TapAndSettle(CutFries()));
  ASSERT_TRUE(LayHeld());
  platform::SceneObject* bowl = fries().bowl.get();
  EXPECT_TRUE(bowl->GetChild(0)->GetChild(0)->activeSelf());
  harness.Step();
  EXPECT_EQ(CutFries(), nullptr);

  game::Basket::basket->fryingTime = 5.0f;
  ASSERT_TRUE(TapAndSettle(bowl));
  auto* bowlItem = bowl->GetComponent<game::Bowl>();
  ASSERT_TRUE(Tap(bowlItem->indicator[1].get()));  // the frame of laying ran
  EXPECT_NEAR(SecondsUntil([&] { return FriedFriesShown(); }, 10.0f) + frame, 7.0f, 2 * frame);
  EXPECT_NEAR(glm::distance(bowl->position(), Find(std::string(kStations) + "/Bowl Table/Bowl Home")->position()),
              0.0f, 1e-3f);
  EXPECT_TRUE(env.analytics().Contains("Fry_Fries"));

  if (plateFirst) {
    EXPECT_FALSE(fries().plate->activeSelf());
  } else {
    // The basket needs the fries plate on its worktop slot.
    ASSERT_TRUE(TapAndSettle(Basket()));
    EXPECT_EQ(Instruction(), "place the Plate for Serving");
    EXPECT_EQ(Held(), nullptr);
    ASSERT_TRUE(TapAndSettle(FriesPlate().object()));
    ASSERT_TRUE(LayHeld());
  }
  EXPECT_EQ(fries().servingPlate.get(), FriesPlate().object());

  ASSERT_TRUE(TapAndSettle(Basket()));
  ASSERT_EQ(Held(), Basket());
  ASSERT_TRUE(Tap(game::Basket::basket->indicator[0].get()));
  const std::string chime = FriesPlate().readySound.name;
  ASSERT_FALSE(chime.empty());
  EXPECT_EQ(gametest::TimesPlayed(harness, chime), 0);
  EXPECT_NEAR(SecondsUntil([&] { return FriesPlate().readForServing; }, 10.0f) + frame, 3.5f, 2 * frame);
  EXPECT_EQ(gametest::TimesPlayed(harness, chime, true), 1);
  EXPECT_TRUE(FriesPlate().object()->GetChild(0)->activeSelf());
  const platform::SceneObject* home = game::Fryer::instance->fryerBasket.get();
  EXPECT_NEAR(SecondsUntil([&] { return Basket()->parent() == home->parent(); }, 10.0f), 1.0f, 2 * frame);
  EXPECT_NEAR(glm::distance(Basket()->position(), home->position()), 0.0f, 1e-3f);
  EXPECT_FALSE(game::Basket::basket->filledWithFries);
  EXPECT_FALSE(fries().servingPlate);
  EXPECT_FALSE(FriedFriesShown());
  EXPECT_EQ(gametest::TimesPlayed(harness, chime), 1);  // once for the portion

  // The ready plate is within the player's reach (the tray is not there yet).
  ASSERT_TRUE(Tap(FriesPlate().object()));
  EXPECT_EQ(Instruction(), "Place Tray for Serving");
}

// Before the diner opens nothing is peeled, and the peeler laid on its slot stays within reach.
TEST_F(KitchenTest, APeelerLaidBeforeOpeningPeelsNothingAndCanBeTakenAgain) {
  OpenDiner();
  game::GameController::instance->friesOrder = false;
  ASSERT_TRUE(TapAndSettle(std::string(kShelf) + "/Potato Shelf"));
  ASSERT_TRUE(LayHeld());
  platform::SceneObject* peeler = Find(std::string(kKitchen) + "/Peeler");
  ASSERT_TRUE(TapAndSettle(peeler));
  ASSERT_TRUE(LayHeld());
  harness.StepSeconds(3.5f);
  EXPECT_FALSE(game::Peeler::instacne->isPtatoPeeled);
  EXPECT_TRUE(game::Machines::instance->requiredItems.empty());

  ASSERT_TRUE(TapAndSettle(peeler));
  ASSERT_EQ(Held(), peeler);
  game::GameController::instance->friesOrder = true;
  ASSERT_TRUE(LayHeld());
  EXPECT_TRUE(game::Peeler::instacne->isPtatoPeeled);
  EXPECT_EQ(game::Machines::instance->requiredItems.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kitchen, FriesLineTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PlateFirst" : "PlateAfterFrying"; });

}  // namespace
}  // namespace kitchentest
