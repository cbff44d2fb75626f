// A purchase whose placement never happened: the game is killed while a bought table or piece
// of kitchen equipment is still in the hands. After a restart the store holds it, paid for.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_controller.h"
#include "fixtures/game/diner_player.h"
#include "fixtures/game/game_test_env.h"
#include "persistence/player_data.h"
#include "persistence/serialization_manager.h"
#include "platform/harness/harness.h"
#include "renovation/restaurant_manager.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;

class UnplacedPurchaseTest : public ::testing::Test {
 protected:
  // What a kill leaves: the frames already handed to the writer reach the disk, and no pause,
  // focus loss or quit runs.
  void KillAndRestart() {
    ASSERT_TRUE(SerializationManager::FlushSaves());
    player.reset();
    harness.reset();
    harness = std::make_unique<platform::Harness>();
    player = std::make_unique<gametest::DinerPlayer>(*harness);
    ASSERT_TRUE(player->StartFromMainMenu());
  }

  std::string PriceLine(const ItemData& item) {
    return harness->ReadText(item.uiItemObject->GetChild(1)->path()).value_or("(none)");
  }
  platform::SceneObject* Held() { return GameController::instance->GetCurrentPickedItem(); }

  gametest::GameTestEnv env;
  std::unique_ptr<platform::Harness> harness = std::make_unique<platform::Harness>();
  std::unique_ptr<gametest::DinerPlayer> player = std::make_unique<gametest::DinerPlayer>(*harness);
};

TEST_F(UnplacedPurchaseTest, ABoughtItemStillInTheHandsWaitsInTheStorePaidForAfterAKill) {
  struct Case {
    CategoryName category;
    int subCatId;
    int itemId;
  };
  ASSERT_TRUE(player->StartFromMainMenu());
  for (const Case c : {Case{CategoryName::Furniture, 0, 2}, Case{CategoryName::KitchenEquipment, 1, 0}}) {
    SCOPED_TRACE(std::string(CategoryNameText(c.category)));
    const int cashBefore = player->cash();
    const ItemData* item = &player->Item(c.category, c.subCatId, c.itemId);
    ASSERT_TRUE(player->Buy(*item));
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(PriceLine(*item), std::to_string(item->itemPrice)) << "the item in the hands is not waiting in the store";
    const int cashPaid = player->cash();
    ASSERT_EQ(cashPaid, cashBefore - item->itemPrice);

    KillAndRestart();
    item = &player->Item(c.category, c.subCatId, c.itemId);
    EXPECT_EQ(player->cash(), cashPaid);
    EXPECT_EQ(Held(), nullptr);
    ASSERT_TRUE(harness->PressButton("HUD/Store Button"));
    EXPECT_EQ(PriceLine(*item), "OWNED x1");

    // Tapping it puts it into the hands at once, with no confirmation and no payment.
    ASSERT_TRUE(player->TapEntry(*item));
    harness->Step(3);
    EXPECT_FALSE(harness->IsShown(gametest::kConfirmPanel));
    ASSERT_NE(Held(), nullptr);
    EXPECT_EQ(player->cash(), cashPaid);
    EXPECT_EQ(PlayerData::instance->PurchasedCount(static_cast<std::int32_t>(c.category), c.subCatId, c.itemId), 1);
    ASSERT_TRUE(harness->PressButton("HUD/Store Button"));
    EXPECT_EQ(PriceLine(*item), std::to_string(item->itemPrice));

    // Placed, it is the restaurant's; a second kill brings nothing back twice.
    RestaurantManager& r = *player->restaurant();
    ASSERT_TRUE(harness->PressButton("HUD/Store Panel/Close"));
    const auto& slots = c.category == CategoryName::Furniture ? r.restaurantData.placableItems
                                                              : r.restaurantData.placableKitchenEquipments;
    const ResturantPlacableItems* free = nullptr;
    for (const auto& slot : slots)
      if (slot.subCatId == c.subCatId && slot.indicatorPos && slot.indicatorPos->activeSelf()) free = &slot;
    ASSERT_NE(free, nullptr);
    player->PlaceHeldOn(*free);
    if (HasFatalFailure()) return;
    harness->StepSeconds(0.5f);
    KillAndRestart();
    item = &player->Item(c.category, c.subCatId, c.itemId);
    EXPECT_EQ(player->restaurant()->OwnedUnplacedCount(*item), 0);
    EXPECT_EQ(player->cash(), cashPaid);
    ASSERT_TRUE(harness->PressButton("HUD/Store Button"));
    EXPECT_EQ(PriceLine(*item), std::to_string(item->itemPrice));
    ASSERT_TRUE(harness->PressButton("HUD/Store Panel/Close"));
  }
}

}  // namespace
