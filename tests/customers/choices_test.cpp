// The customers' random choices, counted over many seeded draws: the dish a customer orders and
// the counter place the spawner hands out.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <map>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "customers/customer_random.h"
#include "fixtures/game/game_test_env.h"
#include "platform/harness/harness.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/furniture.h"

namespace {

using namespace game;

// Repeats each random choice thousands of times under a fixed seed and compares the shares with
// the expected odds. Orders reuses one customer, counts the menu index picked on each draw and
// checks its price; the tray test counts places in the same way. The last test calls the spawner
// directly with one obstacle at a time and reads the delay it sets, without stepping the world, so
// only the attempt itself can change the timer.
MenuItems Entry(ItemCategory category, int price, bool unlocked) {
  MenuItems m;
  m.itemCategory = category;
  m.itemPrice = price;
  m.makingTime = 5.0f;
  m.isUnlocked = unlocked;
  return m;
}

class ChoicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the counts repeatable, so the tolerances below cannot fail by chance from
    // run to run.
    customer_random::Seed(99);
    GameManager* gm = harness.world().CreateObject("GameManager")->AddComponent<GameManager>();
    ASSERT_EQ(GameManager::instance.get(), gm);
  }

  // Orders of `draws` fresh customers, counted by the ordered menu index (-1: empty order).
  std::map<int, int> Orders(const std::vector<MenuItems>& menu, int draws) {
    GameManager::instance->menuItems = menu;
    std::map<int, int> counts;
    platform::SceneObject* o = harness.world().CreateObject("Guest");
    auto* customer = o->AddComponent<Customer>();
    for (int i = 0; i < draws; ++i) {
      // Only the item list is cleared between draws, not orderPrice. An empty order that follows a
      // paid one therefore passes only if DecideOrder writes the price back to 0.
      customer->orderItemIds.clear();
      customer->DecideOrder("Guest");
      EXPECT_LE(customer->orderItemIds.size(), 1u);
      const int id = customer->orderItemIds.empty() ? -1 : customer->orderItemIds[0];
      ++counts[id];
      const int price = id < 0 ? 0 : menu[static_cast<std::size_t>(id)].itemPrice;
      EXPECT_EQ(customer->orderPrice, price);
    }
    return counts;
  }

  gametest::GameTestEnv env;
  platform::Harness harness;
};

TEST_F(ChoicesTest, ACategoryIsOrderedAsOftenAsItHasMenuEntriesLockedOnesIncluded) {
  constexpr int kDraws = 8000;
  // Three burger entries, one of them locked, and one fries entry.
  const std::vector<MenuItems> menu{Entry(ItemCategory::burger, 20, true), Entry(ItemCategory::fries, 10, true),
                                    Entry(ItemCategory::burger, 25, false), Entry(ItemCategory::burger, 30, true)};
  std::map<int, int> counts = Orders(menu, kDraws);
  // Three of the four entries are burgers, so burgers take 3/4 of the draws even though one is
  // locked. The locked entry's share goes to the two unlocked ones, about 0.375 of all draws each.
  const double burgers = (counts[0] + counts[3]) / static_cast<double>(kDraws);
  EXPECT_NEAR(burgers, 0.75, 0.02);
  EXPECT_NEAR(counts[1] / static_cast<double>(kDraws), 0.25, 0.02);
  EXPECT_EQ(counts[2], 0);   // locked: never served
  EXPECT_EQ(counts[-1], 0);  // a burger pick always finds an unlocked burger
  // The unlocked burgers share the burger picks equally.
  EXPECT_NEAR(counts[0] / static_cast<double>(counts[0] + counts[3]), 0.5, 0.03);
}

TEST_F(ChoicesTest, ABurgerPickWithEveryBurgerLockedIsAnEmptyOrderThatCostsNothing) {
  constexpr int kDraws = 4000;
  const std::vector<MenuItems> menu{Entry(ItemCategory::burger, 20, false), Entry(ItemCategory::burger, 25, false),
                                    Entry(ItemCategory::fries, 10, true)};
  std::map<int, int> counts = Orders(menu, kDraws);
  // Two of three entries are burgers, so 2/3 of the draws pick a category with nothing to serve.
  // Those orders stay empty and do not fall back to fries, which keep their 1/3.
  EXPECT_NEAR(counts[-1] / static_cast<double>(kDraws), 2.0 / 3.0, 0.025);
  EXPECT_NEAR(counts[2] / static_cast<double>(kDraws), 1.0 / 3.0, 0.025);
}

TEST_F(ChoicesTest, TheFreeCounterPlaceIsChosenUniformly) {
  auto* manager = harness.world().CreateObject("CustomerManager")->AddComponent<CustomerManager>();
  manager->trays.resize(4);
  struct Case {
    std::array<bool, 4> occupied;
  };
  // The cases leave one, three, four and no places free; the last must give -1 on every draw.
  for (const Case c : {Case{{true, true, false, true}}, Case{{false, true, false, false}}, Case{{false, false, false, false}},
                       Case{{true, true, true, true}}}) {
    int free = 0;
    for (std::size_t i = 0; i < 4; ++i) {
      manager->trays[i].isCounterOccupied = c.occupied[i];
      free += c.occupied[i] ? 0 : 1;
    }
    SCOPED_TRACE(std::to_string(free) + " free");
    constexpr int kDraws = 6000;
    std::array<int, 5> counts{};  // [4] counts -1
    for (int i = 0; i < kDraws; ++i) {
      const int index = manager->GetAvailableTrayIndex();
      ASSERT_GE(index, -1);
      ASSERT_LT(index, 4);
      ++counts[index < 0 ? 4 : static_cast<std::size_t>(index)];
    }
    // With three places free each should get about 2000 of the 6000 draws. The division by free
    // runs only for an unoccupied place, so free is at least 1 there.
    for (std::size_t i = 0; i < 4; ++i) {
      if (c.occupied[i])
        EXPECT_EQ(counts[i], 0) << "place " << i;
      else
        EXPECT_NEAR(counts[i] / static_cast<double>(kDraws), 1.0 / free, 0.025) << "place " << i;
    }
    EXPECT_EQ(counts[4], free == 0 ? kDraws : 0);
  }
}

// An attempt that cannot spawn anyone tries again 8 to 12 seconds later and changes nothing else.
TEST_F(ChoicesTest, ABlockedSpawnAttemptRetriesEightToTwelveSecondsLater) {
  platform::World& world = harness.world();
  auto* manager = world.CreateObject("CustomerManager")->AddComponent<CustomerManager>();
  // The normal delay of 20 to 30 seconds does not overlap the 8 to 12 second retry, so the timer
  // alone tells which one an attempt set.
  manager->minCustomerDelay = 20.0f;
  manager->maxCustomerDelay = 30.0f;
  manager->trays.resize(2);
  manager->availableTables.emplace_back(world.CreateObject("Table")->AddComponent<Furniture>()->object());
  manager->customerSpawnPoints.emplace_back(world.CreateObject("Spawn Point"));
  std::unique_ptr<platform::SceneObject> guest = world.CreateDetached("Guest");
  guest->AddComponent<Customer>();
  // The template is built detached from the world, so it is not counted among the customers found
  // below.
  const platform::TemplateRef guestTemplate{"Guest", world.AddTemplate("Guest", std::move(guest))};
  struct Case {
    const char* what;
    void (*block)(CustomerManager&);
  };
  // Each function sets up exactly one obstacle. The lambdas capture nothing, which lets them
  // convert to the plain function pointer in Case.
  const Case cases[] = {
      {"at the customer limit", [](CustomerManager& m) { m.customerCount = m.maxCustomers; }},
      {"no free counter place", [](CustomerManager& m) { m.trays[0].isCounterOccupied = m.trays[1].isCounterOccupied = true; }},
      {"no free table", [](CustomerManager& m) { m.TableRecord(0)->isOccupied = true; }},
      {"no customer templates", [](CustomerManager& m) { m.customers.clear(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears every obstacle left by the previous case, so each one is tested alone.
    manager->customerCount = 0;
    for (CustomerTray& place : manager->trays) place.isCounterOccupied = false;
    manager->TableRecord(0)->isOccupied = false;
    manager->customers = {guestTemplate};
    c.block(*manager);
    // Read after block has run, since the first case itself raises customerCount to the limit.
    const int count = manager->customerCount, spawned = manager->orderNumber;
    // The retry delay is random, so many attempts are made to sample its range.
    for (int i = 0; i < 200; ++i) {
      manager->PlaceNewOrder();
      ASSERT_GE(manager->customerDelayTimer, 8.0f);
      ASSERT_LE(manager->customerDelayTimer, 12.0f);
    }
    EXPECT_EQ(manager->customerCount, count);
    EXPECT_EQ(manager->orderNumber, spawned);
    EXPECT_TRUE(world.FindObjectsOfType<Customer>().empty());
  }
  // Unblocked, the same attempt spawns.
  manager->customers = {guestTemplate};
  // The last case only emptied the templates, so putting them back is enough to free the way.
  manager->PlaceNewOrder();
  EXPECT_EQ(world.FindObjectsOfType<Customer>().size(), 1u);
  // A delay of at least 20 shows that the normal range was used and not the retry.
  EXPECT_GE(manager->customerDelayTimer, 20.0f);
}

}  // namespace
