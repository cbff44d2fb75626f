// The Career mode in the authored diner, headless: a day opened, served, closed and summarised
// with the profile saved; customers who leave unpaid (patience run out, a wrong tray); a level
// reached that unlocks store items and raises the customer flow; Classic showing none of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/career.h"
#include "customers/career_day.h"
#include "customers/service_fixture.h"
#include "persistence/binary_formatter.h"
#include "persistence/player_data.h"
#include "persistence/serialization_manager.h"
#include "store/ui_controller_store.h"
#include "platform/animation/animator.h"
#include "platform/looks/view_components.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/atomic_file.h"
#include "platform/ui/widgets.h"
#include "ui/career_hud.h"

namespace {

using namespace game;
using servicetest::ServiceTest;

// The Career diner; the menu's choice is already stored, as after the player switched it.
class CareerTest : public ServiceTest {
 protected:
  void SetUp() override {
    career::StoreMode(GameMode::Career);
    ServiceTest::SetUp();
  }
  void TearDown() override { career::SetRunMode(std::nullopt); }

  CareerDay& day() { return *CareerDay::instance; }

  void OpenWithTables(std::initializer_list<int> slots) {
    ServiceTest::OpenWithTables(slots);
    if (HasFatalFailure()) return;
    ASSERT_EQ(day().phase(), CareerDay::Phase::Open);
  }

  Customer* NextWaitingCustomer(float maxSeconds = 60.0f) {
    Customer* waiting = nullptr;
    const bool found = harness.StepUntil([&] {
      for (Customer* c : Customers())
        if (c->status == CustomerStatus::waitForOrder && c->orderitemSprites->object()->activeSelf()) waiting = c;
      return waiting != nullptr;
    }, maxSeconds);
    return found ? waiting : nullptr;
  }

  // The tray handed to a waiting customer, with the dishes `onTray`.
  ::testing::AssertionResult Deliver(Customer& customer, std::vector<int> onTray) {
    if (player.held() != trayObject())
      if (auto picked = PickUpTray(); !picked) return picked;
    tray().deliverdOrderID = std::move(onTray);
    return TapDeliverySpot(customer.customerTrayId);
  }

  std::string Instruction() { return harness.ReadText("HUD/Instruction Line").value_or(""); }
  int Xps() { return PlayerData::instance->GetCurrentXps(); }
};

TEST_F(CareerTest, ADayIsOpenedServedClosedAndSummarisedAndTheProfileKeepsLevelAndExperience) {
  OpenWithTables({0});
  platform::SceneObject* sign = harness.world().Find("Entrance/Sign Board");
  // Still tappable: the board closes the day too.
  EXPECT_TRUE(sign->GetComponent<platform::Collider>()->enabled());
  EXPECT_TRUE(manager().canSpawnCustomers);
  EXPECT_EQ(day().day(), 1);

  Customer* customer = NextWaitingCustomer();
  ASSERT_NE(customer, nullptr);
  ASSERT_GT(customer->patienceTotal(), 0.0f);
  const int price = customer->orderPrice;
  const std::int32_t cash = player.cash();
  platform::ObjectRef<platform::SceneObject> served = customer->object();
  ASSERT_TRUE(Deliver(*customer, customer->orderItemIds));
  EXPECT_EQ(customer->tip(), day().quickServeTip);  // handed over at once: a quick serve
  ASSERT_TRUE(harness.StepUntil([&] { return player.cash() > cash; }, 60.0f));
  EXPECT_EQ(player.cash(), cash + price + day().quickServeTip);
  const int xp = day().xpPerOrder + day().xpQuickBonus;
  EXPECT_EQ(Xps(), xp);
  EXPECT_EQ(manager().GetTotalSatisfiedCustiomers(), 1);
  EXPECT_EQ(manager().GetTotalEarning(), price + day().quickServeTip);

  // Closing needs empty hands: the tray went with the customer. Nobody new comes in after it.
  ASSERT_EQ(player.held(), nullptr);
  ASSERT_TRUE(OpenAtSignBoard());
  EXPECT_EQ(day().phase(), CareerDay::Phase::Closing);
  EXPECT_TRUE(manager().IsDayEnded());
  // The customer who came in on the first one's leaving is served, or gives up.
  ASSERT_TRUE(harness.StepUntil([&] { return day().phase() == CareerDay::Phase::Closed; }, 400.0f));
  EXPECT_TRUE(Customers().empty());
  EXPECT_FALSE(served);

  ASSERT_TRUE(day().lastSummary());
  const career::DaySummary& s = *day().lastSummary();
  EXPECT_EQ(s.day, 1);
  EXPECT_EQ(s.served, 1);
  EXPECT_EQ(s.cashEarned, price + day().quickServeTip);
  EXPECT_EQ(s.tips, day().quickServeTip);
  EXPECT_EQ(s.xpGained, xp);
  EXPECT_EQ(s.customers, manager().GetTotalCustomers());
  EXPECT_EQ(s.customers, s.served + s.wrongOrders + s.gaveUp);
  EXPECT_EQ(s.groceriesBought, 0);
  ASSERT_TRUE(harness.IsShown("HUD/Day Summary Panel"));
  EXPECT_EQ(harness.ReadText("HUD/Day Summary Panel/Title"), "End of Day 1");
  const std::string values = harness.ReadText("HUD/Day Summary Panel/Values").value_or("");
  EXPECT_NE(values.find(std::to_string(s.cashEarned) + " (" + std::to_string(s.tips) + " in tips)"), std::string::npos)
      << values;
  EXPECT_NE(values.find(std::to_string(xp) + " XP"), std::string::npos) << values;

  // The profile's own fields hold the experience and the level, in the file's existing format.
  harness.Step(2);
  auto saved = SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->currentXps, xp);
  EXPECT_EQ(saved->playerLevel, 0);
  EXPECT_EQ(saved->playerCash, player.cash());

  // While the summary is up the board does nothing; closed, it opens the next day.
  SignBoard::instance->OnIntract();
  EXPECT_EQ(day().phase(), CareerDay::Phase::Closed);
  ASSERT_TRUE(harness.PressButton("HUD/Day Summary Panel/Close"));
  ASSERT_TRUE(OpenAtSignBoard());
  EXPECT_EQ(day().phase(), CareerDay::Phase::Open);
  EXPECT_EQ(day().day(), 2);
  EXPECT_TRUE(manager().canSpawnCustomers);
  EXPECT_EQ(day().CurrentFigures().served, 0);
}

// A customer who leaves unpaid walks out at once, gives its counter place and its table back,
// and counts for the day as what sent it away.
TEST_F(CareerTest, ACustomerLeavingUnpaidFreesItsPlaceAndTableAndIsCounted) {
  struct Case {
    const char* what;
    bool patienceRunsOut;  // else a wrong tray
    const char* said;
  };
  const Case cases[] = {
      {"patience run out", true, "A Customer Got Tired Of Waiting!"},
      {"a wrong tray", false, "Wrong Order Served!"},
  };
  OpenWithTables({0});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Customer* customer = NextWaitingCustomer(120.0f);
    ASSERT_NE(customer, nullptr);
    const int place = customer->customerTrayId;
    const career::DaySummary before = day().CurrentFigures();
    const std::int32_t cash = player.cash();
    const int xps = Xps();
    platform::ObjectRef<platform::SceneObject> leaving = customer->object();
    if (c.patienceRunsOut) {
      // The bubble's bar runs down with the patience.
      const auto* bubble = customer->orderitemSprites->object()->GetComponent<platform::Billboard>();
      harness.StepSeconds(customer->patienceTotal() / 2.0f);
      EXPECT_NEAR(bubble->bar, 0.5f, 0.02f);
      ASSERT_TRUE(harness.StepUntil([&] { return customer->status != CustomerStatus::waitForOrder; },
                                    customer->patienceTotal()));
    } else {
      ASSERT_TRUE(Deliver(*customer, {1 - customer->orderItemIds.front()}));
    }
    EXPECT_EQ(Instruction(), c.said);
    EXPECT_EQ(customer->status, CustomerStatus::movingOut);
    EXPECT_FALSE(customer->orderitemSprites->object()->activeSelf());
    // The place and the table are free (or already taken by the next customer, who came at once).
    for (Customer* other : Customers())
      if (other != customer) {
        EXPECT_EQ(other->customerTableID, 0);
      }
    EXPECT_EQ(manager().customerCount, static_cast<int>(Customers().size()) - 1);
    if (Customers().size() == 1) {
      EXPECT_FALSE(manager().trays[static_cast<std::size_t>(place)].isCounterOccupied);
    }
    const career::DaySummary after = day().CurrentFigures();
    EXPECT_EQ(after.gaveUp - before.gaveUp, c.patienceRunsOut ? 1 : 0);
    EXPECT_EQ(after.wrongOrders - before.wrongOrders, c.patienceRunsOut ? 0 : 1);
    ASSERT_TRUE(harness.StepUntil([&] { return !leaving; }, 60.0f));
    EXPECT_EQ(player.cash(), cash);
    EXPECT_EQ(Xps(), xps);
    EXPECT_EQ(after.served, before.served);
  }
}

TEST_F(CareerTest, ALevelReachedUnlocksItsItemsInTheStoreAndRaisesTheCustomerFlow) {
  const ItemData& sunflower = player.Item(CategoryName::RestaurantPaint, kWallPaintSubCategory, 3);
  const ItemData& marble = player.Item(CategoryName::RestaurantPaint, kFloorPaintSubCategory, 3);
  ASSERT_EQ(sunflower.unlockLevel, 1);
  ASSERT_EQ(marble.unlockLevel, 2);
  // Level 0: the gentler flow, the items held back with their level.
  EXPECT_EQ(manager().maxCustomers, day().startMaxCustomers);
  EXPECT_FLOAT_EQ(manager().minCustomerDelay, day().startMinCustomerDelay);
  ASSERT_TRUE(player.TapEntryPage(sunflower));
  EXPECT_EQ(harness.ReadText(sunflower.uiItemObject->path() + "/Price"), "LEVEL 1");
  const std::int32_t cash = player.cash();
  ASSERT_TRUE(harness.PressButton(sunflower.uiItemObject->path()));
  EXPECT_EQ(player.Response(), "Reach Level 1 To Unlock Sunflower Paint!");
  EXPECT_FALSE(harness.IsShown(gametest::kConfirmPanel));
  EXPECT_EQ(player.cash(), cash);
  ASSERT_TRUE(harness.PressButton(std::string(gametest::kResponsePanel) + "/OK"));
  ASSERT_TRUE(harness.PressButton("HUD/Store Panel/Close"));

  // Experience to just past the first threshold, as served orders give it.
  day().AwardExperience(day().levelThresholds[0]);
  EXPECT_EQ(PlayerData::instance->GetPlayerLevel(), 1);
  EXPECT_EQ(manager().maxCustomers, 8);
  EXPECT_FLOAT_EQ(manager().minCustomerDelay, 20.0f);
  EXPECT_FLOAT_EQ(manager().maxCustomerDelay, 30.0f);
  EXPECT_TRUE(harness.IsShown("HUD/Level Up"));
  EXPECT_EQ(harness.ReadText("HUD/Level Up/Title"), "LEVEL 1!");
  EXPECT_NE(harness.ReadText("HUD/Level Up/Text").value_or("").find("Sunflower Paint"), std::string::npos);
  EXPECT_EQ(harness.ReadText("HUD/Career Panel/Level"), "LEVEL 1");
  harness.StepSeconds(CareerHud::kCelebrationSeconds + 0.2f);
  EXPECT_FALSE(harness.IsShown("HUD/Level Up"));

  ASSERT_TRUE(player.TapEntryPage(sunflower));
  EXPECT_EQ(harness.ReadText(sunflower.uiItemObject->path() + "/Price"), std::to_string(sunflower.itemPrice));
  ASSERT_TRUE(player.TapEntryPage(marble));
  EXPECT_EQ(harness.ReadText(marble.uiItemObject->path() + "/Price"), "LEVEL 2");
  ASSERT_TRUE(player.TapEntry(sunflower));
  EXPECT_TRUE(harness.IsShown(gametest::kConfirmPanel));

  // Two thresholds at once are two levels, each celebrated; past the last the bar is full.
  const int toLevel3 = day().levelThresholds[2] - Xps();
  day().AwardExperience(toLevel3);
  EXPECT_EQ(PlayerData::instance->GetPlayerLevel(), 3);
  EXPECT_EQ(harness.ReadText("HUD/Level Up/Title"), "LEVEL 3!");
  auto saved = SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->playerLevel, 3);
}

// Decorations: bought in Career once their level is reached, each in a slot of its own kind. No
// task counts them and no customer is seated at them; the ray passes them by while the player and
// the customers walk round them; waiting customers are more patient; they are back in place after
// a restart; and one sold back leaves the tables' task as it was.
TEST_F(CareerTest, ADecorationStandsInItsOwnSlotForLooksOnlyAndIsBackAfterARestart) {
  const ItemData& clock = player.Item(CategoryName::Furniture, 2, 0);
  ASSERT_EQ(clock.itemName, "Diner Clock");
  ASSERT_EQ(clock.unlockLevel, 1);
  day().AwardExperience(day().levelThresholds[0]);
  harness.StepSeconds(CareerHud::kCelebrationSeconds + 0.2f);
  PlaceTable(0);
  if (HasFatalFailure()) return;
  const Task tablesBefore = player.restaurant()->taskManager->restaurantTasks[static_cast<std::size_t>(
      player.restaurant()->itemPlaceTaskId)];
  ASSERT_EQ(tablesBefore.taskObjectCount, 1);

  const float patienceBefore = day().PatienceFor(15.0f);
  ASSERT_TRUE(player.Buy(clock)) << harness.lastError();
  // Only the wall decorations' slots are offered.
  int wallSlot = -1;
  for (std::size_t i = 0; i < data().placableItems.size(); ++i) {
    const ResturantPlacableItems& slot = data().placableItems[i];
    const bool offered = slot.indicatorPos->activeSelf();
    EXPECT_EQ(offered, slot.subCatId == clock.subCatID && slot.holdsDecoration()) << i;
    if (offered && wallSlot < 0) wallSlot = static_cast<int>(i);
  }
  ASSERT_GE(wallSlot, 0);
  player.PlaceHeldOn(data().placableItems[static_cast<std::size_t>(wallSlot)]);
  if (HasFatalFailure()) return;

  const auto checkPlaced = [&](const char* when) {
    SCOPED_TRACE(when);
    const ResturantPlacableItems& slot = data().placableItems[static_cast<std::size_t>(wallSlot)];
    platform::SceneObject* piece = slot.placeObjectRef.get();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(data().placedItemIndexes->itemIds[static_cast<std::size_t>(wallSlot)], clock.itemID);
    EXPECT_FALSE(slot.indicatorPos->activeSelf());
    const Task& tables =
        player.restaurant()->taskManager->restaurantTasks[static_cast<std::size_t>(player.restaurant()->itemPlaceTaskId)];
    EXPECT_EQ(tables.taskObjectCount, tablesBefore.taskObjectCount);
    EXPECT_EQ(tables.totalTaskObjects, tablesBefore.totalTaskObjects);
    ASSERT_EQ(manager().availableTables.size(), 1u);
    EXPECT_NE(manager().availableTables[0].get(), piece);
    EXPECT_EQ(piece->layer(), platform::kIgnoreRaycastLayer);
    EXPECT_TRUE(piece->GetComponent<platform::Collider>()->enabled());
    EXPECT_LT(glm::distance(piece->position(), slot.indicatorPos->position()), 1e-3f);
  };
  checkPlaced("placed");
  if (HasFatalFailure()) return;
  // Customers wait a little longer in a decorated diner.
  EXPECT_FLOAT_EQ(day().PatienceFor(15.0f) - patienceBefore, day().patiencePerDecoration);

  // The app paused and the game started again on the same saves.
  harness.world().SetPaused(true);
  harness.world().SetPaused(false);
  ASSERT_TRUE(player.StartFromMainMenu());
  ASSERT_TRUE(harness.StepUntil([&] { return player.restaurant()->taskManager.has_value(); }, 3.0f));
  harness.StepSeconds(1.0f);
  checkPlaced("after a restart");
  if (HasFatalFailure()) return;

  // Sold back, the clock leaves its slot free again and the tables' task as it was.
  const std::int32_t cash = player.cash();
  ASSERT_TRUE(player.Sell(clock)) << harness.lastError();
  EXPECT_EQ(player.cash(), cash + clock.itemPrice);
  EXPECT_EQ(data().placedItemIndexes->itemIds[static_cast<std::size_t>(wallSlot)], -1);
  EXPECT_EQ(data().placableItems[static_cast<std::size_t>(wallSlot)].placeObjectRef.get(), nullptr);
  const Task& tables =
      player.restaurant()->taskManager->restaurantTasks[static_cast<std::size_t>(player.restaurant()->itemPlaceTaskId)];
  EXPECT_EQ(tables.taskObjectCount, tablesBefore.taskObjectCount);
  EXPECT_EQ(manager().availableTables.size(), 1u);
}

// The sign swings on its hooks while a day is open; closed, it hangs still from the moment the
// closing starts, through the last customers and the summary, until the next day opens.
TEST_F(CareerTest, TheSignSwingsWhileADayIsOpenAndHangsStillWhileItIsClosed) {
  OpenWithTables({});  // no table: nobody comes in, so a closed day ends at once
  platform::Animator* sign = SignBoard::instance->SignAnimator();
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->enabled());
  harness.StepSeconds(0.5f);
  EXPECT_GT(sign->timeInState(), 0.0f);

  ASSERT_TRUE(OpenAtSignBoard());
  ASSERT_NE(day().phase(), CareerDay::Phase::Open);
  EXPECT_FALSE(sign->enabled());
  EXPECT_EQ(sign->timeInState(), 0.0f) << "back at its rest pose, not stopped mid-swing";
  ASSERT_TRUE(harness.StepUntil([&] { return harness.IsShown("HUD/Day Summary Panel"); }, 5.0f));
  harness.StepSeconds(1.0f);
  EXPECT_FALSE(sign->enabled());
  EXPECT_EQ(sign->timeInState(), 0.0f);

  ASSERT_TRUE(harness.PressButton("HUD/Day Summary Panel/Close"));
  ASSERT_TRUE(OpenAtSignBoard());
  ASSERT_EQ(day().phase(), CareerDay::Phase::Open);
  EXPECT_TRUE(sign->enabled());
  harness.StepSeconds(0.5f);
  EXPECT_GT(sign->timeInState(), 0.0f);
}

// The Career's days from one visit to the diner to the next: each start of the gameplay scene
// reads the count from the data folder, whether the app was closed or the player went back to
// the menu; a day counts from its opening on.
class CareerDaysTest : public ::testing::Test {
 protected:
  void SetUp() override { career::StoreMode(GameMode::Career); }
  void TearDown() override { career::SetRunMode(std::nullopt); }

  CareerDay& day() { return *CareerDay::instance; }

  // The app started on the data folder, the diner ready to open (the renovation marked done).
  void Start() {
    harness = std::make_unique<platform::Harness>();
    player = std::make_unique<gametest::DinerPlayer>(*harness);
    ASSERT_TRUE(player->StartFromMainMenu());
  }
  // Closed as a phone closes an app (paused first), then started again.
  void Restart() {
    harness->world().SetPaused(true);
    player.reset();
    harness.reset();
    Start();
  }
  // Quit to the menu from the pause menu, and Play again.
  void BackToTheMenuAndPlay() {
    ASSERT_TRUE(harness->PressButton("HUD/Pause Button"));
    ASSERT_TRUE(harness->PressButton("HUD/Pause Menu/Box/Quit To Menu"));
    harness->StepSeconds(0.5f);
    ASSERT_EQ(harness->world().activeSceneName(), "MainMenu");
    ASSERT_TRUE(harness->PressButton("Menu/Play"));
    ASSERT_TRUE(harness->StepUntil([] { return UIController::instance && UIController::instance->isStoreBuilt(); }, 3.0f));
    harness->Step();
  }

  // The board tapped with empty hands. With no table in the diner nobody comes in.
  void TapBoard() {
    auto& tasks = player->restaurant()->taskManager->restaurantTasks;
    for (std::size_t i = 0; i + 1 < tasks.size(); ++i) tasks[i].isCompleted = true;
    player->restaurant()->restaurantData.allKitchenEquipmentsPlaced = true;
    SignBoard::instance->OnIntract();
    harness->Step();
  }
  void OpenDay(int number) {
    TapBoard();
    ASSERT_EQ(day().phase(), CareerDay::Phase::Open);
    EXPECT_EQ(day().day(), number);
    EXPECT_EQ(harness->ReadText("HUD/Instruction Line"), "Day " + std::to_string(number) + " Has Begun!");
  }
  void PlayDay(int number) {
    OpenDay(number);
    if (HasFatalFailure()) return;
    TapBoard();
    ASSERT_TRUE(harness->StepUntil([&] { return harness->IsShown("HUD/Day Summary Panel"); }, 5.0f));
    EXPECT_EQ(harness->ReadText("HUD/Day Summary Panel/Title"), "End of Day " + std::to_string(number));
    ASSERT_TRUE(harness->PressButton("HUD/Day Summary Panel/Close"));
  }

  // What the file in the data folder says, once everything staged is written; -1: no such record.
  int DaysOnDisk() {
    EXPECT_TRUE(SerializationManager::FlushSaves());
    auto bytes = platform::storage::ReadFileBytes(env.dataDir() / "Career" / "CareerProgress.meta");
    if (!bytes) return -1;
    auto read = BinaryFormatter().Deserialize(*bytes);
    const auto* progress = read.object ? std::get_if<CareerProgress>(&*read.object) : nullptr;
    return progress ? progress->daysPlayed : -1;
  }

  gametest::GameTestEnv env;
  std::unique_ptr<platform::Harness> harness;
  std::unique_ptr<gametest::DinerPlayer> player;
};

TEST_F(CareerDaysTest, TheDayNumberGoesOnAfterARestartAndAfterAReturnToTheMenu) {
  Start();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(day().day(), 0);
  EXPECT_EQ(DaysOnDisk(), -1) << "nothing is written before the first day opens";
  PlayDay(1);
  PlayDay(2);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(DaysOnDisk(), 2);

  Restart();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(day().day(), 2);
  PlayDay(3);
  // Day 4 opened and left before it ended: it counts.
  OpenDay(4);
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(DaysOnDisk(), 4);

  BackToTheMenuAndPlay();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(day().phase(), CareerDay::Phase::Closed);
  OpenDay(5);
  EXPECT_EQ(DaysOnDisk(), 5);
}

// A file the Career cannot use starts it over at day 1 (its bytes kept aside), and the first
// opening writes a whole one.
TEST_F(CareerDaysTest, ADamagedFileStartsTheCareerAtDayOne) {
  const auto path = env.dataDir() / "Career" / "CareerProgress.meta";
  std::filesystem::create_directories(path.parent_path());
  const std::vector<std::uint8_t> junk = {0x00, 0x01, 0x00, 0x00, 0x00, 0xff};
  ASSERT_TRUE(platform::storage::WriteFileAtomically(path, junk));
  Start();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(platform::storage::ReadFileBytes(path.string() + ".damaged"), junk);
  OpenDay(1);
  EXPECT_EQ(DaysOnDisk(), 1);
}

// Classic: no days, no patience, no levels, no Career file, and the store it always had: the
// Career items have no entry, and asking for one is refused.
TEST_F(ServiceTest, ClassicShowsNoneOfTheCareer) {
  ASSERT_EQ(career::CurrentMode(), GameMode::Classic);
  EXPECT_FALSE(CareerDay::instance->isActive());
  EXPECT_FALSE(harness.IsShown("HUD/Career Panel"));
  EXPECT_EQ(manager().maxCustomers, 3);
  const ItemData& table = player.Item(CategoryName::Furniture, 0, 3);
  ASSERT_GT(table.unlockLevel, 0);
  EXPECT_EQ(table.uiItemObject.get(), nullptr);
  const int cash = PlayerData::instance->GetPlayerCash();
  ASSERT_TRUE(harness.PressButton("HUD/Store Button"));
  auto* store = harness.world().FindObjectOfType<UIControllerStore>();
  ASSERT_TRUE(store);
  store->ItemSelectedFromStoreScroll(table);
  EXPECT_FALSE(harness.IsShown(gametest::kConfirmPanel));
  EXPECT_EQ(harness.ReadText(std::string(gametest::kResponsePanel) + "/Message"), "This Item Is Sold In Career Mode Only!");
  EXPECT_EQ(PlayerData::instance->GetPlayerCash(), cash);
  ASSERT_TRUE(harness.PressButton(std::string(gametest::kResponsePanel) + "/OK"));
  ASSERT_TRUE(harness.PressButton("HUD/Store Panel/Close"));

  // Opened for the day and paused (every save flushed): the Career's file is never written.
  OpenWithTables({});
  ASSERT_TRUE(SignBoard::instance->isRestaurantOpen);
  harness.world().SetPaused(true);
  EXPECT_FALSE(std::filesystem::exists(env.dataDir() / "Career"));
}

}  // namespace
