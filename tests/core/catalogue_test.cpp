// The game-wide manager: catalogue load and lookups, the single-instance rule, analytics.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_manager.h"
#include "fixtures/game/game_test_env.h"
#include "fixtures/game/restaurant_fixture.h"
#include "persistence/player_data.h"
#include "platform/log/log.h"
#include "platform/resources/resource_folder.h"
#include "platform/scene/world.h"
#include "support/temp_dir.h"

namespace {

using namespace game;

// The world is declared last so that it is destroyed first, while the environment and the
// catalogue root its objects were loaded from still exist.
class CatalogueTest : public ::testing::Test {
 protected:
  gametest::GameTestEnv env;
  gametest::ScopedCatalogueRoot catalogue;
  platform::World world;
};

// Builds the manager by hand instead of through `StartGameManager`, because the frames of the load
// are what is being counted. PlayerData is created first, so it is there when the manager reaches
// the profile.
TEST_F(CatalogueTest, LoadsOneCategoryPerFrameThenTheProfileThenSetsTheFlag) {
  world.CreateObject("PlayerData")->AddComponent<PlayerData>();
  GameManager* manager = world.CreateObject("GameManager")->AddComponent<GameManager>();
  EXPECT_EQ(manager->dayState, DayState::DayEnd);
  // The first category loads at creation, one more each frame.
  EXPECT_EQ(manager->itemCategories.size(), 1u);
  // Creation gives one category and these three steps bring the count to 2, 3 and 4. The flag is
  // still false with all four present; it takes a fourth step, so code waiting for the data must
  // test the flag and not the count.
  for (std::size_t frame = 1; frame <= 3; ++frame) {
    EXPECT_FALSE(manager->isDataLoaded);
    world.Step(1.0f / 60);
    EXPECT_EQ(manager->itemCategories.size(), frame + 1);
  }
  EXPECT_FALSE(manager->isDataLoaded);
  world.Step(1.0f / 60);
  EXPECT_TRUE(manager->isDataLoaded);
  EXPECT_TRUE(PlayerData::instance->isLoaded());

  std::vector<CategoryName> order;
  for (const auto& [category, _] : manager->itemCategories) order.push_back(category);
  EXPECT_EQ(order, (std::vector<CategoryName>{CategoryName::Furniture, CategoryName::KitchenEquipment,
                                              CategoryName::RestaurantPaint, CategoryName::Grocery}));
}

// Ids are keys, not positions: the sub-categories are 0 and 3 with nothing between. Two tables
// share an id and both stay in the list, but a lookup returns the earlier one.
TEST_F(CatalogueTest, SubCategoriesKeepLoadOrderAndTheFirstMatchingIdWins) {
  gametest::StartGameManager(world);
  GameManager& manager = *GameManager::instance;
  const ItemCategories* furniture = manager.itemCategories.Find(CategoryName::Furniture);
  ASSERT_NE(furniture, nullptr);
  std::vector<int> subIds;
  for (const auto& [id, _] : furniture->subCategories) subIds.push_back(id);
  EXPECT_EQ(subIds, (std::vector<int>{0, 3}));
  std::vector<std::string> tables;
  for (const auto& item : furniture->subCategories.Find(0)->items) tables.push_back(item.itemName);
  EXPECT_EQ(tables, (std::vector<std::string>{"First Table", "Second Table With The Same Id", "Third Table"}));

  ItemData* first = manager.GetItem(CategoryName::Furniture, 0, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->itemName, "First Table");
  ASSERT_TRUE(first->itemPrefab);
  EXPECT_EQ(first->itemPrefab.name, "FixtureTable");
  // Item ids need to be told apart only within a sub-category: id 1 is a table in 0 and a stool in
  // 3.
  EXPECT_EQ(manager.GetItem(CategoryName::Furniture, 3, 1)->itemName, "Stool");
  EXPECT_TRUE(furniture->IsSubCategoryAvailable(3));
  EXPECT_FALSE(furniture->IsSubCategoryAvailable(5));
}

TEST_F(CatalogueTest, MissingSubCategoryOrItemGivesNoneSilentlyAndAMissingCategorySaysSo) {
  gametest::StartGameManager(world);
  GameManager& manager = *GameManager::instance;
  // Diagnostics are switched on so that an empty log means the lookups said nothing, not that
  // their output was suppressed.
  platform::log::SetDiagnosticsEnabled(true);
  {
    // This capture has a block of its own, so it ends before the lookup that is expected to log.
    platform::log::ScopedCapture log;
    EXPECT_EQ(manager.GetItem(CategoryName::Furniture, 5, 1), nullptr);
    EXPECT_EQ(manager.GetItem(CategoryName::Furniture, 0, 9), nullptr);
    EXPECT_TRUE(log.lines().empty());
  }
  // The fixture catalogue has all four categories, so one is taken out to reach the
  // missing-category path.
  manager.itemCategories.Remove(CategoryName::Grocery);
  platform::log::ScopedCapture log;
  EXPECT_EQ(manager.GetItem(CategoryName::Grocery, 0, 1), nullptr);
  EXPECT_TRUE(log.contains("There is No Item Exist inGrocery"));
}

TEST_F(CatalogueTest, ASecondManagerGoesAtTheEndOfTheFrameAndTheFirstKeepsItsCatalogue) {
  gametest::StartGameManager(world);
  GameManager* first = GameManager::instance.get();
  const std::size_t categories = first->itemCategories.size();
  // An `ObjectRef` turns false once its object is destroyed, so it can be tested after the step,
  // when a plain pointer would dangle.
  platform::ObjectRef<platform::SceneObject> second = world.CreateObject("GameManager 2");
  second->AddComponent<GameManager>();
  EXPECT_EQ(GameManager::instance.get(), first);
  // Removal waits for the end of the frame, so one step is needed before the duplicate is gone.
  // The unchanged category count shows that it added nothing to the first manager's catalogue.
  world.Step(1.0f / 60);
  EXPECT_FALSE(second);
  EXPECT_EQ(GameManager::instance.get(), first);
  EXPECT_TRUE(first->isDataLoaded);
  EXPECT_EQ(first->itemCategories.size(), categories);
  // The manager outlives a scene load.
  world.SetSceneList({{"Empty", ""}});
  world.SetSceneBuilder("Empty", [](platform::World&) {});
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_EQ(GameManager::instance.get(), first);
}

TEST_F(CatalogueTest, PeriodicEventEveryFourMinutesOfGameTime) {
  gametest::StartGameManager(world);
  // Raises the limit on a single frame's time so that the half-second steps below count in full; a
  // lower limit would make game time advance by less per step.
  world.clock().maximumDeltaTime = 1.0f;
  // Recounts the whole event list at each call, so the result is a running total and the second
  // firing shows as 2.
  auto periodic = [&] {
    int n = 0;
    for (const auto& e : env.analytics().events()) n += e.name == "PeriodicEvent_after_4Mins" ? 1 : 0;
    return n;
  };
  // The routine started with the manager, at game time 0.
  auto stepTo = [&](double t) {
    while (world.time() < t) world.Step(0.5f);
  };
  // The checks sit on either side of 240 s and 480 s: none by 239, one by 240.5, still one at 479,
  // two by 480.5. This proves that the event repeats and does not fire early.
  stepTo(239.0);
  EXPECT_EQ(periodic(), 0);
  stepTo(240.5);
  EXPECT_EQ(periodic(), 1);
  stepTo(479.0);
  EXPECT_EQ(periodic(), 1);
  stepTo(480.5);
  EXPECT_EQ(periodic(), 2);
}

// The call is static and works with no manager in the world. The parameter name is the event name
// plus `_prm`, and its value is 1.
TEST_F(CatalogueTest, AnalyticsEventCarriesOneParameterNamedAfterIt) {
  GameManager::CallAnalyticsEvent("RvBtn_clicked");
  const auto events = env.analytics().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "RvBtn_clicked");
  EXPECT_EQ(events[0].parameter, "RvBtn_clicked_prm");
  EXPECT_EQ(events[0].value, 1);
}

// A store record with a value no store can offer is refused, naming the file and the field; the
// other records of its category are still sold.
TEST(CatalogueRecordsTest, ImpossibleValuesAreRefusedWithTheFileAndTheField) {
  gametest::GameTestEnv env;
  testsupport::TempDir root;
  // The fixture catalogue is copied to a temporary folder so that bad records can be added without
  // altering the files other tests read.
  std::filesystem::copy(gametest::CatalogueFixtureRoot(), root.path(), std::filesystem::copy_options::recursive);
  const auto furniture = root / "DataLoad" / "Furniture";
  const std::pair<const char*, const char*> cases[] = {
      {"x_free_money.json", R"({"mainCatID": "Furniture", "subCatID": 0, "itemID": 7, "itemName": "Free Money", "itemPrice": -100000})"},
      {"y_bad_id.json", R"({"mainCatID": "Furniture", "subCatID": 0, "itemID": -2, "itemName": "Bad Id", "itemPrice": 5})"},
  };
  for (const auto& [file, text] : cases) testsupport::WriteTextFile(furniture / file, text);
  // The root must be set and the capture opened before the manager starts, since the records are
  // read, and refused, during its load.
  platform::resources::SetResourceRoot(root.path());
  platform::log::ScopedCapture log;
  platform::World world;
  gametest::StartGameManager(world);
  EXPECT_TRUE(log.contains((furniture / "x_free_money.json").string() + ": itemPrice -100000 is below 0"));
  EXPECT_TRUE(log.contains((furniture / "y_bad_id.json").string() + ": itemID -2 is below 0"));
  // The refused id 7 cannot be found, while id 1 from the same folder still can: one bad record
  // does not cost the category its others.
  EXPECT_EQ(GameManager::instance->GetItem(CategoryName::Furniture, 0, 7), nullptr);
  EXPECT_NE(GameManager::instance->GetItem(CategoryName::Furniture, 0, 1), nullptr);
  // The root outlasts this test but the temporary folder does not, so it must not be left pointing
  // there.
  platform::resources::SetResourceRoot({});
}

}  // namespace
