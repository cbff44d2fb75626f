// The store, headless, in the authored diner: buying through the store's widgets, carrying the
// item to its slot, and the grocery stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "core/kitchen_inventory.h"
#include "customers/customer_manager.h"
#include "fixtures/game/diner_player.h"
#include "fixtures/game/game_test_env.h"
#include "persistence/player_data.h"
#include "platform/harness/harness.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"
#include "player/furniture.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"
#include "store/grocery_shelf.h"
#include "store/object_placing_indicator.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;

using gametest::kConfirmPanel;
using gametest::kResponsePanel;

// Starts the game for each test, then drives the store through the player's taps and button
// presses. Results are read both from the singletons that hold the state and from the text on the
// HUD, so a test notices when the two disagree.
class StoreFlowTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no test runs with `restaurant`
  // still null.
  void SetUp() override {
    ASSERT_TRUE(player.StartFromMainMenu());
    restaurant = player.restaurant();
  }

  UIController& ui() { return *UIController::instance; }
  Restaurant& data() { return restaurant->restaurantData; }
  std::int32_t Cash() { return player.cash(); }
  // SetPlayerCash is given the change in cash, not the new balance: with 600 in hand, asking for
  // 100 passes -500.
  void SetCash(std::int32_t cash) { PlayerData::instance->SetPlayerCash(cash - Cash()); }
  const ItemData& Item(CategoryName category, int subCatId, int itemId) { return player.Item(category, subCatId, itemId); }
  void Select(const std::string& path) { ASSERT_TRUE(player.Select(path)) << path; }
  bool TapEntry(const ItemData& item) { return player.TapEntry(item); }
  bool Buy(const ItemData& item) { return player.Buy(item); }

  // Null when the hands are empty.
  platform::SceneObject* Held() { return GameController::instance->GetCurrentPickedItem(); }

  // The action button on a slot the player looks at.
  void PlaceOn(const ResturantPlacableItems& slot) {
    // An ASSERT in a void helper returns from the helper alone. The test goes on after the failure
    // is recorded, so the checks that follow a failed placement may fail as well.
    ASSERT_TRUE(slot.indicatorPos);
    auto* indicator = slot.indicatorPos->GetComponent<Indicator>();
    ASSERT_NE(indicator, nullptr);
    // The indicator's handler is called directly, with no walking or aiming beforehand. The frame
    // stepped afterwards comes before the caller's checks.
    indicator->OnIntract();
    harness.Step();
  }

  // Counts the slots currently offered to the player, by the active flag of each indicator. A slot
  // without an indicator counts as not offered.
  int ShownSlots(const std::vector<ResturantPlacableItems>& slots) {
    int n = 0;
    for (const auto& slot : slots) n += slot.indicatorPos && slot.indicatorPos->activeSelf() ? 1 : 0;
    return n;
  }

  // The order of these members matters: the player keeps working on the harness, so it is declared
  // after it and destroyed before it, and the environment outlives both.
  gametest::GameTestEnv env;
  platform::Harness harness;
  gametest::DinerPlayer player{harness};
  RestaurantManager* restaurant = nullptr;
};

// Nothing is tapped before these checks, so they describe the store as the start of the game
// leaves it.
TEST_F(StoreFlowTest, TheStoreEndsOnTheFirstFurnitureSubCategoryWithEveryEntryFilledIn) {
  EXPECT_EQ(ui().currentCategory, CategoryName::Furniture);
  EXPECT_EQ(ui().currentSubCatId, 0);
  const ItemData& table = Item(CategoryName::Furniture, 0, 1);
  ASSERT_TRUE(table.uiItemObject);
  // The entry's texts are found by child order, name first and price second. Reordering the
  // children of an entry breaks these lookups.
  EXPECT_EQ(harness.ReadText(table.uiItemObject->GetChild(0)->path()), "Round Cafe Table");
  EXPECT_EQ(harness.ReadText(table.uiItemObject->GetChild(1)->path()), "55");
  EXPECT_EQ(harness.ReadText("HUD/Store Panel/Categories/Grocery/Label"), "Groceries");
  EXPECT_TRUE(env.analytics().Contains("FurnitureSubCategory_0"));
}

// Walks every category and sub-category of the catalogue. For each one the page is brought up
// first, then its entries are tapped by screen position, which works only while their page is the
// one drawn.
TEST_F(StoreFlowTest, EveryEntryOfTheOpenStoreCanBeTappedWhereItIsDrawn) {
  ASSERT_TRUE(harness.PressButton("HUD/Store Button"));
  const auto panel = platform::ScreenRect(*harness.Find("HUD/Store Panel"));
  ASSERT_TRUE(panel);
  for (CategoryName category : kAllCategories) {
    for (auto& [subId, sub] : GameManager::instance->itemCategories.Find(category)->subCategories) {
      SCOPED_TRACE(subId);
      // Career's own sub-categories (the decorations) have no button in this (Classic) store.
      if (std::all_of(sub.items.begin(), sub.items.end(), [](const ItemData& item) { return item.unlockLevel > 0; })) {
        EXPECT_EQ(ui().categoryPanels.Find(category)->subPanelRefs.Find(subId), nullptr);
        continue;
      }
      // An empty sub-category has already taken the branch above, because all_of is true for an
      // empty range, so front() has an item here. The tap relies on that first item being one this
      // store shows.
      ASSERT_TRUE(TapEntry(sub.items.front()));
      // The result is ignored because this round only brings the page up. The same item's
      // confirmation is checked in the loop below.
      harness.PressButton(std::string(kConfirmPanel) + "/Cancel");
      ASSERT_TRUE(harness.PressButton("HUD/Store Button"));
      for (const ItemData& item : sub.items) {
        SCOPED_TRACE(item.itemName);
        if (item.unlockLevel > 0) {  // Career's own: no entry in this (Classic) store
          EXPECT_EQ(item.uiItemObject.get(), nullptr);
          continue;
        }
        ASSERT_TRUE(item.uiItemObject);
        const auto rect = platform::ScreenRect(*item.uiItemObject);
        ASSERT_TRUE(rect);
        // Both rectangles are aligned to the screen, so two opposite corners inside the panel mean
        // the whole entry is inside it.
        EXPECT_TRUE(panel->Contains(rect->min) && panel->Contains(rect->max()));
        // The tap goes to a point on the screen, not to a named widget. If something else covered
        // the entry, the name in the confirmation would be missing or wrong.
        ASSERT_TRUE(harness.TapAt(rect->center()));
        EXPECT_EQ(harness.ReadText(std::string(kConfirmPanel) + "/Item Name"), item.itemName);
        ASSERT_TRUE(harness.PressButton(std::string(kConfirmPanel) + "/Cancel"));
        ASSERT_TRUE(harness.PressButton("HUD/Store Button"));
      }
    }
  }
  // Every confirmation was cancelled, so looking through the whole catalogue has cost nothing.
  EXPECT_EQ(Cash(), 600);
}

TEST_F(StoreFlowTest, CashEqualToThePriceIsEnoughAndOneLessIsRefusedWithoutCharge) {
  const ItemData& table = Item(CategoryName::Furniture, 0, 0);
  struct Case {
    int cashOverPrice;
    bool bought;
  };
  // The refused case has to come first. A successful purchase leaves the table in the hands, and
  // with full hands a tap on the entry no longer opens the confirmation.
  for (const Case c : {Case{-1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.cashOverPrice);
    SetCash(table.itemPrice + c.cashOverPrice);
    ASSERT_TRUE(TapEntry(table));
    EXPECT_EQ(harness.ReadText(std::string(kConfirmPanel) + "/Price"), std::to_string(table.itemPrice));
    EXPECT_EQ(harness.ReadText(std::string(kConfirmPanel) + "/Item Name"), table.itemName);
    ASSERT_TRUE(harness.PressButton(std::string(kConfirmPanel) + "/Confirm"));
    harness.Step(3);
    EXPECT_FALSE(harness.IsShown("HUD/Store Panel"));
    EXPECT_EQ(PlayerData::instance->IsItemPurchased(table), c.bought);
    if (c.bought) {
      EXPECT_EQ(Cash(), 0);
      EXPECT_EQ(harness.ReadText("HUD/Top Cash/Cash Text"), "0");
      EXPECT_EQ(harness.ReadText("HUD/Store Panel/Cash"), "0");
      ASSERT_NE(Held(), nullptr);
      // Nothing has been placed yet, so all six table slots are offered at once.
      EXPECT_EQ(ShownSlots(data().placableItems), 6);
    } else {
      EXPECT_EQ(Cash(), table.itemPrice - 1);
      EXPECT_EQ(Held(), nullptr);
      EXPECT_EQ(harness.ReadText(std::string(kResponsePanel) + "/Message"), "Do Not Have Enough Cash!");
      EXPECT_TRUE(env.analytics().Contains("Diner Table_PurchaseFail_lowCash_40"));
      ASSERT_TRUE(harness.PressButton(std::string(kResponsePanel) + "/OK"));
    }
  }
}

// Groceries go to the stock and not into the hands, so they can be bought while a table is
// carried. A second piece of furniture cannot.
TEST_F(StoreFlowTest, AGroceryIsBoughtWithAnItemInHandsAndTheHeldTableStillLandsInItsSlot) {
  const ItemData& table = Item(CategoryName::Furniture, 0, 1);
  const ItemData& bun = Item(CategoryName::Grocery, 0, 1);
  ASSERT_TRUE(Buy(table));
  platform::SceneObject* held = Held();
  ASSERT_NE(held, nullptr);

  ASSERT_TRUE(Buy(bun));
  EXPECT_EQ(restaurant->GetGroceryItemValue(1), 1);
  EXPECT_EQ(harness.ReadText(std::string(kResponsePanel) + "/Message"), "Grocey Item Added!");
  // Unlike a furniture purchase, which closes the store, a grocery purchase leaves it open.
  EXPECT_TRUE(harness.IsShown("HUD/Store Panel"));
  EXPECT_EQ(Held(), held);

  const int cash = Cash();
  // True here means that the entry was tapped, not that a purchase began; the refusal shows in the
  // instruction line and the missing confirmation.
  ASSERT_TRUE(TapEntry(table));
  EXPECT_EQ(harness.ReadText("HUD/Instruction Line"), "You Already Have An Item!");
  EXPECT_FALSE(harness.IsShown(kConfirmPanel));
  EXPECT_EQ(Cash(), cash);

  // The last purchase was the bun; the slot still records the table that sits in it.
  PlaceOn(data().placableItems[2]);
  EXPECT_EQ(data().placedItemIndexes->itemIds[2], table.itemID);
  // The very object that was carried ends up in the slot, as a sibling of the slot's indicator,
  // and not a fresh copy of it.
  EXPECT_EQ(data().placableItems[2].placeObjectRef.get(), held);
  EXPECT_EQ(held->parent(), data().placableItems[2].indicatorPos->parent());
  EXPECT_EQ(Held(), nullptr);
  EXPECT_EQ(ShownSlots(data().placableItems), 0);
  EXPECT_EQ(restaurant->itemsPlcedCounter, 1);
  // Customers find their seat at the placed table.
  const TableInfo& seats = held->GetComponent<Furniture>()->tables;
  ASSERT_TRUE(seats.customerSittingPoint && seats.customerStandPoint && seats.tableTrayPoint);
  EXPECT_EQ(seats.customerSittingPoint->parent(), held);
  const auto& tables = CustomerManager::instance->availableTables;
  // Counting instead of searching also catches a table registered twice, which could be handed out
  // to two customers.
  EXPECT_EQ(std::count_if(tables.begin(), tables.end(), [&](const auto& t) { return t.get() == held; }), 1);
}

// The hands are checked again on Confirm, not just when the entry is tapped. Here they are empty
// at the tap and filled while the panel is open.
TEST_F(StoreFlowTest, HandsFilledWhileTheConfirmationIsOpenCostNothing) {
  const ItemData& table = Item(CategoryName::Furniture, 0, 0);
  ASSERT_TRUE(TapEntry(table));
  ASSERT_TRUE(harness.IsShown(kConfirmPanel));
  platform::SceneObject* crate = harness.world().CreateObject("Crate");
  GameController::instance->UpdateCurrentPickedItem(crate);

  ASSERT_TRUE(harness.PressButton(std::string(kConfirmPanel) + "/Confirm"));
  EXPECT_EQ(Cash(), 600);
  EXPECT_FALSE(PlayerData::instance->IsItemPurchased(table));
  EXPECT_EQ(Held(), crate);
  EXPECT_EQ(harness.ReadText("HUD/Instruction Line"), "You Already Have An Item!");
}

TEST_F(StoreFlowTest, ASecondTableIsRefusedBeforeTheConfirmationWhenNoTableSlotIsFree) {
  const ItemData& table = Item(CategoryName::Furniture, 0, 0);
  // A negative id marks an empty slot, so writing 0 makes a slot count as taken without placing an
  // object. Starting at 1 leaves slot 0 as the one free place.
  for (std::size_t i = 1; i < data().placableItems.size(); ++i) data().placedItemIndexes->itemIds.Set(i, 0);
  ASSERT_TRUE(Buy(table));
  EXPECT_EQ(ShownSlots(data().placableItems), 1);
  PlaceOn(data().placableItems[0]);
  const int cash = Cash();

  // The hands are empty again by now, so the refusal can only come from the lack of a free slot.
  ASSERT_TRUE(TapEntry(table));
  EXPECT_FALSE(harness.IsShown(kConfirmPanel));
  EXPECT_TRUE(harness.IsShown(kResponsePanel));
  EXPECT_EQ(harness.ReadText(std::string(kResponsePanel) + "/Message"), "Do Not Have Space Available For this Item!");
  EXPECT_EQ(Cash(), cash);
  EXPECT_EQ(Held(), nullptr);
}

TEST_F(StoreFlowTest, AnOwnedPaintIsSelectedAgainWithoutPaymentAndAnUnownedOneAsksFirst) {
  const ItemData& cream = Item(CategoryName::RestaurantPaint, 0, 0);
  ASSERT_TRUE(Buy(cream));
  EXPECT_EQ(Cash(), 600 - cream.itemPrice);
  EXPECT_EQ(PlayerController::instance->GetPlayerState(), PlayerState::WallBrush);
  // Both the tool and the chosen finish are cleared, so the checks after the next tap prove that
  // the tap set them again and did not find them left over from the purchase.
  ui().PlayerInventoryObjectSelected(PlayerState::EmptyHand);
  PlayerController::instance->currentItemData.reset();

  ASSERT_TRUE(TapEntry(cream));
  EXPECT_FALSE(harness.IsShown(kConfirmPanel));
  EXPECT_FALSE(harness.IsShown("HUD/Store Panel"));
  EXPECT_EQ(Cash(), 600 - cream.itemPrice);
  EXPECT_EQ(PlayerController::instance->GetPlayerState(), PlayerState::WallBrush);
  ASSERT_TRUE(PlayerController::instance->currentItemData);
  EXPECT_EQ(PlayerController::instance->currentItemData->itemName, cream.itemName);
  EXPECT_TRUE(env.analytics().Contains("RestaurantPaint_subCata_0_0"));

  // Owning one finish does not cover another of the same sub-category. The price is not taken
  // while the confirmation is still open.
  ASSERT_TRUE(TapEntry(Item(CategoryName::RestaurantPaint, 0, 1)));
  EXPECT_TRUE(harness.IsShown(kConfirmPanel));
  EXPECT_EQ(Cash(), 600 - cream.itemPrice);
}

TEST_F(StoreFlowTest, PlacingTheLastEquipmentCompletesTheKitchen) {
  // One piece from each sub-category, listed in the order of the kitchen slots, so that piece i
  // belongs in slot i.
  const ItemData* pieces[] = {&Item(CategoryName::KitchenEquipment, 0, 0), &Item(CategoryName::KitchenEquipment, 1, 0),
                              &Item(CategoryName::KitchenEquipment, 2, 0), &Item(CategoryName::KitchenEquipment, 3, 0)};
  ASSERT_EQ(data().placableKitchenEquipments.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(pieces[i]->itemName);
    // Checked before each of the four placements, so the flag may turn true only with the last
    // one.
    EXPECT_FALSE(data().allKitchenEquipmentsPlaced);
    ASSERT_TRUE(Buy(*pieces[i]));
    // Only the slot of that kind of equipment is offered.
    EXPECT_EQ(ShownSlots(data().placableKitchenEquipments), 1);
    ASSERT_TRUE(data().placableKitchenEquipments[i].indicatorPos->activeSelf());
    PlaceOn(data().placableKitchenEquipments[i]);
    EXPECT_EQ(data().placedKitchenEquipments->itemIds[i], pieces[i]->itemID);
  }
  EXPECT_TRUE(data().allKitchenEquipmentsPlaced);
  EXPECT_EQ(restaurant->kitchenEquipmentCounter, 4);
  // Kitchen pieces are placed through the same indicators as tables but must not be offered to
  // customers as seats.
  EXPECT_TRUE(CustomerManager::instance->availableTables.empty());
  EXPECT_EQ(Cash(), 600 - 170);
}

TEST_F(StoreFlowTest, ThreeGroceriesFeedThreeShelfTakesAndTheFourthOpensTheGroceryStore) {
  const ItemData& bun = Item(CategoryName::Grocery, 0, 1);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Buy(bun));
    ASSERT_TRUE(harness.PressButton(std::string(kResponsePanel) + "/OK"));
  }
  EXPECT_EQ(restaurant->GetGroceryItemValue(bun.itemID), 3);
  EXPECT_EQ(Cash(), 600 - 3 * bun.itemPrice);

  platform::SceneObject* shelf = harness.FindIncludingHidden("Restaurant/Kitchen/Grocery Shelf/Bun Shelf");
  ASSERT_NE(shelf, nullptr);
  // The kitchen must be complete first; nothing is used up meanwhile.
  EXPECT_EQ(TakeGroceryFromShelf(bun.itemID, *shelf), nullptr);
  EXPECT_EQ(harness.ReadText("HUD/Instruction Line"), kKitchenNotReadyInstruction);
  EXPECT_EQ(restaurant->GetGroceryItemValue(bun.itemID), 3);

  // Sets the flag directly instead of buying and placing four pieces, which would also change the
  // cash.
  data().allKitchenEquipmentsPlaced = true;
  // The grocery purchases left the store on their own category. Moving to Furniture and closing
  // the store makes the checks at the end prove that the empty shelf switched the category and
  // opened the store.
  Select("HUD/Store Panel/Categories/Furniture");
  ASSERT_TRUE(harness.PressButton("HUD/Store Panel/Close"));
  for (int i = 0; i < 3; ++i) {
    platform::SceneObject* fresh = TakeGroceryFromShelf(bun.itemID, *shelf);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->position(), shelf->position());
  }
  // The last take removes the entry instead of leaving a zero: the stock goes 3, 2, 1, then the
  // key is gone.
  EXPECT_FALSE(data().restaurantProps->groceryItems.ContainsKey(bun.itemID));
  EXPECT_FALSE(harness.IsShown("HUD/Store Panel"));

  EXPECT_EQ(TakeGroceryFromShelf(bun.itemID, *shelf), nullptr);
  EXPECT_TRUE(harness.IsShown("HUD/Store Panel"));
  EXPECT_EQ(ui().currentCategory, CategoryName::Grocery);
  EXPECT_TRUE(harness.IsShown("HUD/Store Panel/Items/Grocery_Panel/Sub Category Panels/Groceries_Panel"));
}

}  // namespace
