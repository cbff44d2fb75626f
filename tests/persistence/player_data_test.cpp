// The player's profile and purchase record.

#include <gtest/gtest.h>

#include <cstdint>

#include "persistence/player_data.h"
#include "platform/log/log.h"
#include "persistence/serialization_manager.h"
#include "persistence_test_util.h"
#include "platform/scene/world.h"

namespace game {
namespace {

using persistence_test::FileBytes;
using persistence_test::ScopedDataDir;

struct Item {  // the fields of a catalogue record that purchases use
  std::int32_t mainCatID;
  std::int32_t subCatID;
  std::int32_t itemID;
};

class PlayerDataTest : public ::testing::Test {
 protected:
  // The single step runs the component's first frame but does not load the saved profile, so a
  // test calls LoadSavePlayerData itself, or leaves it out to check the unloaded state.
  PlayerData* Spawn(const char* name = "PlayerData") {
    auto* player = world.CreateObject(name)->AddComponent<PlayerData>();
    world.Step(0.02f);
    return player;
  }
  std::filesystem::path ProfileFile() const { return data / "pl" / "pldata.meta"; }
  std::filesystem::path PurchasesFile() const { return data / "Categories" / "PurchasedItems.meta"; }

  // Declared before the world so that the directory override is in place before any component
  // exists. Members are destroyed in reverse, so the world and its players also go while the test
  // directory is still there.
  ScopedDataDir data;
  platform::World world;
};

TEST_F(PlayerDataTest, AFreshInstallHasTheDefaultProfileAndWritesNothing) {
  PlayerData* player = Spawn();
  player->LoadSavePlayerData();
  // 600 is the starting cash that the other tests build on when no usable profile is on disk.
  EXPECT_EQ(player->GetPlayerCash(), 600);
  EXPECT_EQ(player->GetPlayerLevel(), 0);
  EXPECT_EQ(player->GetPlayerName(), "PLAYER");
  EXPECT_EQ(player->GetCurrentXps(), 0);
  EXPECT_TRUE(player->purchasedCategories->purchasedCategories.empty());
  EXPECT_FALSE(std::filesystem::exists(ProfileFile()));
  EXPECT_FALSE(std::filesystem::exists(PurchasesFile()));
}

TEST_F(PlayerDataTest, ChangesAddToTheProfileAndSaveAtOnce) {
  PlayerData* player = Spawn();
  player->LoadSavePlayerData();
  // The setter takes a change, not a new balance: 600 - 150 leaves 450. Level and experience start
  // at 0, so their amounts read back unchanged.
  player->SetPlayerCash(-150);
  player->UpdatePlayerLevel(2);
  player->SetCurrentXps(35);
  // An empty name is ignored and the current one stays, which is why the saved record still says
  // PLAYER.
  player->SetPlayerName("");
  // No explicit save comes before this read, so the values can be here only if the setters wrote
  // them.
  auto saved = SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->playerCash, 450);
  EXPECT_EQ(saved->playerLevel, 2);
  EXPECT_EQ(saved->currentXps, 35);
  EXPECT_EQ(saved->playerName, "PLAYER");
  player->SetPlayerName("Mo");
  EXPECT_EQ(SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata")->playerName, "Mo");
}

// A profile edited by hand: counters below zero come back as zero, and the largest cash stays the
// largest when more is paid instead of wrapping around.
TEST_F(PlayerDataTest, OutOfRangeCountersAreFittedAndCashSaturates) {
  PlayerDynamicData edited;
  edited.playerCash = -100;
  edited.playerLevel = -3;
  edited.currentXps = -1;
  ASSERT_TRUE(SerializationManager::Save("pl", "pldata", edited));
  PlayerData* player = Spawn();
  platform::log::ScopedCapture log;
  player->LoadSavePlayerData();
  EXPECT_EQ(player->GetPlayerCash(), 0);
  EXPECT_EQ(player->GetPlayerLevel(), 0);
  EXPECT_EQ(player->GetCurrentXps(), 0);
  EXPECT_TRUE(log.contains("the profile's cash -100 is below 0"));

  // The cash was fitted to 0, so this payment lands exactly on the largest value, and the next 25
  // would overflow if the sum were not capped.
  player->SetPlayerCash(INT32_MAX);
  player->SetPlayerCash(25);
  EXPECT_EQ(player->GetPlayerCash(), INT32_MAX);
  player->SetCurrentXps(INT32_MAX);
  // Experience is added up like cash: the first call reaches the limit from 0, and the second must
  // stay there.
  player->SetCurrentXps(INT32_MAX);
  EXPECT_EQ(player->GetCurrentXps(), INT32_MAX);
}

TEST_F(PlayerDataTest, PurchasesAreRecordedPerCategoryRepeatsIncluded) {
  PlayerData* player = Spawn();
  player->LoadSavePlayerData();
  // The fields are category, subcategory and item, so the chair is item 7 in subcategory 2 of
  // category 0.
  const Item chair{0, 2, 7}, stove{1, 0, 3};
  EXPECT_FALSE(player->IsItemPurchased(stove));
  EXPECT_TRUE(player->purchasedCategories->purchasedCategories.empty()) << "a lookup created an entry";

  player->OnPurchaseItem(chair);
  EXPECT_TRUE(player->IsItemPurchased(chair));
  player->OnPurchaseItem(chair);
  player->OnPurchaseItem(stove);
  // Same category and subcategory as the chair but another item id: a match needs all three
  // levels.
  EXPECT_FALSE(player->IsItemPurchased(Item{0, 2, 8}));

  auto saved = SerializationManager::LoadRecord<PurchasedCategory>("Categories", "PurchasedItems");
  ASSERT_TRUE(saved);
  const auto& ids = saved->purchasedCategories.Find(0)->purcahsedSubCategories.Find(2)->itemIds;
  // Two chair purchases give two entries of 7. The list is a record of purchases, not a set, and
  // its length per item is what a count relies on.
  EXPECT_EQ(std::vector<std::int32_t>(ids.begin(), ids.end()), (std::vector<std::int32_t>{7, 7}));
  EXPECT_TRUE(saved->purchasedCategories.Find(1)->purcahsedSubCategories.ContainsKey(0));

  // The next run sees the same purchases.
  PlayerData next;
  next.LoadSavePlayerData();
  EXPECT_TRUE(next.IsItemPurchased(stove));
}

// A sale takes the latest purchase of the item out again, and a level left empty goes with it,
// so that the record reads as if that purchase had never been made.
TEST_F(PlayerDataTest, ASaleTakesOnePurchaseBackAndLeavesNoEmptyLevel) {
  PlayerData* player = Spawn();
  player->LoadSavePlayerData();
  const Item booth{0, 0, 2}, diner{0, 0, 0}, sink{1, 1, 0};
  // Category 0, subcategory 0 now holds 2, 0, 2 in order of purchase, and category 1, subcategory
  // 1 holds a single 0.
  for (const Item& bought : {booth, diner, booth, sink}) player->OnPurchaseItem(bought);

  EXPECT_FALSE(player->OnSellItem(Item{0, 0, 1})) << "never bought";
  EXPECT_FALSE(player->OnSellItem(Item{3, 0, 0})) << "a category never bought";
  EXPECT_FALSE(player->purchasedCategories->purchasedCategories.ContainsKey(3)) << "a failed sale created an entry";
  EXPECT_TRUE(player->OnSellItem(booth));
  EXPECT_TRUE(player->OnSellItem(sink));

  auto saved = SerializationManager::LoadRecord<PurchasedCategory>("Categories", "PurchasedItems");
  ASSERT_TRUE(saved);
  const auto& ids = saved->purchasedCategories.Find(0)->purcahsedSubCategories.Find(0)->itemIds;
  // Selling the booth removes the last 2 of 2, 0, 2. Removing the first one instead would leave 0,
  // 2, so the order checked here tells the two apart.
  EXPECT_EQ(std::vector<std::int32_t>(ids.begin(), ids.end()), (std::vector<std::int32_t>{2, 0}));
  EXPECT_FALSE(saved->purchasedCategories.ContainsKey(1)) << "the equipment category is empty and must go";
  EXPECT_EQ(player->PurchasedCount(booth.mainCatID, booth.subCatID, booth.itemID), 1);

  // Bought again after its category went: recorded as a first purchase.
  player->OnPurchaseItem(sink);
  PlayerData next;
  next.LoadSavePlayerData();
  EXPECT_TRUE(next.IsItemPurchased(sink));
  EXPECT_EQ(next.PurchasedCount(booth.mainCatID, booth.subCatID, booth.itemID), 1);
}

TEST_F(PlayerDataTest, PausingSavesTheProfileButNotThePurchases) {
  PlayerData* player = Spawn();
  player->LoadSavePlayerData();
  // Losing focus alone does not write the profile, unlike the restaurant, which saves on either
  // event.
  world.SetFocus(false);
  EXPECT_FALSE(std::filesystem::exists(ProfileFile()));
  world.SetPaused(true);
  EXPECT_TRUE(std::filesystem::exists(ProfileFile()));
  // Pausing leaves purchases out because each purchase or sale writes its own record when it
  // happens.
  EXPECT_FALSE(std::filesystem::exists(PurchasesFile()));
}

TEST_F(PlayerDataTest, APauseBeforeTheProfileIsLoadedLeavesTheFileAlone) {
  PlayerDynamicData saved;
  // Differs from the default 600, so a pause that wrote unloaded defaults over the file would
  // change its bytes.
  saved.playerCash = 4321;
  ASSERT_TRUE(SerializationManager::Save("pl", "pldata", saved));
  const auto before = FileBytes(ProfileFile());

  PlayerData* player = Spawn();
  world.SetPaused(true);
  EXPECT_EQ(FileBytes(ProfileFile()), before);
  EXPECT_FALSE(player->isLoaded());
  // Quitting is a second occasion for saving and must respect the unloaded state as well.
  world.Quit();
  EXPECT_EQ(FileBytes(ProfileFile()), before);
}

TEST_F(PlayerDataTest, ADamagedProfileGivesDefaultsAndIsReplacedAtTheNextSave) {
  persistence_test::WriteBytes(ProfileFile(), {0x00, 0x01, 0x00});
  PlayerData* player = Spawn();
  player->LoadSavePlayerData();
  EXPECT_EQ(player->GetPlayerCash(), 600);
  player->SetPlayerCash(10);
  // The change is applied to the defaults, 600 + 10, and the new record takes the place of the
  // unreadable one, whose bytes are kept under the .damaged name.
  EXPECT_EQ(SerializationManager::LoadRecord<PlayerDynamicData>("pl", "pldata")->playerCash, 610);
  EXPECT_TRUE(std::filesystem::exists(data / "pl" / "pldata.meta.damaged"));
}

TEST_F(PlayerDataTest, OneInstanceLivesAcrossSceneLoadsAndASecondCopyDestroysItself) {
  PlayerData* first = Spawn("first");
  PlayerData* second = Spawn("second");
  EXPECT_EQ(PlayerData::instance.get(), first);
  world.Step(0.02f);
  // The lookup covers hidden objects too, so the copy must be really gone, not just inactive. The
  // pointer to it must not be dereferenced from here on.
  EXPECT_EQ(world.FindIncludingHidden("second"), nullptr);
  (void)second;

  // The next scene builds nothing, so the instance found after the load can only be the one
  // carried over.
  world.SetSceneBuilder("next", [](platform::World&) {});
  world.SetSceneList({{"next", {}}});
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(PlayerData::instance.get(), first);
}

}  // namespace
}  // namespace game
