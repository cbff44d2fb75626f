// Restaurant start-up: rebuilding the restaurant from the save, frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "customers/customer_manager.h"
#include "fixtures/game/game_test_env.h"
#include "fixtures/game/restaurant_fixture.h"
#include "guidance/instruction_task_manager.h"
#include "persistence/serialization_manager.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/scene/world.h"
#include "platform/storage/save_writer.h"
#include "platform/ui/widgets.h"
#include "player/furniture.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;
using gametest::RestaurantLayout;

RestaurantManager* Restaurant_() { return ActiveRestaurant(); }

const ItemData* FindItemForTest(CategoryName category, int subCatId, int itemId) {
  return GameManager::instance->GetItem(category, subCatId, itemId);
}

bool Built() {
  RestaurantManager* r = Restaurant_();
  return r && r->taskManager && r->taskManager->restaurantTasks.size() == 8;
}

void SaveLists(int walls, int floors, int ceilings, int tables, int kitchen,
               const std::function<void(RestaurantDataMap&)>& edit = {}) {
  RestaurantDataMap map;
  map.Add("Walls", RestaurantPlacedItems(walls));
  map.Add("Floors", RestaurantPlacedItems(floors));
  map.Add("Ceilings", RestaurantPlacedItems(ceilings));
  map.Add("PlacedItems", RestaurantPlacedItems(tables));
  map.Add("KitchenEquipment", RestaurantPlacedItems(kitchen));
  if (edit) edit(map);
  ASSERT_TRUE(SerializationManager::Save(kRestaurantDirectory, kRestaurantDataItem, map));
}

void SetAll(RestaurantDataMap& map, const char* key, int value, int count) {
  RestaurantPlacedItems* list = map.Find(key);
  for (int i = 0; i < count; ++i) list->itemIds.Set(static_cast<std::size_t>(i), value);
}

void SaveProps(int trash, int stains) {
  RestaurantDynamicProps props;
  props.trashCleanCount = trash;
  props.stainsCleanCount = stains;
  ASSERT_TRUE(SerializationManager::Save(kRestaurantDirectory, kRestaurantPropsItem, props));
  ASSERT_TRUE(SerializationManager::FlushSaves());
}

int PaintedWalls(const RestaurantManager& r) {
  int n = 0;
  for (const auto& wall : r.restaurantData.walls) n += wall->isPaintApplied ? 1 : 0;
  return n;
}

class RestaurantInitTest : public ::testing::Test {
 protected:
  gametest::GameTestEnv env;
  gametest::ScopedCatalogueRoot catalogue;
  platform::World world;
};

TEST_F(RestaurantInitTest, FirstRunLeavesEverythingUnfinishedAndShowsZeroOfEachTotal) {
  gametest::StartGameManager(world);
  gametest::BuildRestaurant(world, {.walls = 12, .floors = 8, .ceilings = 8, .tableSlots = 6, .kitchenSlots = 4,
                                    .trash = 7, .stains = 3});
  ASSERT_TRUE(gametest::StepUntil(world, Built));
  const RestaurantManager& r = *Restaurant_();

  EXPECT_EQ(PaintedWalls(r), 0);
  for (const auto& slot : r.restaurantData.placableItems) {
    EXPECT_FALSE(slot.indicatorPos->activeSelf());
    EXPECT_EQ(slot.itemId, -1);
    EXPECT_FALSE(slot.placeObjectRef);
  }
  // Each empty slot's indicator knows its index.
  EXPECT_EQ(r.restaurantData.placableKitchenEquipments[3].indicatorPos->GetComponent<PlacableItem>()->objectId, 3);
  EXPECT_EQ(r.restaurantData.walls[11]->objectId, 11);

  const auto& tasks = r.taskManager->restaurantTasks;
  const int expectedTotals[] = {7, 3, 12, 8, 8, 4, 6, -1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(tasks[static_cast<std::size_t>(i)].totalTaskObjects, expectedTotals[i]) << i;
  for (int i = 0; i < 7; ++i) EXPECT_EQ(tasks[static_cast<std::size_t>(i)].taskObjectCount, 0) << i;
  EXPECT_EQ(r.trashTaskIndex, 0);
  EXPECT_EQ(r.dayStartIndex, 7);
  EXPECT_FALSE(r.restaurantData.allKitchenEquipmentsPlaced);
  EXPECT_EQ(UIController::instance->instructionPanelText->text, "Open bag, select trash bin, and remove trash. \t 0/7");
  // Thresholds: one twentieth, rounded up; stains at least one.
  EXPECT_EQ(r.wallPercentage, 1.0f);
  EXPECT_EQ(r.trashPercentage, 1.0f);
  EXPECT_EQ(r.stainsPercentage, 1.0f);
}

TEST_F(RestaurantInitTest, TwentyFiveSavedWallsAreRestoredElevenPerFrame) {
  SaveLists(25, 0, 0, 0, 0, [](RestaurantDataMap& map) { SetAll(map, "Walls", 0, 25); });
  gametest::StartGameManager(world);
  gametest::BuildRestaurant(world, {.walls = 25});
  const RestaurantManager* r = nullptr;
  ASSERT_TRUE(gametest::StepUntil(world, [&] {
    r = Restaurant_();
    return r && !r->restaurantData.walls.empty() && r->restaurantData.walls[0]->isPaintApplied;
  }));
  EXPECT_EQ(PaintedWalls(*r), 11);
  EXPECT_FALSE(Built());
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(PaintedWalls(*r), 22);
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(PaintedWalls(*r), 25);
  EXPECT_TRUE(Built());
  EXPECT_EQ(r->wallPaintAppliedCounter, 25);
  // The finish's material went onto the wall's renderer.
  const auto* renderer = r->restaurantData.walls[24]->object()->GetComponent<platform::MeshRenderer>();
  ASSERT_NE(renderer->material(), nullptr);
  EXPECT_EQ(renderer->material()->name, "fixture_red");
  EXPECT_EQ(r->taskManager->restaurantTasks[2].GetTaskInstruction(), "Open bag, select brush to renovate walls. \t 25/25");
}

// An id the store does not sell (another version's item, a hand edit) counts as an empty place,
// so the task it belongs to can still be done; the file keeps the id until the place is used.
TEST_F(RestaurantInitTest, SavedItemsGoBackIntoTheirSlotsAndUnknownIdsCountAsEmpty) {
  SaveLists(2, 1, 1, 3, 2, [](RestaurantDataMap& map) {
    map.Find("Walls")->itemIds.Set(1, 7);         // not in the catalogue
    map.Find("PlacedItems")->itemIds.Set(0, 1);   // the first "id 1" table wins
    map.Find("PlacedItems")->itemIds.Set(2, 42);  // not in the catalogue
    map.Find("KitchenEquipment")->itemIds.Set(0, 0);
    map.Find("KitchenEquipment")->itemIds.Set(1, 0);
  });
  gametest::StartGameManager(world);
  gametest::BuildRestaurant(world, {.walls = 2, .floors = 1, .ceilings = 1, .tableSlots = 3, .kitchenSlots = 2});
  ASSERT_TRUE(gametest::StepUntil(world, Built));
  const RestaurantManager& r = *Restaurant_();

  EXPECT_EQ(r.wallPaintAppliedCounter, 0);
  EXPECT_FALSE(r.restaurantData.walls[1]->isPaintApplied);
  EXPECT_EQ(r.itemsPlcedCounter, 1);
  EXPECT_EQ(r.kitchenEquipmentCounter, 2);
  EXPECT_TRUE(r.restaurantData.allKitchenEquipmentsPlaced);

  const auto& table = r.restaurantData.placableItems[0];
  ASSERT_TRUE(table.placeObjectRef);
  EXPECT_EQ(table.placeObjectRef->name(), "FixtureTable");
  EXPECT_EQ(table.placeObjectRef->parent(), table.indicatorPos->parent());
  EXPECT_EQ(table.placeObjectRef->localPosition(), table.indicatorPos->localPosition());
  EXPECT_FALSE(table.indicatorPos->activeSelf());
  auto* furniture = table.placeObjectRef->GetComponent<Furniture>();
  EXPECT_EQ(furniture->objectId, 0);
  EXPECT_FALSE(furniture->isPickableItem);
  // An id the catalogue lacks: an empty slot that takes a table.
  EXPECT_FALSE(r.restaurantData.placableItems[2].placeObjectRef);
  EXPECT_TRUE(r.IsPlaceAvailable(*FindItemForTest(CategoryName::Furniture, 0, 1)));
  // Tables are offered to customers; equipment is not.
  ASSERT_EQ(CustomerManager::instance->availableTables.size(), 1u);
  EXPECT_EQ(CustomerManager::instance->availableTables[0].get(), table.placeObjectRef.get());
  EXPECT_TRUE(r.restaurantData.placableKitchenEquipments[1].placeObjectRef->GetComponent<Furniture>()->isPickableItem);
  EXPECT_EQ(r.restaurantData.placableKitchenEquipments[1].placeObjectRef->GetComponent<Furniture>()->objectId, 1);

  // Saved again, the file still holds what it held for the places not used since.
  Restaurant_()->restaurantData.SaveRestaurantData();
  auto lists = SerializationManager::LoadRecord<RestaurantDataMap>(kRestaurantDirectory, kRestaurantDataItem);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->Find("Walls")->itemIds[1], 7);
  EXPECT_EQ(lists->Find("PlacedItems")->itemIds[2], 42);
  // Used, the place forgets it.
  Restaurant_()->OnPlaceItem(2, *FindItemForTest(CategoryName::Furniture, 0, 1));
  Restaurant_()->restaurantData.SaveRestaurantData();
  lists = SerializationManager::LoadRecord<RestaurantDataMap>(kRestaurantDirectory, kRestaurantDataItem);
  EXPECT_EQ(lists->Find("PlacedItems")->itemIds[2], 1);
}

TEST_F(RestaurantInitTest, SavedCleaningHidesThatManyTrashPiecesAndCountsThem) {
  SaveProps(4, 0);
  gametest::BuildRestaurant(world, {.trash = 10, .stains = 2});
  ASSERT_TRUE(gametest::StepUntil(world, Built));
  const RestaurantManager& r = *Restaurant_();
  platform::SceneObject* container = r.restaurantData.trashObjectsPrefab.get();
  ASSERT_NE(container, nullptr);
  EXPECT_FALSE(container->isTemplate());
  int shown = 0;
  for (int i = 0; i < container->childCount(); ++i) shown += container->GetChild(i)->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 6);
  EXPECT_EQ(r.taskManager->restaurantTasks[0].GetTaskInstruction(), "Open bag, select trash bin, and remove trash. \t 4/10");
}

TEST_F(RestaurantInitTest, OpenRestaurantNeedsTasksZeroToSixDoneThenCompletesTheSignBoardTask) {
  gametest::BuildRestaurant(world, {.walls = 1, .trash = 1});
  ASSERT_TRUE(gametest::StepUntil(world, Built));
  RestaurantManager& r = *Restaurant_();
  TaskManager& tasks = *r.taskManager;
  EXPECT_FALSE(r.OpenRestaurant());
  EXPECT_EQ(tasks.restaurantTasks[7].taskObjectCount, 1);

  r.OnRemoveTrash();
  // Stains, floors and ceilings have totals of 0 here and count as done once reached.
  EXPECT_EQ(tasks.currentTaskIndex, r.wallTaskIndex);
  EXPECT_FALSE(r.OpenRestaurant());
  EXPECT_FALSE(tasks.restaurantTasks[7].isCompleted);

  tasks.OnUpdateTask(r.wallTaskIndex);
  ASSERT_EQ(tasks.currentTaskIndex, 7);
  EXPECT_TRUE(r.OpenRestaurant());
  EXPECT_TRUE(tasks.restaurantTasks[7].isCompleted);
  EXPECT_EQ(tasks.currentTaskIndex, -1);
  EXPECT_EQ(UIController::instance->instructionPanelText->text, InstructionTaskManager::kNoInstructionText);
}

TEST_F(RestaurantInitTest, NearestTriggerIsShownAndTiesGoToTheEarlierOne) {
  gametest::BuildRestaurant(world, {.triggersPerKind = 3});
  ASSERT_TRUE(gametest::StepUntil(world, Built));
  RestaurantManager& r = *Restaurant_();
  auto& triggers = r.restaurantData.wallRvTrigger;
  triggers[0]->SetPosition({5, 0, 0});
  triggers[1]->SetPosition({0, 3, 0});
  triggers[2]->SetPosition({0, 0, -3});
  GameController::instance->player->SetPosition({0, 0, 0});
  r.EnableNearestGameObject(triggers);
  EXPECT_FALSE(triggers[0]->activeSelf());
  EXPECT_TRUE(triggers[1]->activeSelf());
  EXPECT_FALSE(triggers[2]->activeSelf());

  r.EnableNearestGameObject({});  // nothing to do
  r.DisableActiveRvTriggers();
  for (auto* kind : {&r.restaurantData.wallRvTrigger, &r.restaurantData.floorRvTriggers,
                     &r.restaurantData.ceillingRvTrigger, &r.restaurantData.trashRvTriggers,
                     &r.restaurantData.wallStainsRvTrigger})
    for (const auto& t : *kind) EXPECT_FALSE(t->activeSelf());
}

TEST_F(RestaurantInitTest, PauseBeforeTheSaveIsLoadedLeavesTheFilesAloneAndSavesAfter) {
  SaveProps(3, 1);
  const auto props = env.dataDir() / "RestaurantData" / "RestaurantProps.meta";
  const auto before = std::filesystem::last_write_time(props);
  gametest::BuildRestaurant(world, {.walls = 2, .trash = 5, .stains = 2});
  world.Step(1.0f / 60.0f);
  world.SetPaused(true);
  world.SetPaused(false);
  EXPECT_FALSE(std::filesystem::exists(env.dataDir() / "RestaurantData" / "RestaurantData.meta"));
  EXPECT_EQ(std::filesystem::last_write_time(props), before);

  ASSERT_TRUE(gametest::StepUntil(world, Built));
  Restaurant_()->OnRemoveTrash();
  Restaurant_()->UpdateWallTexture(1, 0);
  world.SetFocus(false);
  auto saved = SerializationManager::LoadRecord<RestaurantDynamicProps>(kRestaurantDirectory, kRestaurantPropsItem);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->trashCleanCount, 4);
  EXPECT_EQ(saved->stainsCleanCount, 1);
  auto lists = SerializationManager::LoadRecord<RestaurantDataMap>(kRestaurantDirectory, kRestaurantDataItem);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->Find("Walls")->itemIds[1], 0);
}

// What the disk holds right now, read around the save writer (a read through the game's own
// loading would first wait for the bytes on their way).
std::optional<RestaurantDynamicProps> PropsOnDisk(const std::filesystem::path& dataDir) {
  std::ifstream in(dataDir / "RestaurantData" / "RestaurantProps.meta", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto result = SerializationManager::GetBinaryFormatter().Deserialize(bytes);
  if (!result.object || !std::holds_alternative<RestaurantDynamicProps>(*result.object)) return std::nullopt;
  return std::get<RestaurantDynamicProps>(*result.object);
}

// The restaurant is saved as it changes, without a pause: a burst of changes in one frame, or
// in the frames of a quarter of a second, is one write of each file.
TEST_F(RestaurantInitTest, ChangesAreSavedAMomentLaterAndABurstIsOneWrite) {
  gametest::BuildRestaurant(world, {.walls = 3, .trash = 5, .stains = 2});
  ASSERT_TRUE(gametest::StepUntil(world, Built));
  world.Step(1.0f);  // well past the start-up save
  auto& writer = platform::storage::SaveWriter::Shared();
  ASSERT_TRUE(writer.Flush());
  RestaurantManager& r = *Restaurant_();

  const auto before = writer.stats();
  r.OnRemoveTrash();
  r.OnRemoveTrash();
  r.UpdateWallTexture(0, 1);
  r.UpdateWallTexture(2, 1);
  r.OnAddGrocery(3, 2);
  world.Step(1.0f / 60.0f);
  ASSERT_TRUE(writer.Flush());
  EXPECT_EQ(writer.stats().written - before.written, 2u) << "one write of the record and one of the props";
  auto props = PropsOnDisk(env.dataDir());
  ASSERT_TRUE(props);
  EXPECT_EQ(props->trashCleanCount, 2);
  EXPECT_EQ(*props->groceryItems.Find(3), 2);

  // A stain washed every frame for a fifth of a second: saved together a quarter-second after
  // the last save, not once per frame.
  const auto burst = writer.stats();
  for (int frame = 0; frame < 12; ++frame) {
    if (frame < 2) r.OnRemoveStain();
    world.Step(1.0f / 60.0f);
  }
  ASSERT_TRUE(writer.Flush());
  EXPECT_EQ(writer.stats().written - burst.written, 0u) << "saved again before a quarter-second had passed";
  world.Step(0.1f);
  ASSERT_TRUE(writer.Flush());
  EXPECT_EQ(writer.stats().written - burst.written, 2u);
  EXPECT_EQ(PropsOnDisk(env.dataDir())->stainsCleanCount, 2);
  auto lists = SerializationManager::LoadRecord<RestaurantDataMap>(kRestaurantDirectory, kRestaurantDataItem);
  ASSERT_TRUE(lists);
  EXPECT_EQ(lists->Find("Walls")->itemIds[2], 1);

  // Nothing changed: nothing written.
  const auto quiet = writer.stats();
  world.Step(1.0f);
  world.Step(1.0f);
  ASSERT_TRUE(writer.Flush());
  EXPECT_EQ(writer.stats().written, quiet.written);
}

// A pause (also raised by quitting to the menu and by closing) does not return before the
// change of this very frame is on disk.
TEST_F(RestaurantInitTest, APauseReturnsOnlyWhenTheChangeIsOnDisk) {
  gametest::BuildRestaurant(world, {.trash = 5});
  ASSERT_TRUE(gametest::StepUntil(world, Built));
  world.Step(1.0f);
  Restaurant_()->OnRemoveTrash();
  world.SetPaused(true);
  auto props = PropsOnDisk(env.dataDir());
  ASSERT_TRUE(props);
  EXPECT_EQ(props->trashCleanCount, 1);
  EXPECT_FALSE(platform::storage::SaveWriter::Shared().HasPending());
}

// Saved cleaning counters out of their range are fitted to the trash and stains there are, and
// an empty grocery entry goes.
TEST_F(RestaurantInitTest, SavedCountersOutOfRangeAreFitted) {
  struct Case {
    int trash, stains, shownTrash, trashCount, stainsCount;
  };
  for (const Case c : {Case{-5, -1, 6, 0, 0}, Case{99999, 2147483647, 0, 6, 3}}) {
    SCOPED_TRACE(c.trash);
    gametest::GameTestEnv caseEnv;
    platform::World caseWorld;
    RestaurantDynamicProps props;
    props.trashCleanCount = c.trash;
    props.stainsCleanCount = c.stains;
    props.groceryItems.Add(2, -4);
    props.groceryItems.Add(3, 5);
    ASSERT_TRUE(SerializationManager::Save(kRestaurantDirectory, kRestaurantPropsItem, props));
    gametest::BuildRestaurant(caseWorld, {.trash = 6, .stains = 3});
    platform::log::ScopedCapture log;
    ASSERT_TRUE(gametest::StepUntil(caseWorld, Built));
    const Restaurant& r = Restaurant_()->restaurantData;
    EXPECT_EQ(r.restaurantProps->trashCleanCount, c.trashCount);
    EXPECT_EQ(r.restaurantProps->stainsCleanCount, c.stainsCount);
    EXPECT_FALSE(r.restaurantProps->groceryItems.ContainsKey(2));
    EXPECT_EQ(*r.restaurantProps->groceryItems.Find(3), 5);
    EXPECT_TRUE(log.contains("is out of its range"));
    int shown = 0;
    for (int i = 0; i < r.trashObjectsPrefab->childCount(); ++i) shown += r.trashObjectsPrefab->GetChild(i)->activeSelf();
    EXPECT_EQ(shown, c.shownTrash);
  }
}

// The threshold of every kind is n x 0.05 rounded up in single precision, which must equal the
// exact ceiling of n / 20 for every layout size the game can have.
TEST(RestaurantThresholdTest, FivePercentIsTheCeilingOfOneTwentieth) {
  for (int n = 0; n <= 5000; ++n) ASSERT_EQ(RestaurantManager::FivePercentOf(n), (n + 19) / 20) << n;
}

}  // namespace
