// The authored content: the generated files are current, the gameplay scene and the catalogue
// load cleanly, and a new player's cash covers what finishing every task needs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

#include "core/game_manager.h"
#include "fixtures/game/game_test_env.h"
#include "fixtures/game/restaurant_fixture.h"
#include "persistence/saved_records.h"
#include "platform/log/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "renovation/restaurant_manager.h"

namespace {

using namespace game;

// Without python3 the check cannot run, and a check that skips itself unseen is no check: it fails
// unless DINER_ALLOW_NO_PYTHON=1 says that this machine is known to have none.
TEST(ContentTest, GeneratedFilesAreCurrent) {
  if (std::system("python3 --version > /dev/null 2>&1") != 0) {
    const char* allow = std::getenv("DINER_ALLOW_NO_PYTHON");
    if (allow && std::string(allow) == "1") GTEST_SKIP() << "python3 is not installed (DINER_ALLOW_NO_PYTHON=1)";
    FAIL() << "python3 is not installed, so the generated resources cannot be checked (scripts/deps.sh installs it; "
              "DINER_ALLOW_NO_PYTHON=1 skips the check)";
  }
  const std::string tool = std::string(DINER_TEST_FIXTURES) + "/../../tools/gen_diner.py";
  EXPECT_EQ(std::system(("python3 '" + tool + "' --check").c_str()), 0)
      << "resources are out of date: run tools/gen_diner.py";
}

int Cheapest(const ItemSubCategories& sub) {
  int best = std::numeric_limits<int>::max();
  for (const auto& item : sub.items) best = std::min(best, item.itemPrice);
  return best;
}

TEST(ContentTest, StartingCashCoversEveryTaskAndServingEarnsMoreThanItsGroceries) {
  gametest::GameTestEnv env;
  platform::log::ScopedCapture log;
  platform::World world;
  ASSERT_TRUE(platform::LoadSceneFile(world, world.resourceRoot() / "scenes" / "main_menu.json"));
  ASSERT_TRUE(gametest::StepUntil(world, [] { return GameManager::instance && GameManager::instance->isDataLoaded; }));
  ASSERT_TRUE(platform::LoadSceneFile(world, world.resourceRoot() / "scenes" / "gameplay.json"));
  GameManager& manager = *GameManager::instance;
  const Restaurant& r = world.FindObjectOfType<RestaurantManager>()->restaurantData;

  // One finish of each kind covers every surface of that kind.
  const ItemCategories& paints = *manager.itemCategories.Find(CategoryName::RestaurantPaint);
  int cost = 0;
  for (int sub : {kWallPaintSubCategory, kFloorPaintSubCategory, kCeilingPaintSubCategory}) {
    ASSERT_TRUE(paints.IsSubCategoryAvailable(sub)) << sub;
    cost += Cheapest(*paints.subCategories.Find(sub));
  }
  // Every slot but the decorations' needs one item of its category and sub-category.
  for (const auto* slots : {&r.placableItems, &r.placableKitchenEquipments})
    for (const auto& slot : *slots) {
      if (slot.holdsDecoration()) continue;
      const ItemCategories* category = manager.itemCategories.Find(static_cast<CategoryName>(slot.categoryName));
      ASSERT_TRUE(category && category->IsSubCategoryAvailable(slot.subCatId)) << slot.categoryName << "/" << slot.subCatId;
      cost += Cheapest(*category->subCategories.Find(slot.subCatId));
    }
  // The groceries of one burger (bun, patty, tomato, onion, cheese) and one portion of fries.
  std::map<int, int> grocery;
  for (const auto& item : manager.itemCategories.Find(CategoryName::Grocery)->subCategories.Find(0)->items)
    grocery[item.itemID] = item.itemPrice;
  for (int id = 1; id <= 6; ++id) ASSERT_TRUE(grocery.count(id)) << "grocery " << id;
  const int burger = grocery[1] + grocery[5] + grocery[4] + grocery[3] + grocery[6];
  const int fries = grocery[2];
  cost += burger + fries;
  EXPECT_LE(cost, PlayerDynamicData{}.playerCash);

  ASSERT_EQ(manager.menuItems.size(), 2u);
  for (std::size_t i = 0; i < manager.menuItems.size(); ++i) {
    const MenuItems& dish = manager.menuItems[i];
    EXPECT_TRUE(dish.isUnlocked);
    EXPECT_EQ(dish.itemId, static_cast<int>(i));  // orders name dishes by their index
    EXPECT_GT(dish.itemPrice, dish.itemCategory == ItemCategory::burger ? burger : fries) << dish.itemName;
  }
  for (const auto& line : log.lines()) EXPECT_NE(line.level, platform::log::Level::Error) << line.text;
}

}  // namespace
