// Plates between the worktop and the serving tray, and the slots that take only their own item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kitchen/plate.h"
#include "kitchen/plate_indicator.h"
#include "kitchen/tray.h"
#include "kitchen_fixture.h"

namespace kitchentest {
namespace {

class ServingTest : public KitchenTest {
 protected:
  void SetUp() override {
    KitchenTest::SetUp();
    OpenDiner();
    trayObject = harness.FindIncludingHidden("Serving Tray");
    ASSERT_NE(trayObject, nullptr);
    tray = trayObject->GetComponent<game::Tray>();
    ASSERT_NE(tray, nullptr);
  }

  // A finished burger on the burger plate, as the assembly leaves it.
  void BurgerReady() {
    game::Plate& plate = BurgerPlate();
    plate.readForServing = true;
    plate.object()->GetChild(6)->SetActive(true);
  }

  // The tray on the kitchen's tray slot, then the ready burger plate onto the tray.
  void PlateOnTray() {
    ASSERT_TRUE(TapAndSettle(trayObject));
    ASSERT_TRUE(LayHeld());
    ASSERT_EQ(game::KitchenInventory::kitchenInventory->tray.get(), trayObject);
    if (!tray->burgerPlateIndicator || !tray->burgerPlateIndicator->GetComponent<game::Plate_Indicator>())
      GTEST_SKIP() << "the tray's plate spots carry no plate slot";
    ASSERT_TRUE(TapAndSettle(BurgerPlate().object()));
    ASSERT_EQ(Held(), BurgerPlate().object());
    ASSERT_TRUE(Tap(tray->burgerPlateIndicator.get()));
  }

  platform::SceneObject* trayObject = nullptr;
  game::Tray* tray = nullptr;
};

TEST_F(ServingTest, AServedPlateIsBackAtItsStartPlaceEmptyAndScaledToOneASecondLater) {
  BurgerReady();
  PlateOnTray();
  if (IsSkipped() || HasFatalFailure()) return;
  game::Plate& plate = BurgerPlate();
  EXPECT_EQ(tray->deliverdOrderID, (std::vector<int>{plate.deliverdOrderID}));
  ASSERT_EQ(tray->servingPlates.size(), 1u);
  harness.StepSeconds(0.75f);
  EXPECT_EQ(plate.object()->parent(), trayObject);  // it travels with the tray

  // What the customer's table leaves of the plate's scale; the tray comes back after eating.
  plate.object()->SetLocalScale(glm::vec3(0.6f));
  tray->ResetPosition();
  const glm::vec3 home = Find(std::string(kKitchen) + "/Plate Homes/Burger Plate Home")->position();
  EXPECT_NEAR(glm::distance(plate.object()->position(), home), 0.0f, 1e-3f);
  EXPECT_EQ(plate.object()->parent(), nullptr);
  EXPECT_FALSE(plate.readForServing);
  EXPECT_EQ(plate.burgerPlateState, game::BurgerPlateState::Empty);
  EXPECT_FALSE(plate.object()->GetChild(6)->activeSelf());
  harness.StepSeconds(0.9f);
  EXPECT_NE(plate.object()->localScale().x, 1.0f);
  harness.StepSeconds(0.15f);
  EXPECT_EQ(plate.object()->localScale(), glm::vec3(1.0f));

  // Its worktop slot again, and the tray slot it lay on is free.
  EXPECT_FALSE(tray->burgerPlateIndicator->GetComponent<game::Indicator>()->isOccupied);
  ASSERT_TRUE(TapAndSettle(plate.object()));
  ASSERT_EQ(Held(), plate.object());
  EXPECT_TRUE(burger().servingPlateIndicator->activeSelf());
}

TEST_F(ServingTest, APlateTakenOffTheTrayBeforeItSettlesStaysInTheHands) {
  BurgerReady();
  PlateOnTray();
  if (IsSkipped() || HasFatalFailure()) return;
  game::Plate& plate = BurgerPlate();
  harness.StepSeconds(0.55f);  // the glide onto the tray has ended
  // Lying on the tray the plate has no collider for the ray; this is the pick itself.
  plate.OnIntract();
  ASSERT_EQ(Held(), plate.object());
  EXPECT_TRUE(tray->servingPlates.empty());
  EXPECT_TRUE(tray->deliverdOrderID.empty());
  harness.StepSeconds(0.3f);  // past the 0.7 s of the tray slot's delayed call
  EXPECT_EQ(Held(), plate.object());
  EXPECT_NE(plate.object()->parent(), trayObject);
  EXPECT_TRUE(plate.object()->IsChildOf(game::GameController::instance->cameraChild.get()));
}

TEST_F(ServingTest, AShownSlotOfAnotherKindIgnoresTheHeldItem) {
  // A burger order lights the board's onion and tomato slots as a hint.
  game::GameController::instance->burgerOrder = true;
  harness.Step();
  platform::SceneObject* onionSlot = burger().onionIndicator.get();
  ASSERT_TRUE(onionSlot->activeSelf());
  EXPECT_FALSE(game::GameController::instance->burgerOrder);

  ASSERT_TRUE(TapAndSettle(std::string(kShelf) + "/Potato Shelf"));
  platform::SceneObject* potato = Held();
  ASSERT_NE(potato, nullptr);
  ASSERT_TRUE(Tap(onionSlot));
  EXPECT_EQ(Held(), potato);
  EXPECT_FALSE(onionSlot->GetComponent<game::Indicator>()->isOccupied);
  EXPECT_TRUE(onionSlot->activeSelf());
  EXPECT_FALSE(fries().ptato);

  ASSERT_TRUE(LayHeld());
  EXPECT_EQ(fries().ptato.get(), potato);
  EXPECT_EQ(Held(), nullptr);
}

}  // namespace
}  // namespace kitchentest
