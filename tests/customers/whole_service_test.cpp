// The whole game headless, from a fresh save to paying customers, through the player's inputs:
// the diner renovated and furnished with the starting cash, groceries bought, the day opened at
// the sign board, then a burger and fries cooked, carried out on the tray and paid for.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "customers/customer_random.h"
#include "customers/sign_board.h"
#include "kitchen/basket.h"
#include "kitchen/beef.h"
#include "kitchen/bowl.h"
#include "kitchen/burger.h"
#include "kitchen/cutting_object.h"
#include "kitchen/fries.h"
#include "kitchen/fryer.h"
#include "kitchen/item_ids.h"
#include "kitchen/kitchen_fixture.h"
#include "kitchen/onion.h"
#include "kitchen/plate.h"
#include "kitchen/stove.h"
#include "kitchen/tomato.h"
#include "kitchen/tray.h"
#include "platform/input/input_actions.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/ui/widgets.h"
#include "player/player_controller.h"
#include "renovation/restaurant_paint.h"
#include "renovation/trash_object.h"

namespace {

using namespace game;
using kitchentest::kBoard;
using kitchentest::kShelf;
using kitchentest::kStations;

// Plays the game from a fresh save to paid orders, using the kitchen fixture's taps for the
// cooking and its own aimed presses for the sign board and the counter. Each visit runs in a fixed
// order: wait for a visible order, cook that dish, load the tray, deliver, then check the payment.
// Cooking can't be moved ahead of the order, because the order brings up places the recipe needs.
// The helpers use ASSERT, which ends only the helper itself, so the test asks HasFatalFailure
// after the longer ones.
class WholeServiceTest : public kitchentest::KitchenTest {
 protected:
  void SetUp() override {
    // Seeded before the base class starts the game, so that random draws made during the start
    // already follow this seed.
    customer_random::Seed(1223);
    KitchenTest::SetUp();
  }

  // --- Groceries, the day and the dishes ------------------------------------------------------

  void BuyGroceries(const std::vector<int>& itemIds) {
    for (int id : itemIds) {
      ASSERT_TRUE(player.Buy(player.Item(CategoryName::Grocery, 0, id)));
      // A purchase is answered by a panel that has to be confirmed before the next item is bought.
      ASSERT_TRUE(harness.PressButton(std::string(gametest::kResponsePanel) + "/OK"));
    }
    ASSERT_TRUE(harness.PressButton("HUD/Store Panel/Close"));
    harness.Step();
  }

  ::testing::AssertionResult OpenAtSignBoard() {
    platform::SceneObject* sign = harness.world().Find("Entrance/Sign Board");
    player.StandAt({4.0f, -1.0f, -14.0f});
    player.LookAt(sign->position() + glm::vec3(0.0f, 0.9f, 0.0f));
    if (PlayerIntraction::instance->currentInteractingObj.get() != sign->GetComponent<InteractableObjects>())
      return ::testing::AssertionFailure() << "the ray misses the sign board";
    if (!player.PressAction()) return ::testing::AssertionFailure() << harness.lastError();
    harness.Step();
    return ::testing::AssertionSuccess();
  }

  // Returns the object of the first component of type T that the predicate accepts, or null.
  // Searching by state, such as cooked or chopped, finds the item that a kitchen step has just
  // produced.
  template <class T, class Pred>
  platform::SceneObject* FindItem(Pred pred) {
    for (T* item : harness.world().FindObjectsOfType<T>())
      if (pred(*item)) return item->object();
    return nullptr;
  }

  void ShelfToSlot(const std::string& display) {
    ASSERT_TRUE(TapAndSettle(std::string(kShelf) + "/" + display));
    ASSERT_TRUE(LayHeld()) << display;
  }

  // The burger, from the shelves to a ready plate (the burger order on show brought up the
  // cutting board's onion and tomato places).
  void CookBurger() {
    // The stove may still be on from an earlier burger, so it is tapped only when it isn't.
    if (Stove::instance->stoveState != StoveState::StoveON) {
      ASSERT_TRUE(Tap(std::string(kStations) + "/Stove"));
    }
    ASSERT_TRUE(TapAndSettle(BurgerPlate().object()));
    ASSERT_TRUE(LayHeld());
    ShelfToSlot("Bun Shelf");
    ShelfToSlot("Onion Shelf");
    ShelfToSlot("Tomato Shelf");
    ASSERT_TRUE(TapAndSettle(KitchenInventory::kitchenInventory->knife.get()));
    ASSERT_TRUE(LayHeld());
    // One cut handles everything on the board: bun, onion and tomato are all laid down before this
    // tap, and afterwards the halves and both chopped vegetables are there to be fetched.
    ASSERT_TRUE(Tap(kBoard));
    harness.StepSeconds(2.2f);
    ShelfToSlot("Patty Shelf");
    // A lambda rather than a stored pointer, so the halves are looked up afresh both for the way
    // to the stove and for the way to the plate.
    auto halves = [&] { return FindItem<Burger>([](const Burger& b) { return b.isBurgerIntoPieces; }); };
    ASSERT_TRUE(TapAndSettle(halves()));
    ASSERT_TRUE(LayHeld());
    // Counted from the moment the halves are laid down. The patty went on before them, so by then
    // it has had its full time as well.
    harness.StepSeconds(Stove::instance->cookingTime + 0.1f);
    ASSERT_TRUE(TapAndSettle(halves()));
    ASSERT_TRUE(LayHeld());
    ASSERT_TRUE(TapAndSettle(FindItem<Beef>([](const Beef& b) { return b.isCookedbeef; })));
    ASSERT_TRUE(LayHeld());
    ASSERT_TRUE(TapAndSettle(FindItem<Tomato>([](const Tomato& t) { return t.tomatoChooped; })));
    ASSERT_TRUE(LayHeld());
    ASSERT_TRUE(TapAndSettle(FindItem<Onion>([](const Onion& o) { return o.onionChoopedIntoPieces; })));
    ASSERT_TRUE(LayHeld());
    ASSERT_TRUE(TapAndSettle(std::string(kShelf) + "/Cheese Shelf"));
    ASSERT_TRUE(LayHeld());
    ASSERT_TRUE(harness.StepUntil([&] { return BurgerPlate().readForServing; }, 3.0f));
  }

  void CookFries() {
    if (Fryer::instance->fryeState != FryerState::FryerON) {
      ASSERT_TRUE(Tap(std::string(kStations) + "/Fryer"));
    }
    ASSERT_TRUE(TapAndSettle(FriesPlate().object()));
    ASSERT_TRUE(LayHeld());
    ShelfToSlot("Potato Shelf");
    platform::SceneObject* peeler = KitchenInventory::kitchenInventory->PtatoPeeler.get();
    ASSERT_TRUE(TapAndSettle(peeler));
    ASSERT_TRUE(LayHeld());
    // The potato has to be peeled before the knife is fetched; this wait covers the peeling.
    harness.StepSeconds(3.0f);
    ASSERT_TRUE(TapAndSettle(KitchenInventory::kitchenInventory->knife.get()));
    ASSERT_TRUE(LayHeld());
    ASSERT_TRUE(Tap(kBoard));
    harness.StepSeconds(2.2f);
    auto cut = [&] { return FindItem<Fries>([](const Fries&) { return true; }); };
    ASSERT_NE(cut(), nullptr);
    ASSERT_TRUE(TapAndSettle(std::string(kStations) + "/Bowl"));
    ASSERT_TRUE(LayHeld());
    ASSERT_TRUE(TapAndSettle(cut()));
    ASSERT_TRUE(LayHeld());
    platform::SceneObject* bowl = fries().bowl.get();
    ASSERT_TRUE(TapAndSettle(bowl));
    ASSERT_TRUE(Tap(bowl->GetComponent<Bowl>()->indicator[1].get()));
    // The end of frying is read from a nested child of the basket becoming active. The limit
    // follows the basket's own frying time, with five seconds to spare.
    ASSERT_TRUE(harness.StepUntil([&] { return Basket::basket->object()->GetChild(0)->GetChild(1)->activeSelf(); },
                                  Basket::basket->fryingTime + 5.0f));
    ASSERT_TRUE(TapAndSettle(Basket::basket->object()));
    ASSERT_TRUE(Tap(Basket::basket->indicator[0].get()));
    ASSERT_TRUE(harness.StepUntil([&] { return FriesPlate().readForServing; }, 6.0f));
    harness.StepSeconds(1.2f);  // the basket goes home
  }

  // The tray onto its kitchen slot, the ready plate onto the tray, the tray into the hands.
  void LoadTray(bool burgerDish) {
    platform::SceneObject* trayObject = tray->object();
    ASSERT_TRUE(TapAndSettle(trayObject));
    ASSERT_TRUE(LayHeld());
    Plate& plate = burgerDish ? BurgerPlate() : FriesPlate();
    ASSERT_TRUE(TapAndSettle(plate.object()));
    ASSERT_EQ(Held(), plate.object());
    ASSERT_TRUE(Tap((burgerDish ? tray->burgerPlateIndicator : tray->friesPlateIndicator).get()));
    harness.StepSeconds(0.8f);
    // The tray must hold exactly this plate's dish. An id left over from the previous visit would
    // make the list longer and fail here, before the customer could refuse the tray.
    ASSERT_EQ(tray->deliverdOrderID, std::vector<int>{plate.deliverdOrderID});
    ASSERT_TRUE(TapAndSettle(trayObject));
    ASSERT_EQ(Held(), trayObject);
  }

  ::testing::AssertionResult Deliver(const Customer& customer) {
    CustomerManager& manager = *CustomerManager::instance;
    platform::SceneObject* spot = manager.trays[static_cast<std::size_t>(customer.customerTrayId)].trayOnCounter.get();
    const glm::vec3 at = spot->position();
    player.StandAt({at.x, -1.0f, at.z - 1.0f});
    player.LookAt(at + glm::vec3(0.0f, 0.03f, 0.0f));
    // Checks the target before pressing, so a missed aim is reported as such and not as a delivery
    // that went wrong.
    if (PlayerIntraction::instance->currentInteractingObj.get() != spot->GetComponent<InteractableObjects>())
      return ::testing::AssertionFailure() << "the ray misses the delivery spot";
    if (!player.PressAction()) return ::testing::AssertionFailure() << harness.lastError();
    harness.Step();
    return ::testing::AssertionSuccess();
  }

  // Returns the first customer whose order is visible, or null while there is none, so it can be
  // polled in a wait.
  Customer* WaitingCustomer() {
    for (Customer* c : harness.world().FindObjectsOfType<Customer>())
      if (c->status == CustomerStatus::waitForOrder && c->orderitemSprites->object()->activeSelf()) return c;
    return nullptr;
  }

  // Stays null until the test has renovated and furnished the diner; LoadTray must not be called
  // before it is set.
  Tray* tray = nullptr;
};

TEST_F(WholeServiceTest, AFreshSaveIsRenovatedFurnishedOpenedAndABurgerAndFriesAreServedAndPaid) {
  ASSERT_EQ(player.cash(), 600);
  player.RenovateAndFurnish();
  if (HasFatalFailure()) return;
  // Two burgers' and two fries' worth of groceries, whichever the customers ask for first.
  BuyGroceries({kBunId, kBunId, kOnionId, kOnionId, kTomatoId, kTomatoId, kPattyId, kPattyId, kCheeseId, kCheeseId,
                kPotatoId, kPotatoId});
  if (HasFatalFailure()) return;
  tray = harness.world().Find("Serving Tray")->GetComponent<Tray>();

  ASSERT_TRUE(OpenAtSignBoard());
  ASSERT_TRUE(SignBoard::instance->isRestaurantOpen);
  EXPECT_TRUE(harness.IsShown("HUD/Recipe Button"));

  std::set<ItemCategory> served;
  // Ends as soon as both dishes have been served, at the latest after five visits. The groceries
  // cover two of each, so burger, burger, fries works out in three visits, while a third burger
  // before any fries would find the shelves short. Keep this in mind when changing the seed.
  for (int visit = 0; visit < 5 && served.size() < 2; ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit));
    Customer* customer = nullptr;
    ASSERT_TRUE(harness.StepUntil([&] { return (customer = WaitingCustomer()) != nullptr; }, 60.0f));
    ASSERT_EQ(customer->orderItemIds.size(), 1u);
    const MenuItems& dish = GameManager::instance->menuItems[static_cast<std::size_t>(customer->orderItemIds[0])];
    const bool burgerDish = dish.itemCategory == ItemCategory::burger;
    if (burgerDish)
      CookBurger();
    else
      CookFries();
    if (HasFatalFailure()) return;
    LoadTray(burgerDish);
    if (HasFatalFailure()) return;

    // Read after the shopping and cooking and just before the delivery, so the difference below is
    // this one payment.
    const std::int32_t cash = player.cash();
    ASSERT_TRUE(Deliver(*customer));
    EXPECT_EQ(customer->status, CustomerStatus::moving);
    EXPECT_EQ(player.held(), nullptr);
    // Covers the walk to the table and the whole meal. The customer still exists when movingOut
    // begins, so its status can be read here.
    ASSERT_TRUE(harness.StepUntil([&] { return customer->status == CustomerStatus::movingOut; }, 40.0f));
    EXPECT_EQ(player.cash(), cash + dish.itemPrice);
    // The tray and the plate are back in the kitchen, empty.
    EXPECT_TRUE(tray->deliverdOrderID.empty());
    Plate& plate = burgerDish ? BurgerPlate() : FriesPlate();
    EXPECT_FALSE(plate.readForServing);
    harness.StepSeconds(2.5f);
    served.insert(dish.itemCategory);
  }
  // Five visits that all ask for the same dish would also end the loop; this check makes that a
  // failure.
  EXPECT_EQ(served, (std::set<ItemCategory>{ItemCategory::burger, ItemCategory::fries}));
}

}  // namespace
