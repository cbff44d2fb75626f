// Every step the kitchen refuses, with the text it shows and what stays where it was.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "kitchen/burger.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/item_ids.h"
#include "kitchen/plate.h"
#include "kitchen_fixture.h"
#include "platform/scene/world.h"
#include "store/ui_controller_store.h"
#include "ui/ui_controller.h"

namespace kitchentest {
namespace {

using game::BurgerPlateState;

// A cut or cooked form lying on the worktop, as the station that makes it would leave it.
platform::SceneObject* Spawn(KitchenTest& t, const char* templateName) {
  platform::World& world = t.harness.world();
  platform::SceneObject* o = world.Instantiate(world.GetTemplate(templateName), glm::vec3(7.55f, -0.05f, -18.8f),
                                               glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.harness.Step();
  return o;
}

// Lays the burger plate on its worktop slot and fakes the layers already on it.
void PlateWith(KitchenTest& t, BurgerPlateState state) {
  ASSERT_TRUE(t.TapAndSettle(std::string(kKitchen) + "/Burger Plate"));
  ASSERT_TRUE(t.LayHeld());
  t.BurgerPlate().burgerPlateState = state;
}

struct Refusal {
  const char* name;
  // Sets the kitchen up and returns what the player touches.
  std::function<platform::SceneObject*(KitchenTest&)> setUp;
  const char* message;
  bool heldAfter;  // the item stays in the hand, with no slot shown
  int takenFromStock = 0;  // the grocery whose stock fell by the one unit taken, if any
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class KitchenRefusalTest : public KitchenTest, public ::testing::WithParamInterface<Refusal> {};

const Refusal kRefusals[] = {
    {"PattyWithTheStoveOff", [](KitchenTest& t) { return t.Find(std::string(kShelf) + "/Patty Shelf"); },
     "Make Sure Stove On", false},
    {"BunHalvesWithTheStoveOff", [](KitchenTest& t) { return Spawn(t, "BunHalves"); }, "Stove must be on", false},
    {"TomatoBeforeTheEquipment",
     [](KitchenTest& t) {
       t.restaurant->restaurantData.allKitchenEquipmentsPlaced = false;
       return t.Find(std::string(kShelf) + "/Tomato Shelf");
     },
     "Place all the kitchen equipment first", false},
    {"BunBeforeTheEquipment",
     [](KitchenTest& t) {
       t.restaurant->restaurantData.allKitchenEquipmentsPlaced = false;
       return t.Find(std::string(kShelf) + "/Bun Shelf");
     },
     "Place all the Kitchen Equipments", false},
    {"OnionBeforeTheEquipment",
     [](KitchenTest& t) {
       t.restaurant->restaurantData.allKitchenEquipmentsPlaced = false;
       return t.Find(std::string(kShelf) + "/Onion Shelf");
     },
     "Place all the kitchen Equipments", false},
    {"PlateBeforeTheEquipment",
     [](KitchenTest& t) {
       t.restaurant->restaurantData.allKitchenEquipmentsPlaced = false;
       return t.Find(std::string(kKitchen) + "/Burger Plate");
     },
     "Place all the Kitchen Equipments", false},
    {"BowlBeforeTheEquipment",
     [](KitchenTest& t) {
       t.restaurant->restaurantData.allKitchenEquipmentsPlaced = false;
       return t.Find(std::string(kStations) + "/Bowl");
     },
     "Place all the Kitchen Equipments", false},
    {"WarmBunWithNoPlate",
     [](KitchenTest& t) {
       EXPECT_TRUE(t.Tap(std::string(kStations) + "/Stove"));
       platform::SceneObject* bun = Spawn(t, "BunHalves");
       bun->GetComponent<game::Burger>()->isBurgerBunWarm = true;
       return bun;
     },
     "Put the Burger Plate", false},
    {"CookedPattyBeforeTheBun",
     [](KitchenTest& t) {
       t.burger().isBeefCutletCooked = true;
       PlateWith(t, BurgerPlateState::Empty);
       return Spawn(t, "CookedPatty");
     },
     "BurgerBun Must be Placed in plate", true},
    {"ChoppedTomatoOnTheBunAlone",
     [](KitchenTest& t) {
       PlateWith(t, BurgerPlateState::Burger);
       return Spawn(t, "ChoppedTomato");
     },
     "BeefCutlet Must be Placed on Burger", true},
    {"ChoppedOnionBeforeTheTomato",
     [](KitchenTest& t) {
       PlateWith(t, BurgerPlateState::CookedBeefCutlet);
       return Spawn(t, "ChoppedOnion");
     },
     "ChoppedTomato Must be Placed on Burger", true},
    {"CheeseWithNoPlate", [](KitchenTest& t) { return t.Find(std::string(kShelf) + "/Cheese Shelf"); },
     "ChopedOnion Must be Placed on Burger", true, game::kCheeseId},
    {"ReadyPlateWithNoTray",
     [](KitchenTest& t) {
       t.BurgerPlate().readForServing = true;
       return t.BurgerPlate().object();
     },
     "Place Tray for Serving", false},
    {"PeelerWithNoPotato", [](KitchenTest& t) { return t.Find(std::string(kKitchen) + "/Peeler"); },
     "Place potato on cutting board", false},
    {"FriesWithNoBowlOnTheTable", [](KitchenTest& t) { return Spawn(t, "CutFries"); }, "Place Bowl on table", false},
    {"FriesWithTheFryerOff",
     [](KitchenTest& t) {
       t.fries().isBowlPlaced = true;
       return Spawn(t, "CutFries");
     },
     "Fryer must be on", false},
};

TEST_P(KitchenRefusalTest, ShowsItsTextAndTakesNothing) {
  const Refusal& c = GetParam();
  OpenDiner();
  platform::SceneObject* target = c.setUp(*this);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_NE(target, nullptr);
  const glm::vec3 before = target->position();
  std::int32_t stock[7];
  for (int id = 1; id <= 6; ++id) stock[id] = restaurant->GetGroceryItemValue(id);

  ASSERT_TRUE(Tap(target));
  harness.StepSeconds(0.6f);
  EXPECT_EQ(Instruction(), c.message);
  for (int id = 1; id <= 6; ++id)
    EXPECT_EQ(restaurant->GetGroceryItemValue(id), stock[id] - (id == c.takenFromStock ? 1 : 0)) << "item " << id;
  if (!c.heldAfter) {
    EXPECT_EQ(Held(), nullptr);
    EXPECT_NEAR(glm::distance(target->position(), before), 0.0f, 1e-4f);
    return;
  }
  // Held, but with nowhere to go: only thrown away and taken again later.
  ASSERT_NE(Held(), nullptr);
  auto* item = Held()->GetComponent<game::InteractableObjects>();
  for (const auto& slot : item->indicator) {
    if (slot) {
      EXPECT_FALSE(slot->activeSelf()) << slot->path();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Kitchen, KitchenRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The last unit of a grocery removes its stock entry; the shelf then opens the store on the
// groceries instead of handing anything out.
TEST_F(KitchenTest, TheLastUnitEmptiesTheShelfAndTheNextTouchOpensTheGroceryStore) {
  OpenDiner(1);
  ASSERT_TRUE(TapAndSettle(std::string(kShelf) + "/Onion Shelf"));
  ASSERT_NE(Held(), nullptr);
  EXPECT_EQ(game::BurgerRecipe::burgerRecipe->onion.get(), Held());
  ASSERT_TRUE(LayHeld());
  EXPECT_EQ(restaurant->GetGroceryItemValue(game::kOnionId), 0);

  ASSERT_TRUE(Tap(std::string(kShelf) + "/Onion Shelf"));
  EXPECT_EQ(Held(), nullptr);
  EXPECT_TRUE(harness.IsShown("HUD/Store Panel"));
  EXPECT_EQ(game::UIController::instance->currentCategory, game::CategoryName::Grocery);
}

// Laying an item down frees the hands at once: a shelf tapped while the laid item still glides
// onto its slot hands out the next item.
TEST_F(KitchenTest, AShelfTappedRightAfterLayingAnItemHandsOutTheNext) {
  OpenDiner();
  ASSERT_TRUE(TapAndSettle(std::string(kShelf) + "/Bun Shelf"));
  platform::SceneObject* bun = Held();
  ASSERT_NE(bun, nullptr);
  ASSERT_TRUE(Tap(bun->GetComponent<game::InteractableObjects>()->indicator[0].get()));  // laid: one frame ran
  ASSERT_EQ(Held(), nullptr);

  ASSERT_TRUE(Tap(std::string(kShelf) + "/Onion Shelf"));
  EXPECT_NE(Held(), nullptr);
  EXPECT_EQ(game::BurgerRecipe::burgerRecipe->onion.get(), Held());
  EXPECT_EQ(restaurant->GetGroceryItemValue(game::kOnionId), 2);
}

}  // namespace
}  // namespace kitchentest
