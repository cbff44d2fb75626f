// The burger line of the authored diner, from the grocery shelf to a ready plate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/game/sounds_heard.h"
#include "kitchen/beef.h"
#include "kitchen/burger.h"
#include "kitchen/item_ids.h"
#include "kitchen/machines.h"
#include "kitchen/onion.h"
#include "kitchen/plate.h"
#include "kitchen/stove.h"
#include "kitchen/tomato.h"
#include "kitchen_fixture.h"
#include "platform/scene/world.h"

namespace kitchentest {
namespace {

using game::BurgerPlateState;

// The first item of type T that satisfies the predicate, or null when there is none. The cut and
// cooked forms are looked up by their state flag on every use, so null also means "not made yet",
// which the cutting loop waits on.
template <class T, class Pred>
platform::SceneObject* FindItem(platform::World& world, Pred pred) {
  for (T* item : world.FindObjectsOfType<T>())
    if (pred(*item)) return item->object();
  return nullptr;
}

// The null check must come first because the later lines dereference the object. A failed ASSERT
// leaves only this helper, so the calling test runs on.
void ExpectPose(const platform::SceneObject* o, glm::vec3 position, glm::vec3 euler, float scale) {
  ASSERT_NE(o, nullptr);
  EXPECT_NEAR(glm::distance(o->position(), position), 0.0f, 1e-3f) << o->path();
  // The angle of the rotation that remains between the two poses. A quaternion and its negative
  // are the same rotation, so a match can come out near 360 degrees: 359.95 folds to 0.05 and
  // passes.
  const float angle = glm::degrees(glm::angle(o->rotation() * glm::inverse(platform::QuatFromEulerDegrees(euler))));
  EXPECT_LT(std::min(angle, 360.0f - angle), 0.1f) << o->path();
  EXPECT_NEAR(o->localScale().x, scale, 1e-4f);
}

class BurgerLineTest : public KitchenTest {
 protected:
  platform::SceneObject* Chopped(bool onion) {
    if (onion) return FindItem<game::Onion>(harness.world(), [](const game::Onion& o) { return o.onionChoopedIntoPieces; });
    return FindItem<game::Tomato>(harness.world(), [](const game::Tomato& t) { return t.tomatoChooped; });
  }
  platform::SceneObject* Halves() {
    return FindItem<game::Burger>(harness.world(), [](const game::Burger& b) { return b.isBurgerIntoPieces; });
  }
  platform::SceneObject* CookedPatty() {
    return FindItem<game::Beef>(harness.world(), [](const game::Beef& b) { return b.isCookedbeef; });
  }

  // Takes one ingredient off its shelf display and lays it on its first slot.
  void ShelfToSlot(const std::string& display) {
    ASSERT_TRUE(TapAndSettle(std::string(kShelf) + "/" + display));
    ASSERT_NE(Held(), nullptr) << display;
    ASSERT_TRUE(LayHeld());
    ASSERT_EQ(Held(), nullptr);
  }
};

TEST_F(BurgerLineTest, FromTheShelvesToAReadyPlate) {
  OpenDiner();
  // The stove has to be on before the patty shelf or the bun halves are touched, since both are
  // refused otherwise.
  ASSERT_TRUE(Tap(std::string(kStations) + "/Stove"));
  EXPECT_TRUE(env.analytics().Contains("Stove_On"));

  ASSERT_TRUE(TapAndSettle(std::string(kKitchen) + "/Burger Plate"));
  ASSERT_TRUE(LayHeld());
  EXPECT_EQ(burger().servingPlate.get(), BurgerPlate().object());

  // The bun, the onion and the tomato on the board, one unit of stock each.
  ShelfToSlot("Bun Shelf");
  // OpenDiner stocks 3 of each grocery, so one unit taken leaves 2.
  EXPECT_EQ(restaurant->GetGroceryItemValue(game::kBunId), 2);
  ShelfToSlot("Onion Shelf");
  ShelfToSlot("Tomato Shelf");
  EXPECT_EQ(restaurant->GetGroceryItemValue(game::kOnionId), 2);
  EXPECT_EQ(restaurant->GetGroceryItemValue(game::kTomatoId), 2);
  ASSERT_EQ(game::Machines::instance->requiredItems.size(), 3u);

  ASSERT_TRUE(TapAndSettle(std::string(kKitchen) + "/Knife"));
  ASSERT_TRUE(LayHeld());
  ASSERT_TRUE(game::Machines::instance->isKnifePlaced);

  // One touch cuts all three: two seconds and one frame later, at the fixed poses.
  ASSERT_TRUE(Tap(kBoard));  // that frame ran
  int frames = 1;
  // The limit of 300 frames keeps a cut that never happens from hanging the test; the pose checks
  // then fail on null.
  while (!Chopped(true) && frames < 300) {
    harness.Step();
    ++frames;
  }
  // The wait rounds up to whole frames, plus the frame of the tap: with frames of 0.03 s, 2 / 0.03
  // is 66.7, so 67 + 1 = 68. The tolerance of one frame absorbs float rounding.
  const int expected = 1 + static_cast<int>(std::ceil(2.0f / harness.frameSeconds()));
  EXPECT_NEAR(frames, expected, 1);
  ExpectPose(Chopped(true), {8.361f, -0.0498f, -18.906f}, {-90.0f, 0.0f, 0.0f}, 1.5f);
  ExpectPose(Chopped(false), {8.2f, -0.05f, -18.9f}, {80.0f, -60.0f, -60.0f}, 1.5f);
  ExpectPose(Halves(), {8.1f, -0.026549f, -19.195f}, {0.0f, 0.0f, 0.0f}, 0.7f);
  EXPECT_TRUE(game::Machines::instance->requiredItems.empty());
  harness.Step();
  EXPECT_FALSE(game::Machines::instance->isKnifePlaced);

  // The patty and the bun halves on the stove.
  ShelfToSlot("Patty Shelf");
  EXPECT_EQ(restaurant->GetGroceryItemValue(game::kPattyId), 2);
  ASSERT_TRUE(TapAndSettle(Halves()));
  ASSERT_TRUE(LayHeld());
  harness.StepSeconds(game::Stove::instance->cookingTime);
  ASSERT_NE(CookedPatty(), nullptr);

  // The layers in order.
  ASSERT_TRUE(TapAndSettle(Halves()));
  ASSERT_TRUE(LayHeld());
  EXPECT_EQ(BurgerPlate().burgerPlateState, BurgerPlateState::Burger);
  ASSERT_TRUE(TapAndSettle(CookedPatty()));
  ASSERT_TRUE(LayHeld());
  ASSERT_TRUE(TapAndSettle(Chopped(false)));
  ASSERT_TRUE(LayHeld());
  ASSERT_TRUE(TapAndSettle(Chopped(true)));
  ASSERT_TRUE(LayHeld());
  EXPECT_EQ(BurgerPlate().burgerPlateState, BurgerPlateState::ChopedOnion);
  ASSERT_TRUE(TapAndSettle(std::string(kShelf) + "/Cheese Shelf"));
  game::InteractableObjects* cheese = Held()->GetComponent<game::InteractableObjects>();
  // Tap instead of LayHeld, whose 0.6 s of settling would eat into the timing checked below.
  ASSERT_TRUE(Tap(cheese->indicator[0].get()));
  // The comparison is order-sensitive, so it also proves the sequence of laying.
  EXPECT_EQ(burger().burgerIngredients, (std::vector<int>{1, 5, 4, 3, 6}));

  platform::SceneObject* plate = BurgerPlate().object();
  const std::string chime = BurgerPlate().readySound.name;
  ASSERT_FALSE(chime.empty());
  // The two checks bracket the moment of readiness: not yet after about 0.8 s, done by about 0.95
  // s.
  harness.StepSeconds(0.8f);
  EXPECT_FALSE(BurgerPlate().readForServing);
  EXPECT_EQ(gametest::TimesPlayed(harness, chime), 0);
  harness.StepSeconds(0.15f);
  EXPECT_TRUE(BurgerPlate().readForServing);
  // The order is up: the chime, once, with the sounds of things in the kitchen.
  EXPECT_EQ(gametest::TimesPlayed(harness, chime, true), 1);
  // A further second shows that the chime does not repeat.
  harness.StepSeconds(1.0f);
  EXPECT_EQ(gametest::TimesPlayed(harness, chime), 1);
  // The finished burger, child 6, takes over from the children before it.
  for (int child = 1; child <= 5; ++child) EXPECT_FALSE(plate->GetChild(child)->activeSelf()) << child;
  EXPECT_TRUE(plate->GetChild(6)->activeSelf());
  // The recipe has let go of the plate and its ingredient list, so the next burger starts empty.
  EXPECT_FALSE(burger().servingPlate);
  EXPECT_TRUE(burger().burgerIngredients.empty());
  EXPECT_EQ(Held(), nullptr);
  EXPECT_TRUE(game::GameController::instance->canPickItem);
}

}  // namespace
}  // namespace kitchentest
