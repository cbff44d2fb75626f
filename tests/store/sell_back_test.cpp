// Selling furniture and equipment back through the store, so that no purchase leaves a player
// unable to finish the diner: a piece in a slot, in the hands or waiting in the store goes back
// for its price, its slot is free again and its task counts one less.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/game_controller.h"
#include "customers/customer_manager.h"
#include "customers/sign_board.h"
#include "fixtures/game/diner_player.h"
#include "fixtures/game/game_test_env.h"
#include "persistence/player_data.h"
#include "persistence/serialization_manager.h"
#include "platform/harness/harness.h"
#include "player/player_intraction.h"
#include "renovation/restaurant_manager.h"

namespace {

using namespace game;
using gametest::DinerPlayer;

constexpr const char* kLowCash = "Do Not Have Enough Cash!";

class SellBackTest : public ::testing::Test {
 protected:
  RestaurantManager& restaurant() { return *player->restaurant(); }
  Restaurant& data() { return restaurant().restaurantData; }
  const Task& TaskAt(int index) { return restaurant().taskManager->restaurantTasks[static_cast<std::size_t>(index)]; }
  std::int32_t Bought(const ItemData& item) {
    return PlayerData::instance->PurchasedCount(static_cast<std::int32_t>(item.mainCatID), item.subCatID, item.itemID);
  }
  int EmptyTableSlots() {
    int n = 0;
    for (std::size_t i = 0; i < data().placableItems.size(); ++i)
      n += !data().placableItems[i].holdsDecoration() && data().placedItemIndexes->itemIds[i] < 0 ? 1 : 0;
    return n;
  }
  bool SellShown(const ItemData& item) { return harness->IsShown(item.uiItemObject->path() + "/Sell"); }
  void CloseResponse() {
    if (harness->IsShown(gametest::kResponsePanel)) {
      ASSERT_TRUE(harness->PressButton(std::string(gametest::kResponsePanel) + "/OK"));
    }
  }
  // Buys the item and lays it on the first slot it is offered.
  void BuyAndPlace(const ItemData& item, bool furniture) {
    ASSERT_TRUE(player->Buy(item)) << harness->lastError();
    const auto& slots = furniture ? data().placableItems : data().placableKitchenEquipments;
    for (const ResturantPlacableItems& slot : slots)
      if (slot.indicatorPos && slot.indicatorPos->activeSelf()) {
        player->PlaceHeldOn(slot);
        return;
      }
    FAIL() << item.itemName << ": no slot was offered";
  }
  bool PressSell(const ItemData& item) {
    return player->TapEntryPage(item) && harness->PressButton(item.uiItemObject->path() + "/Sell");
  }
  // The sign board tapped from the street; true when the diner opened.
  bool TapSignBoard() {
    platform::SceneObject* sign = harness->world().Find("Entrance/Sign Board");
    if (!sign || !player->Target(sign, {sign->position() + glm::vec3(0.0f, 0.9f, 0.0f)}) || !player->PressAction())
      return false;
    harness->Step();
    return SignBoard::instance->isRestaurantOpen;
  }
  // What a kill leaves: the frames already handed to the writer reach the disk, and no pause,
  // focus loss or quit runs.
  void KillAndRestart() {
    ASSERT_TRUE(SerializationManager::FlushSaves());
    player.reset();
    harness.reset();
    harness = std::make_unique<platform::Harness>();
    player = std::make_unique<DinerPlayer>(*harness);
    ASSERT_TRUE(player->StartFromMainMenu());
  }
  void Restart() {
    harness->world().SetPaused(true);
    player.reset();
    harness.reset();
    harness = std::make_unique<platform::Harness>();
    player = std::make_unique<DinerPlayer>(*harness);
    ASSERT_TRUE(player->StartFromMainMenu());
    harness->StepSeconds(0.5f);
  }

  gametest::GameTestEnv env;
  std::unique_ptr<platform::Harness> harness = std::make_unique<platform::Harness>();
  std::unique_ptr<DinerPlayer> player = std::make_unique<DinerPlayer>(*harness);
};

TEST_F(SellBackTest, APlayerWhoSpentEverythingOnDearTablesSellsSomeBackThenFinishesAndOpensTheDiner) {
  ASSERT_TRUE(player->StartFromMainMenu());
  const ItemData& booth = player->Item(CategoryName::Furniture, 0, 2);
  const ItemData& cheapTable = player->Item(CategoryName::Furniture, 0, 0);
  const ItemData& fridge = player->Item(CategoryName::KitchenEquipment, 0, 1);
  const ItemData& sink = player->Item(CategoryName::KitchenEquipment, 1, 0);
  const auto tableSlots = static_cast<std::size_t>(TaskedSlotCount(data().placableItems));
  ASSERT_TRUE(player->TapEntryPage(booth));
  EXPECT_FALSE(SellShown(booth)) << "nothing bought yet, nothing to sell";

  for (std::size_t i = 0; i < tableSlots; ++i) {
    BuyAndPlace(booth, true);
    if (HasFatalFailure()) return;
  }
  BuyAndPlace(fridge, false);
  if (HasFatalFailure()) return;
  ASSERT_EQ(player->cash(), 600 - static_cast<int>(tableSlots) * booth.itemPrice - fridge.itemPrice);
  // Stuck without a way back: the sink alone costs more than what is left.
  ASSERT_LT(player->cash(), sink.itemPrice);
  ASSERT_TRUE(player->Buy(sink));
  EXPECT_EQ(player->Response(), kLowCash);
  CloseResponse();
  ASSERT_TRUE(TaskAt(restaurant().itemPlaceTaskId).isCompleted);

  // One booth back: its price returns, a slot is free, the table task is open again and shown.
  const int cashBefore = player->cash();
  ASSERT_TRUE(player->TapEntryPage(booth));
  EXPECT_TRUE(SellShown(booth));
  ASSERT_TRUE(player->Sell(booth)) << harness->lastError();
  EXPECT_EQ(player->Response(), "Item Sold For " + std::to_string(booth.itemPrice) + "!");
  CloseResponse();
  EXPECT_EQ(player->cash(), cashBefore + booth.itemPrice);
  EXPECT_EQ(Bought(booth), static_cast<int>(tableSlots) - 1);
  EXPECT_EQ(EmptyTableSlots(), 1);
  EXPECT_EQ(CustomerManager::instance->availableTables.size(), tableSlots - 1);
  const Task& tables = TaskAt(restaurant().itemPlaceTaskId);
  EXPECT_FALSE(tables.isCompleted);
  EXPECT_EQ(tables.taskObjectCount, static_cast<int>(tableSlots) - 1);

  // Three more booths swapped for the cheapest table each leave enough for the rest.
  for (int swap = 0; swap < 4; ++swap) {
    if (swap > 0) {
      ASSERT_TRUE(player->Sell(booth));
      CloseResponse();
    }
    BuyAndPlace(cheapTable, true);
    if (HasFatalFailure()) return;
  }
  EXPECT_EQ(EmptyTableSlots(), 0);
  EXPECT_TRUE(TaskAt(restaurant().itemPlaceTaskId).isCompleted);

  player->RenovateAndFurnish();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(restaurant().taskManager->AreAllTasksCompleted());
  EXPECT_TRUE(data().allKitchenEquipmentsPlaced);
  TaskManager& tasks = *restaurant().taskManager;
  ASSERT_EQ(tasks.currentTaskIndex, restaurant().dayStartIndex);

  // A table sold with only the sign board left: the table task is the one shown again, and the
  // sign board asks for it first.
  ASSERT_TRUE(player->Sell(booth));
  CloseResponse();
  EXPECT_EQ(tasks.currentTaskIndex, restaurant().itemPlaceTaskId);
  EXPECT_EQ(harness->ReadText("HUD/Steps Panel/Steps Text").value_or(""),
            TaskAt(restaurant().itemPlaceTaskId).GetTaskInstruction());
  EXPECT_FALSE(tasks.AreAllTasksCompleted());
  EXPECT_FALSE(TapSignBoard());
  BuyAndPlace(cheapTable, true);
  if (HasFatalFailure()) return;
  EXPECT_EQ(tasks.currentTaskIndex, restaurant().dayStartIndex);
  ASSERT_TRUE(TapSignBoard());

  // Open for the day, its tables and kitchen are in use and nothing is sold.
  const int cashOpen = player->cash();
  ASSERT_TRUE(PressSell(booth));
  EXPECT_FALSE(harness->IsShown(gametest::kSellPanel));
  EXPECT_EQ(player->Response(), "Items Cannot Be Sold While The Diner Is Open!");
  CloseResponse();
  EXPECT_EQ(player->cash(), cashOpen);
  EXPECT_EQ(EmptyTableSlots(), 0);

  // The sales are in the saves (the catalogue is loaded again with the game).
  const std::int32_t boothId = booth.itemID;
  Restart();
  if (HasFatalFailure()) return;
  EXPECT_EQ(player->cash(), cashOpen);
  EXPECT_EQ(Bought(player->Item(CategoryName::Furniture, 0, 2)), 1);
  EXPECT_EQ(Bought(player->Item(CategoryName::Furniture, 0, 0)), 5);
  int booths = 0;
  for (std::int32_t id : data().placedItemIndexes->itemIds) booths += id == boothId ? 1 : 0;
  EXPECT_EQ(booths, 1);
  EXPECT_EQ(EmptyTableSlots(), 0);
}

// Where the piece is sold from, and what the sale gives back.
TEST_F(SellBackTest, APieceInTheHandsAPlacedKitchenPieceAndOneWaitingInTheStoreEachSellBackForTheirPrice) {
  ASSERT_TRUE(player->StartFromMainMenu());
  const ItemData& booth = player->Item(CategoryName::Furniture, 0, 2);
  const ItemData& sink = player->Item(CategoryName::KitchenEquipment, 1, 0);

  // In the hands: the hands are empty again and no slot is offered.
  ASSERT_TRUE(player->Buy(booth));
  ASSERT_NE(player->held(), nullptr);
  ASSERT_TRUE(player->Sell(booth));
  CloseResponse();
  harness->Step();
  EXPECT_EQ(player->held(), nullptr);
  EXPECT_FALSE(GameController::instance->IsAlreadyPickedItem());
  EXPECT_EQ(player->cash(), 600);
  EXPECT_EQ(Bought(booth), 0);
  for (const ResturantPlacableItems& slot : data().placableItems) EXPECT_FALSE(slot.indicatorPos->activeSelf());
  EXPECT_TRUE(harness->IsShown("HUD/Inventory Button"));
  ASSERT_TRUE(player->TapEntryPage(booth));
  EXPECT_FALSE(SellShown(booth));

  // A placed kitchen piece: the kitchen is no longer complete, and its slot takes a piece again.
  for (const ResturantPlacableItems& slot : data().placableKitchenEquipments) {
    ASSERT_TRUE(player->Buy(player->Item(CategoryName::KitchenEquipment, slot.subCatId, 0)));
    player->PlaceHeldOn(slot);
    if (HasFatalFailure()) return;
  }
  ASSERT_TRUE(data().allKitchenEquipmentsPlaced);
  const int equipped = TaskAt(restaurant().kitchenEquipmentTaskId).taskObjectCount;
  const int cash = player->cash();
  ASSERT_TRUE(player->Sell(sink));
  CloseResponse();
  EXPECT_EQ(player->cash(), cash + sink.itemPrice);
  EXPECT_FALSE(data().allKitchenEquipmentsPlaced);
  EXPECT_EQ(TaskAt(restaurant().kitchenEquipmentTaskId).taskObjectCount, equipped - 1);
  BuyAndPlace(sink, false);
  if (HasFatalFailure()) return;
  EXPECT_TRUE(data().allKitchenEquipmentsPlaced);

  // Waiting in the store (bought, and the game ended before it was laid): it goes without any
  // slot changing.
  ASSERT_TRUE(player->Buy(booth));
  KillAndRestart();
  if (HasFatalFailure()) return;
  const ItemData& waiting = player->Item(CategoryName::Furniture, 0, 2);
  ASSERT_EQ(restaurant().OwnedUnplacedCount(waiting), 1);
  const int waitingCash = player->cash();
  ASSERT_TRUE(player->Sell(waiting));
  CloseResponse();
  EXPECT_EQ(player->cash(), waitingCash + waiting.itemPrice);
  EXPECT_EQ(restaurant().OwnedUnplacedCount(waiting), 0);
  EXPECT_EQ(EmptyTableSlots(), TaskedSlotCount(data().placableItems));
  EXPECT_EQ(harness->ReadText(waiting.uiItemObject->GetChild(1)->path()).value_or(""), std::to_string(waiting.itemPrice));
}

}  // namespace
