// Customers in the authored diner, headless: the day opened at the sign board, the spawner's
// timing, a visit served with the right tray and visits ended by a wrong one, and where the
// customers walk.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "core/kitchen_inventory.h"
#include "customers/service_fixture.h"
#include "fixtures/game/sounds_heard.h"
#include "persistence/player_data.h"
#include "platform/animation/animator.h"
#include "platform/looks/material.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/looks/view_components.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_service.h"
#include "platform/physics/collider.h"
#include "platform/ui/widgets.h"
#include "player/furniture.h"
#include "renovation/restaurant_paint.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;
using servicetest::ServiceTest;

// Drives the diner through the fixture and checks service by its visible results: customer status,
// HUD text, cash, occupied places and logged events. Most tests open the day with chosen tables,
// wait for a customer while its path is watched against the solid boxes, then tap with a tray and
// follow the visit to its end. Waiting loops add this frame length to their clock once per harness
// step, and timing checks use it as their tolerance. A tray must be in the hand before a delivery
// spot is tapped, and its dish list is written directly instead of being cooked.
constexpr float kFrame = 1.0f / 60.0f;

// The solid boxes a customer must never be inside: the diner's walls, the counter, the worktop
// and the placed tables.
struct Solid {
  // The object's path, copied so that a failure message can name what was walked into.
  std::string name;
  glm::vec3 min, max;
};

// Turns a box collider into world-space corners. The centre goes through the object's full
// transform, while the half size is only scaled, so the rotation has to be handled separately.
Solid SolidOf(const platform::SceneObject& o, const platform::BoxCollider& box) {
  const glm::vec3 half = box.size * o.lossyScale() * 0.5f;
  glm::vec3 c = o.TransformPoint(box.center);
  // Quarter turns only in the diner: swap the sides of a box turned by 90 degrees.
  glm::vec3 h = half;
  // The right vector has a z near 0 when unturned and near 1 or -1 after a quarter turn, so 0.7
  // separates the two. Half sizes of (1, 0.5, 0.25) then become (0.25, 0.5, 1).
  if (std::abs(o.right().z) > 0.7f) std::swap(h.x, h.z);
  return {o.path(), c - h, c + h};
}

class ServiceFlowTest : public ServiceTest {
 protected:
  // Takes a snapshot of the boxes as they stand now. Tables are appended last, and the walk-around
  // test relies on that when it reads the placed table from the back of the list.
  std::vector<Solid> Solids() {
    std::vector<Solid> out;
    for (const auto& wall : data().walls)
      out.push_back(SolidOf(*wall->object(), *wall->object()->GetComponent<platform::BoxCollider>()));
    for (const char* path : {"Restaurant/Kitchen/Counter", "Restaurant/Kitchen/Worktop"}) {
      platform::SceneObject* o = harness.world().Find(path);
      out.push_back(SolidOf(*o, *o->GetComponent<platform::BoxCollider>()));
    }
    for (const auto& table : manager().availableTables)
      out.push_back(SolidOf(*table, *table->GetComponent<platform::BoxCollider>()));
    return out;
  }

  // Steps until the condition holds, checking every frame that no customer stands inside a wall,
  // the counter or a table (the body's centre line at knee height).
  bool StepWatchingCustomers(const std::function<bool()>& done, float maxSeconds) {
    // Computed once before the loop, so a table placed or moved during the wait would not be
    // noticed.
    const std::vector<Solid> solids = Solids();
    for (float t = 0.0f; t < maxSeconds; t += kFrame) {
      // Checked before stepping, so a condition that already holds returns without advancing the
      // world.
      if (done()) return true;
      harness.Step();
      for (Customer* c : Customers()) {
        const glm::vec3 p = c->object()->position() + glm::vec3(0.0f, 0.3f, 0.0f);
        for (const Solid& s : solids) {
          // The box is shrunk by 0.05 on each side, so brushing a surface is allowed: for a wall
          // from x 1.0 to 1.2, only 1.05 to 1.15 counts as inside.
          const bool inside = glm::all(glm::greaterThan(p, s.min + 0.05f)) && glm::all(glm::lessThan(p, s.max - 0.05f));
          EXPECT_FALSE(inside) << c->object()->name() << " at (" << p.x << ", " << p.z << ") is inside " << s.name;
          // Stops at the first trespass, so one stuck customer gives one failure instead of one
          // for each remaining frame.
          if (inside) return false;
        }
      }
    }
    // The last step may have met the condition just as the time ran out, so it is asked once more.
    return done();
  }

  // Hides the fixture's version and adds the check that the day really opened. The early return
  // matters because a fatal assertion in the base call only leaves that call, not this one.
  void OpenWithTables(std::initializer_list<int> slots) {
    ServiceTest::OpenWithTables(slots);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(SignBoard::instance->isRestaurantOpen);
  }

  // The next customer that arrives at the counter, once its bubble shows its order.
  Customer* NextWaitingCustomer(float maxSeconds = 40.0f) {
    // Stays null until a customer has both the waiting status and a visible bubble. The status
    // comes first, so testing it alone would return before the order is shown. Callers also get
    // null on a timeout or when a customer walks into a solid.
    Customer* waiting = nullptr;
    auto found = [&] {
      for (Customer* c : Customers())
        if (c->status == CustomerStatus::waitForOrder && c->orderitemSprites->object()->activeSelf()) waiting = c;
      return waiting != nullptr;
    };
    return StepWatchingCustomers(found, maxSeconds) ? waiting : nullptr;
  }

  // A line that cannot be read becomes an empty string, so comparisons with an expected message
  // simply fail instead of throwing.
  std::string Instruction() { return harness.ReadText("HUD/Instruction Line").value_or(""); }
};

// Taps the same board three times in different states: tasks open, tool in hand, and everything
// ready.
TEST_F(ServiceFlowTest, TheSignBoardRefusesUntilTheTasksAreDoneThenOpensTheDayAndTheFirstCustomerComesFiveToTenSecondsLater) {
  PlaceTable(0);
  // Success here means only that the tap reached the sign; the refusal is checked on the following
  // lines.
  ASSERT_TRUE(OpenAtSignBoard());
  EXPECT_EQ(Instruction(), "Completes Restaurant Tasks First");
  EXPECT_FALSE(SignBoard::instance->isRestaurantOpen);
  EXPECT_FALSE(manager().canSpawnCustomers);

  FinishRenovationTasks();
  // A tool in hand: the tap does nothing, not even the refusal.
  ASSERT_TRUE(player.SelectTool("waterShower"));
  // Gives the earlier refusal time to disappear. Otherwise the hidden-line check below could not
  // tell an old message from a new one.
  harness.StepSeconds(2.5f);
  // Called directly, so the result depends on the sign's own handling of the tool and not on what
  // the ray finds.
  SignBoard::instance->OnIntract();
  EXPECT_FALSE(SignBoard::instance->isRestaurantOpen);
  EXPECT_FALSE(harness.IsShown("HUD/Instruction Line"));
  ASSERT_TRUE(player.SelectTool("EmptyHand"));

  ASSERT_TRUE(OpenAtSignBoard());
  // Read after the tap's own step, so the measured wait can be a frame shorter than the real one;
  // the lower bound below allows for that.
  const double opened = harness.world().time();
  EXPECT_TRUE(SignBoard::instance->isRestaurantOpen);
  EXPECT_TRUE(manager().canSpawnCustomers);
  EXPECT_TRUE(harness.IsShown("HUD/Recipe Button"));
  EXPECT_TRUE(GameController::instance->friesOrder);
  platform::SceneObject* sign = harness.world().Find("Entrance/Sign Board");
  EXPECT_FALSE(sign->GetComponent<platform::Collider>()->enabled());
  EXPECT_TRUE(sign->GetChild(1)->GetComponent<platform::Animator>()->enabled());
  // The last task is the day start, which the fixture deliberately leaves open; opening the board
  // is what completes it.
  EXPECT_TRUE(player.restaurant()->taskManager->restaurantTasks.back().isCompleted);

  ASSERT_TRUE(harness.StepUntil([&] { return !Customers().empty(); }, 11.0f));
  const double after = harness.world().time() - opened;
  EXPECT_GE(after, 5.0 - kFrame);
  EXPECT_LE(after, 10.0 + 2 * kFrame);
  EXPECT_EQ(Customers().front()->status, CustomerStatus::movingIn);
}

// Spawn attempts leave no customer behind here, so they are recognised from the timer: it falls
// between attempts and jumps when one restarts it.
TEST_F(ServiceFlowTest, WithNoTableNobodyEverComesAndTheSpawnerRetriesEveryEightToTwelveSeconds) {
  OpenWithTables({});
  std::vector<double> attempts;
  float previous = manager().customerDelayTimer;
  for (float t = 0.0f; t < 75.0f; t += kFrame) {
    harness.Step();
    // Every attempt restarts the timer, so it jumps up.
    if (manager().customerDelayTimer > previous + 1.0f) attempts.push_back(harness.world().time());
    previous = manager().customerDelayTimer;
    ASSERT_TRUE(Customers().empty());
  }
  // With the first attempt after at most 10 seconds and gaps of at most 12, the slowest run tries
  // at 10, 22, 34, 46, 58 and 70, so five within 75 seconds leaves room to spare.
  ASSERT_GE(attempts.size(), 5u);
  for (std::size_t i = 1; i < attempts.size(); ++i) {
    EXPECT_GE(attempts[i] - attempts[i - 1], 8.0 - kFrame);
    EXPECT_LE(attempts[i] - attempts[i - 1], 12.0 + 2 * kFrame);
  }
  EXPECT_EQ(manager().customerCount, 0);
}

// Follows one paid visit from order to exit, checking at each stage who holds the tray, the
// counter place and the table.
TEST_F(ServiceFlowTest, ARightTrayIsCarriedToTheTableEatenFromForTenSecondsAndPaidForExactly) {
  OpenWithTables({0});
  Customer* customer = NextWaitingCustomer();
  ASSERT_NE(customer, nullptr);
  EXPECT_EQ(Instruction(), "New Order Received");
  ASSERT_EQ(customer->orderItemIds.size(), 1u);
  const MenuItems& dish = GameManager::instance->menuItems[static_cast<std::size_t>(customer->orderItemIds[0])];
  EXPECT_EQ(customer->orderPrice, dish.itemPrice);
  EXPECT_EQ(customer->orderitemSprites->sprite, dish.itemDisplayImg);
  // In the room the bubble's panel shows the dish: its picture, or its name without one.
  const auto* panel = customer->orderitemSprites->object()->GetComponent<platform::Billboard>();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->sprite, dish.itemDisplayImg);
  EXPECT_EQ(panel->text, dish.itemName);
  EXPECT_EQ(GameController::instance->burgerOrder, dish.itemCategory == ItemCategory::burger);
  const int place = customer->customerTrayId;
  // This reference turns empty when the object is destroyed, which is how the end of the visit is
  // detected below.
  platform::ObjectRef<platform::SceneObject> customerObject = customer->object();

  // The kitchen puts the finished plate on the tray, which records its dish.
  ASSERT_TRUE(PickUpTray());
  tray().deliverdOrderID = customer->orderItemIds;
  // Taken before the delivery, so the later comparison covers the whole visit and would reveal a
  // payment made too early or twice.
  const std::int32_t cash = player.cash();
  ASSERT_TRUE(TapDeliverySpot(place));

  EXPECT_EQ(customer->status, CustomerStatus::moving);
  EXPECT_TRUE(tray().deliverdOrderID.empty());
  EXPECT_EQ(customer->tray.get(), trayObject());
  EXPECT_EQ(trayObject()->parent(), customer->trayPlacingPoint.get());
  EXPECT_FALSE(customer->orderitemSprites->object()->activeSelf());
  EXPECT_EQ(Instruction(), "Correct Order Delivered to customer");
  EXPECT_TRUE(env.analytics().Contains("Right_Order_Deliverd"));
  EXPECT_TRUE(env.analytics().Contains("Deliverd_OrderID_" + std::to_string(customer->orderItemIds[0])));
  // Empty hands in every respect: the store would not answer "You Already Have An Item!".
  EXPECT_EQ(player.held(), nullptr);
  EXPECT_FALSE(GameController::instance->IsAlreadyPickedItem());
  EXPECT_FALSE(KitchenInventory::kitchenInventory->trayIndicator->activeSelf());
  EXPECT_TRUE(harness.IsShown("HUD/Inventory Button"));

  ASSERT_TRUE(StepWatchingCustomers([&] { return customer->status == CustomerStatus::eating; }, 30.0f));
  const double seated = harness.world().time();
  const TableInfo& table = manager().availableTables[0]->GetComponent<Furniture>()->tables;
  EXPECT_EQ(trayObject()->parent(), table.tableTrayPoint.get());
  EXPECT_FLOAT_EQ(trayObject()->localScale().x, 1.5f);
  // The counter place stays reserved while the customer eats; it is released only when the visit
  // is paid.
  EXPECT_TRUE(manager().trays[static_cast<std::size_t>(place)].isCounterOccupied);

  const std::string till = customer->paySound.name;
  // An empty sound name would make the play count below meaningless.
  ASSERT_FALSE(till.empty());
  ASSERT_TRUE(harness.StepUntil([&] { return customer->status != CustomerStatus::eating; }, 11.0f));
  EXPECT_NEAR(harness.world().time() - seated, 10.0, 2 * kFrame);
  EXPECT_EQ(player.cash(), cash + customer->orderPrice);
  EXPECT_EQ(harness.ReadText("HUD/Top Cash/Cash Text"), std::to_string(player.cash()));
  // Paying shows the cash it adds over the customer, with the till on the objects' channel; the
  // pop-up is gone a second and a half later.
  const auto popups = customerObject->GetComponentsInChildren<platform::RisingBillboard>();
  ASSERT_EQ(popups.size(), 1u);
  const auto* label = popups[0]->object()->GetComponent<platform::Billboard>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "+" + std::to_string(customer->orderPrice));
  EXPECT_EQ(gametest::TimesPlayed(harness, till, true), 1);
  const double paid = harness.world().time();
  // Read while the pop-up still exists, because the wait below ends with it destroyed.
  const float shown = popups[0]->lifetime;
  ASSERT_TRUE(harness.StepUntil([&] { return customerObject->GetComponentsInChildren<platform::RisingBillboard>().empty(); },
                                3.0f));
  EXPECT_NEAR(harness.world().time() - paid, shown, 2 * kFrame);
  // The tray is home again, empty.
  platform::SceneObject* home = harness.world().Find("Service/Tray Home");
  EXPECT_LT(glm::distance(trayObject()->position(), home->position()), 1e-3f);
  EXPECT_TRUE(tray().deliverdOrderID.empty());
  EXPECT_TRUE(tray().servingPlates.empty());
  // The counter place and the table were given back, and the next customer took them at once.
  ASSERT_EQ(Customers().size(), 2u);
  EXPECT_EQ(manager().customerCount, 1);
  EXPECT_EQ(Customers().back()->customerTableID, 0);
  EXPECT_TRUE(table.isOccupied);

  ASSERT_TRUE(StepWatchingCustomers([&] { return !customerObject; }, 60.0f));
  // The newcomer is never served in this test, so only one dish price may have been added.
  EXPECT_EQ(player.cash(), cash + dish.itemPrice);
}

// The tray is picked up once for all cases, since a refused tray stays in the hand. With a single
// table, the next customer can come only when the previous one has given it back.
TEST_F(ServiceFlowTest, AWrongTraySendsTheCustomerAwayUnpaidAndStaysInTheHand) {
  OpenWithTables({3});
  ASSERT_TRUE(PickUpTray());
  struct Case {
    const char* what;
    // Builds the tray's dish list from the ordered id. The orders here use ids 0 and 1, so 1 -
    // ordered gives the other dish: 0 becomes 1 and 1 becomes 0.
    std::vector<int> (*tray)(int ordered);
  };
  const Case cases[] = {
      {"an empty tray", [](int) { return std::vector<int>{}; }},
      {"the ordered dish and another", [](int ordered) { return std::vector<int>{ordered, 1 - ordered}; }},
      {"the other dish", [](int ordered) { return std::vector<int>{1 - ordered}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Customer* customer = NextWaitingCustomer();
    ASSERT_NE(customer, nullptr);
    ASSERT_EQ(customer->orderItemIds.size(), 1u);
    const int place = customer->customerTrayId;
    const int tableIndex = customer->customerTableID;
    tray().deliverdOrderID = c.tray(customer->orderItemIds[0]);
    // A copy to compare with after the tap, proving that a refusal leaves the dishes on the tray,
    // unlike a correct delivery, which empties it.
    const std::vector<int> onTray = tray().deliverdOrderID;
    const std::int32_t cash = player.cash();
    // Drops events from earlier rounds, so the wrong-order event found below must come from this
    // one.
    env.analytics().Clear();

    ASSERT_TRUE(TapDeliverySpot(place));
    EXPECT_EQ(Instruction(), "Wrong Order Served!");
    EXPECT_EQ(customer->status, CustomerStatus::movingOut);
    EXPECT_EQ(player.held(), trayObject());
    EXPECT_EQ(tray().deliverdOrderID, onTray);
    EXPECT_TRUE(env.analytics().Contains("Wrong_Order_Deliverd"));
    EXPECT_FALSE(customer->orderitemSprites->object()->activeSelf());
    // Its place and table are given back at once, and the next customer is on the way.
    EXPECT_EQ(manager().customerCount, 1);
    ASSERT_EQ(Customers().size(), 2u);
    EXPECT_EQ(Customers().back()->customerTableID, tableIndex);
    platform::ObjectRef<platform::SceneObject> leaving = customer->object();
    // Copied now because the customer is destroyed by the end of the next wait, after which its
    // pointer must not be used.
    const std::string till = customer->paySound.name;
    ASSERT_TRUE(StepWatchingCustomers([&] { return !leaving; }, 60.0f));
    EXPECT_EQ(player.cash(), cash);
    EXPECT_EQ(gametest::TimesPlayed(harness, till), 0);
  }
}

// Waits for the waiting status alone, unlike the helper that also needs the bubble, to hit the
// moment between the two.
TEST_F(ServiceFlowTest, ATrayHandedOverBeforeTheBubbleShowsIsTakenAndTheBubbleStaysAway) {
  OpenWithTables({0});
  ASSERT_TRUE(PickUpTray());
  Customer* customer = nullptr;
  ASSERT_TRUE(StepWatchingCustomers([&] {
    auto all = Customers();
    customer = all.empty() ? nullptr : all.front();
    return customer && customer->status == CustomerStatus::waitForOrder;
  }, 40.0f));
  tray().deliverdOrderID = customer->orderItemIds;
  ASSERT_TRUE(TapDeliverySpot(customer->customerTrayId));
  EXPECT_EQ(customer->status, CustomerStatus::moving);
  // Long enough for a bubble still pending from the arrival to appear if the handover had not
  // cancelled it.
  harness.StepSeconds(2.5f);
  EXPECT_FALSE(customer->orderitemSprites->object()->activeSelf());
  EXPECT_NE(Instruction(), "New Order Received");
}

// Ends the day at two distances from the counter, since a customer turned back beside its spawn
// point disappears at once while one near the counter has to walk.
TEST_F(ServiceFlowTest, EndingTheDayTurnsWalkingCustomersBackAndGivesTheirPlacesBack) {
  OpenWithTables({0});
  struct Case {
    const char* what;
    float fromCounter;  // the day ends once the customer is this close to its counter place
    bool reachesCounter;
  };
  for (const Case c : {Case{"just spawned", 100.0f, false}, Case{"near the counter", 4.0f, true}}) {
    SCOPED_TRACE(c.what);
    // Restarts the spawning for each round, because the previous round finished by ending the day.
    manager().StartToPlaceOrder();
    ASSERT_TRUE(harness.StepUntil([&] { return !Customers().empty(); }, 11.0f));
    Customer* customer = Customers().front();
    platform::ObjectRef<platform::SceneObject> object = customer->object();
    ASSERT_TRUE(harness.StepUntil([&] { return customer->DistanceToDestination() < c.fromCounter; }, 30.0f));
    // Compared again after the customer turns round, to show that a visit cut short this way does
    // not change the total.
    const int taken = manager().totalCustomers;
    manager().EndDay();
    harness.Step();
    if (!c.reachesCounter) {
      // Still beside its spawn point: turned back and gone in the same frame.
      EXPECT_FALSE(object);
    } else {
      // Ending the day does not interrupt this walk: the customer still heads for the counter and
      // only turns to leave afterwards.
      EXPECT_EQ(customer->status, CustomerStatus::movingIn);
      ASSERT_TRUE(StepWatchingCustomers([&] { return customer->status != CustomerStatus::movingIn; }, 20.0f));
      EXPECT_EQ(customer->status, CustomerStatus::movingOut);
      EXPECT_EQ(manager().totalCustomers, taken);
      ASSERT_TRUE(StepWatchingCustomers([&] { return !object; }, 60.0f));
    }
    EXPECT_EQ(manager().customerCount, 0);
    EXPECT_FALSE(manager().TableRecord(0)->isOccupied);
    for (const CustomerTray& place : manager().trays) EXPECT_FALSE(place.isCounterOccupied);
  }
}

// Asks the navigation for a route between two points on opposite sides of the table, where the
// straight line would run through its centre.
TEST_F(ServiceFlowTest, APlacedTableIsWalkedAround) {
  PlaceTable(1);
  harness.Step();
  const Solid table = Solids().back();
  const glm::vec3 centre = (table.min + table.max) * 0.5f;
  auto& navigation = platform::NavigationService::Of(harness.world());
  const glm::vec3 from(centre.x, -1.0f, table.max.z + 0.6f), to(centre.x, -1.0f, table.min.z - 0.6f);
  const std::vector<glm::vec3> path = navigation.FindPath(from, to);
  ASSERT_GE(path.size(), 2u);
  EXPECT_LT(glm::distance(path.back(), to), 0.1f);
  // Samples each leg at steps of 0.02 of its length, because corners outside the table do not
  // prove that the line between them is. Height is ignored, as the route runs along the floor.
  for (std::size_t i = 1; i < path.size(); ++i)
    for (float t = 0.0f; t <= 1.0f; t += 0.02f) {
      const glm::vec3 p = glm::mix(path[i - 1], path[i], t);
      EXPECT_FALSE(p.x > table.min.x && p.x < table.max.x && p.z > table.min.z && p.z < table.max.z)
          << "the way crosses the table at (" << p.x << ", " << p.z << ")";
    }
}

// Creates the two walkers by hand instead of through the spawner, so that their meeting does not
// depend on random timing.
TEST_F(ServiceFlowTest, TwoCustomersMeetingHeadOnInTheDoorwayGetPastEachOther) {
  struct Walk {
    glm::vec3 from, to;
  };
  std::vector<platform::ObjectRef<platform::SceneObject>> walking;
  // One leaves from a counter place for a spawn point as the next walks in from another; both
  // ways hug the same side of the doorway.
  for (const Walk& w : {Walk{{7.6f, -1.0f, -14.6f}, {9.5f, -1.0f, -7.5f}}, Walk{{6.3f, -1.0f, -9.5f}, {8.2f, -1.0f, -16.7f}}}) {
    platform::SceneObject* o = harness.world().Instantiate(harness.world().GetTemplate("CustomerA"), w.from,
                                                           glm::quat(1, 0, 0, 0), harness.world().Find("CustomerManager"));
    auto* customer = o->GetComponent<Customer>();
    // The spawner is bypassed, so the agent has to be linked here, and it is enabled before it is
    // given a destination.
    customer->agent = o->GetComponent<platform::NavMeshAgent>();
    customer->agent->SetEnabled(true);
    ASSERT_TRUE(customer->agent->SetDestination(w.to));
    // Walking out: removed on arrival.
    customer->status = CustomerStatus::movingOut;
    walking.emplace_back(o);
  }
  // Passes only when both have arrived and been removed; two customers blocking each other would
  // run into the time limit.
  EXPECT_TRUE(StepWatchingCustomers([&] { return !walking[0] && !walking[1]; }, 20.0f));
}

// Tries the same tap before and after the equipment flag is set, then puts the tray back on its
// kitchen slot.
TEST_F(ServiceFlowTest, TheTrayStaysPutUntilTheKitchenIsEquipped) {
  ASSERT_FALSE(data().allKitchenEquipmentsPlaced);
  const glm::vec3 home = trayObject()->position();
  // The tap itself succeeds even though the tray refuses, so the refusal has to be read from the
  // message and the empty hand.
  ASSERT_TRUE(TapFrom({home.x, -1.0f, home.z - 1.1f}, home + glm::vec3(0.0f, 0.02f, 0.0f), trayObject()));
  EXPECT_EQ(Instruction(), "Place all the Kitchen Equipments");
  EXPECT_EQ(player.held(), nullptr);
  // Waits as long as a real pick-up takes to glide into the hands, so a movement started by
  // mistake would show in the position.
  harness.StepSeconds(0.6f);
  EXPECT_LT(glm::distance(trayObject()->position(), home), 1e-4f);

  data().allKitchenEquipmentsPlaced = true;
  ASSERT_TRUE(PickUpTray());
  EXPECT_EQ(player.held(), trayObject());
  // The kitchen's tray slot shows as the place for it, and takes it.
  platform::SceneObject* slot = KitchenInventory::kitchenInventory->trayIndicator.get();
  ASSERT_TRUE(slot->activeSelf());
  ASSERT_TRUE(TapFrom({slot->position().x, -1.0f, slot->position().z - 1.1f}, slot->position() + glm::vec3(0.0f, 0.03f, 0.0f), slot));
  harness.StepSeconds(0.6f);
  EXPECT_EQ(player.held(), nullptr);
  // The inventory must know the tray as well as show it in place, so both the reference and the
  // position are checked.
  EXPECT_EQ(KitchenInventory::kitchenInventory->tray.get(), trayObject());
  EXPECT_LT(glm::distance(trayObject()->position(), slot->position()), 1e-3f);
  EXPECT_FALSE(slot->activeSelf());
}

}  // namespace
