// The restaurant's saved lists and counters.

#include <gtest/gtest.h>

#include "persistence/restaurant.h"
#include "persistence/serialization_manager.h"
#include "persistence_test_util.h"
#include "platform/log/log.h"

namespace game {
namespace {

using persistence_test::FileBytes;
using persistence_test::ScopedDataDir;

// Layout counts are all the saved lists need of a restaurant.
Restaurant Layout(std::size_t walls, std::size_t floors, std::size_t ceilings, std::size_t slots, std::size_t kitchen) {
  Restaurant restaurant;
  // Resizing fills the vectors with default elements, since the code under test sizes its saved
  // lists by these counts and not by what the elements contain.
  restaurant.walls.resize(walls);
  restaurant.floors.resize(floors);
  restaurant.ceilings.resize(ceilings);
  restaurant.placableItems.resize(slots);
  restaurant.placableKitchenEquipments.resize(kitchen);
  return restaurant;
}

// The list must already be loaded or filled in: the optional is dereferenced without a check.
std::vector<std::int32_t> Ids(const std::optional<RestaurantPlacedItems>& list) {
  return {list->itemIds.begin(), list->itemIds.end()};
}

void StartUp(Restaurant& restaurant) {  // what the restaurant start-up does with the saved state
  auto props = restaurant.LoadRestaurantProps();
  // Null both when nothing was loaded and when the record holds another kind, so either case falls
  // back to fresh counters on the next line.
  auto* loaded = props ? std::get_if<RestaurantDynamicProps>(&*props) : nullptr;
  restaurant.restaurantProps = loaded ? *loaded : RestaurantDynamicProps{};
  restaurant.LoadRestaurantData();
}

class RestaurantTest : public ::testing::Test {
 protected:
  std::filesystem::path DataFile() const { return data / "RestaurantData" / "RestaurantData.meta"; }
  std::filesystem::path PropsFile() const { return data / "RestaurantData" / "RestaurantProps.meta"; }
  ScopedDataDir data;
};

TEST_F(RestaurantTest, AFirstRunHasOneUnfinishedEntryPerSurfaceAndSlot) {
  Restaurant restaurant = Layout(12, 8, 8, 6, 4);
  StartUp(restaurant);
  // An entry of -1 means that no finish or item has been chosen for that place; 0 and above are
  // real ids.
  EXPECT_EQ(Ids(restaurant.wallIndexes), std::vector<std::int32_t>(12, -1));
  EXPECT_EQ(Ids(restaurant.floorIndexes), std::vector<std::int32_t>(8, -1));
  EXPECT_EQ(Ids(restaurant.ceilingIndexes), std::vector<std::int32_t>(8, -1));
  EXPECT_EQ(Ids(restaurant.placedItemIndexes), std::vector<std::int32_t>(6, -1));
  EXPECT_EQ(Ids(restaurant.placedKitchenEquipments), std::vector<std::int32_t>(4, -1));
  EXPECT_EQ(restaurant.restaurantProps->trashCleanCount, 0);
  // Filling in the defaults happens in memory only. A file appears with the first save.
  EXPECT_FALSE(std::filesystem::exists(DataFile()));
}

TEST_F(RestaurantTest, APauseSavesTheFinishesAndCountersForTheNextRun) {
  Restaurant restaurant = Layout(12, 8, 8, 6, 4);
  StartUp(restaurant);
  restaurant.wallIndexes->itemIds.Set(3, 2);
  restaurant.restaurantProps->trashCleanCount = 9;
  // Sets the entry with key 5 to 3, which shows that keyed counters survive the round trip as well
  // as plain ones.
  restaurant.restaurantProps->groceryItems.Set(5, 3);
  platform::log::ScopedCapture log;
  restaurant.OnApplicationPause(true);
  EXPECT_TRUE(log.contains("save data"));

  auto saved = SerializationManager::LoadRecord<RestaurantDataMap>("RestaurantData", "RestaurantData");
  ASSERT_TRUE(saved);
  std::vector<std::string> keys;
  saved->ForEach([&](const std::string& key, const RestaurantPlacedItems&) { keys.push_back(key); });
  // The comparison is ordered, so it pins both the key names that loading looks up and the
  // sequence in which the lists are written.
  EXPECT_EQ(keys, (std::vector<std::string>{"Walls", "Floors", "Ceilings", "PlacedItems", "KitchenEquipment"}));
  std::vector<std::int32_t> walls(12, -1);
  walls[3] = 2;
  EXPECT_EQ(Ids(*saved->Find("Walls")), walls);

  // A separate object with the same layout stands for the next run. Equal counts matter here,
  // because a different layout would have its lists cut or extended.
  Restaurant next = Layout(12, 8, 8, 6, 4);
  StartUp(next);
  EXPECT_EQ(Ids(next.wallIndexes), walls);
  EXPECT_EQ(next.restaurantProps->trashCleanCount, 9);
  EXPECT_EQ(*next.restaurantProps->groceryItems.Find(5), 3);
}

TEST_F(RestaurantTest, LosingFocusSavesLikeAPause) {
  Restaurant restaurant = Layout(2, 1, 1, 1, 1);
  StartUp(restaurant);
  restaurant.OnApplicationFocus(false);
  const auto data1 = FileBytes(DataFile()), props1 = FileBytes(PropsFile());
  ASSERT_FALSE(data1.empty());
  restaurant.OnApplicationFocus(true);  // regaining focus saves nothing
  // With the file gone, the pause has to write it anew, and equal bytes then show that both events
  // save the same content.
  std::filesystem::remove(DataFile());
  EXPECT_FALSE(std::filesystem::exists(DataFile()));
  restaurant.OnApplicationPause(true);
  EXPECT_EQ(FileBytes(DataFile()), data1);
  EXPECT_EQ(FileBytes(PropsFile()), props1);
}

TEST_F(RestaurantTest, APauseBeforeTheSavedStateIsLoadedWritesNothing) {
  Restaurant earlier = Layout(3, 1, 1, 1, 1);
  StartUp(earlier);
  // A value other than -1 makes the saved file differ from a fresh one, so an early save of
  // defaults would be noticed.
  earlier.wallIndexes->itemIds.Set(0, 4);
  earlier.SaveRestaurantData();
  const auto before = FileBytes(DataFile()), propsBefore = FileBytes(PropsFile());

  Restaurant restaurant = Layout(3, 1, 1, 1, 1);
  // Neither the counters nor the lists exist at this point, and the handler must cope with both
  // being empty.
  restaurant.OnApplicationPause(true);  // nothing loaded yet
  restaurant.restaurantProps = RestaurantDynamicProps{};
  // Having only the counters is not enough: saving now would replace the stored lists with
  // nothing, so both files must stay as they were.
  restaurant.OnApplicationFocus(false);  // counters there, lists not yet
  EXPECT_EQ(FileBytes(DataFile()), before);
  EXPECT_EQ(FileBytes(PropsFile()), propsBefore);
}

TEST_F(RestaurantTest, SavedListsAreFittedToAChangedLayout) {
  RestaurantDataMap map;
  RestaurantPlacedItems walls;
  walls.itemIds = {1, 2, 3, 4};
  map.Add("Walls", walls);  // four walls saved, the layout now has two
  RestaurantPlacedItems floors;
  floors.itemIds = {5};
  map.Add("Floors", floors);  // one floor saved, the layout has three
  map.Add("PlacedItems", RestaurantPlacedItems(2));
  ASSERT_TRUE(SerializationManager::Save("RestaurantData", "RestaurantData", map));  // no ceilings or kitchen

  // Two walls, three floors, two ceilings, two slots and one kitchen place, so only the
  // PlacedItems list already has the right length.
  Restaurant restaurant = Layout(2, 3, 2, 2, 1);
  platform::log::ScopedCapture log;
  StartUp(restaurant);
  // Fitting keeps entries by position: walls 1, 2, 3, 4 are cut to 1, 2, while the single floor 5
  // stays first and is followed by two entries of -1.
  EXPECT_EQ(Ids(restaurant.wallIndexes), (std::vector<std::int32_t>{1, 2}));
  EXPECT_EQ(Ids(restaurant.floorIndexes), (std::vector<std::int32_t>{5, -1, -1}));
  // A list absent from the file starts out as on a first run, sized by the layout, and the log
  // names it.
  EXPECT_EQ(Ids(restaurant.ceilingIndexes), (std::vector<std::int32_t>{-1, -1}));
  EXPECT_EQ(Ids(restaurant.placedKitchenEquipments), (std::vector<std::int32_t>{-1}));
  EXPECT_TRUE(log.contains("\"Ceilings\""));
  // Entries dropped are worth a warning; places added to a grown restaurant are not.
  const auto warned = [&](std::string_view list) {
    // Level and name must match on the same line, so a Floors message at a lower level does not
    // count as a warning.
    for (const auto& line : log.lines())
      if (line.level == platform::log::Level::Warn && line.text.find(list) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(warned("\"Walls\""));
  EXPECT_FALSE(warned("\"Floors\""));
}

}  // namespace
}  // namespace game
