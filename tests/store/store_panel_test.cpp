// The store's panels built from a small catalogue, and the restaurant's slot and stock records.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_manager.h"
#include "core/kitchen_inventory.h"
#include "fixtures/game/game_test_env.h"
#include "fixtures/game/restaurant_fixture.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "renovation/restaurant_manager.h"
#include "store/ui_controller_store.h"

namespace {

using namespace game;
using gametest::Json;

// Gives each new category button the next height of the list.
class SizedByOrder : public platform::Component {
 public:
  // Shared by all instances and refilled by BuildStore. The store creates the buttons itself, so a
  // static list is how a test reaches them with its heights.
  static inline std::vector<float> heights;
  static inline std::size_t next = 0;
  void Awake() override {
    auto* rect = object()->GetComponent<platform::RectTransform>();
    // Once the list is used up, a button keeps the height it came with. With {30, 45, 60, 75} the
    // first button to wake gets 30 and moves next to 1.
    if (rect && next < heights.size()) rect->sizeDelta.y = heights[next++];
  }
};

// The tree's own name is used throughout: to build the template, to add it to the world and in the
// reference handed to the store.
platform::TemplateRef AddTemplate(platform::World& world, const Json& tree) {
  const std::string name = tree["name"];
  platform::SceneObject* root = world.AddTemplate(name, platform::BuildTemplateJson(world, tree, name));
  return platform::TemplateRef{name, root};
}

Json Widget(const std::string& name, Json components, Json children = Json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

class StorePanelTest : public ::testing::Test {
 protected:
  StorePanelTest() {
    // The registry outlives a test while the fixture is constructed anew for each one, so the type
    // is registered only if an earlier test has not done so.
    if (!platform::ComponentRegistry::Shared().Find("SizedByOrder"))
      platform::ComponentRegistry::Shared().Register<SizedByOrder>("SizedByOrder");
  }

  // Returns the store of a new HUD once its building routine has finished. Heights are set before
  // a button can wake, and the templates and parents are assigned before the routine that needs
  // them starts.
  UIControllerStore* BuildStore(const std::vector<float>& heights) {
    SizedByOrder::heights = heights;
    SizedByOrder::next = 0;
    gametest::StartGameManager(world);
    // Anchor and pivot both sit at the middle of the top edge, so anchoredPosition.y runs from the
    // parent's top to the button's top, negative downwards. The expected positions rest on this.
    const Json rect = {{"type", "RectTransform"}, {"anchorMin", {0.5, 1}}, {"anchorMax", {0.5, 1}}, {"pivot", {0.5, 1}}};
    const Json text = Widget("Text", Json::array({{{"type", "Text"}}}));
    const Json img = Widget("Image", Json::array({{{"type", "Image"}}}));
    const Json area = Widget("Area", Json::array({{{"type", "RectTransform"}}}));
    platform::SceneObject* hud = world.CreateObject("HUD");
    auto* store = hud->AddComponent<UIControllerStore>();
    // Of these templates only the category button carries SizedByOrder, so sub-category buttons
    // and entries use up no heights.
    store->storeCategoryBtnPrefab = AddTemplate(
        world, Widget("CategoryButton", Json::array({rect, {{"type", "Button"}}, {{"type", "SizedByOrder"}}}), {text, img}));
    store->storeCategoryPanelPrefab = AddTemplate(world, Widget("CategoryPanel", Json::array(), {area, area}));
    store->storeSubCategoryBtnPrefab =
        AddTemplate(world, Widget("SubButton", Json::array({rect, {{"type", "Button"}}}), {text}));
    store->storeSubCategoryPanelPrefab =
        AddTemplate(world, Widget("SubPanel", Json::array(), {Widget("View", Json::array(), {area})}));
    store->storeItemPrefab = AddTemplate(world, Widget("Entry", Json::array({rect, {{"type", "Button"}}}), {text, text, img}));
    platform::SceneObject* content = world.CreateObject("Categories", hud);
    // The height starts at 0 for the store to fill in. The width of 300 is there to show that the
    // store leaves it alone.
    content->AddComponent<platform::RectTransform>()->sizeDelta = glm::vec2(300.0f, 0.0f);
    store->restStoreCatContent = content;
    store->restStoreSubItemsParent = world.CreateObject("Items", hud);
    store->StartRoutine(store->SetGameStorePanel());
    // The routine advances as the world steps. Thirty steps of 1/60 s cap the wait at half a
    // second of game time, so a store that never finishes fails the test instead of hanging it.
    for (int i = 0; i < 30 && !store->isStoreBuilt(); ++i) world.Step(1.0f / 60.0f);
    // EXPECT, because ASSERT can only be used in a function that returns void.
    EXPECT_TRUE(store->isStoreBuilt());
    return store;
  }

  // Members are destroyed in reverse order, so the world goes before the catalogue and the
  // environment it was used with.
  gametest::GameTestEnv env;
  gametest::ScopedCatalogueRoot catalogue;
  platform::World world;
};

class CategoryHeightsTest : public StorePanelTest, public ::testing::WithParamInterface<std::vector<float>> {};

TEST_P(CategoryHeightsTest, CategoryButtonsStackBelowEachOtherWithTheirOwnHeights) {
  const std::vector<float>& h = GetParam();
  UIControllerStore* store = BuildStore(h);
  // A gap of 20 precedes each button, which then starts below the summed heights of those above
  // it. For {30, 45, 60, 75} the tops are at -20, -70, -135 and -215.
  const float expected[] = {-20.0f, -40.0f - h[0], -60.0f - h[0] - h[1], -80.0f - h[0] - h[1] - h[2]};
  // Also keeps expected[i] within its four entries in the loop below.
  ASSERT_EQ(store->categoryPanels.size(), 4u);
  int i = 0;
  // Relies on the map yielding the categories in the order in which their buttons were stacked.
  for (const auto& [category, panel] : store->categoryPanels) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(panel.panelRefs.storeBtn);
    EXPECT_EQ(panel.panelRefs.storeBtn->name(), CategoryNameText(category));
    EXPECT_FLOAT_EQ(panel.panelRefs.storeBtn->GetComponent<platform::RectTransform>()->anchoredPosition.y, expected[i]);
    ++i;
  }
  // Four buttons and five gaps of 20, the last one below the bottom button: 310 for {30, 45, 60,
  // 75}.
  EXPECT_FLOAT_EQ(store->restStoreCatContent->GetComponent<platform::RectTransform>()->sizeDelta.y,
                  100.0f + h[0] + h[1] + h[2] + h[3]);
  EXPECT_FLOAT_EQ(store->restStoreCatContent->GetComponent<platform::RectTransform>()->sizeDelta.x, 300.0f);
}

// Each list needs four heights, one per category, as the test reads h[0] to h[3]. The last list
// mixes a zero height with a large one.
INSTANTIATE_TEST_SUITE_P(Heights, CategoryHeightsTest,
                         ::testing::Values(std::vector<float>{50, 50, 50, 50}, std::vector<float>{30, 45, 60, 75},
                                           std::vector<float>{90, 0, 10, 200}));

TEST_F(StorePanelTest, SelectingTheSelectedCategoryAgainDoesNothingAndAnUnbuiltOneIsIgnored) {
  UIControllerStore* store = BuildStore({40, 40, 40, 40});
  ASSERT_EQ(store->currentCategory, CategoryName::Furniture);
  CategoryPanel* furniture = store->categoryPanels.Find(CategoryName::Furniture);
  CategoryPanel* grocery = store->categoryPanels.Find(CategoryName::Grocery);
  ASSERT_TRUE(furniture && grocery);
  EXPECT_TRUE(furniture->panelRefs.storePanel->activeSelf());
  // The button of the current category is switched off, which is why Press returns false below.
  EXPECT_FALSE(furniture->panelRefs.storeBtn->GetComponent<platform::Button>()->interactable);

  // Drops what building the store may have reported, so the checks below see only the selections
  // made here.
  env.analytics().Clear();
  EXPECT_FALSE(furniture->panelRefs.storeBtn->GetComponent<platform::Button>()->Press());
  // Calls the handler directly, past the disabled button, to show that it ignores the current
  // category by itself.
  store->StoreCategorySelected(CategoryName::Furniture);
  EXPECT_FALSE(env.analytics().Contains("CategorySelecte_Name_Furniture"));

  store->StoreCategorySelected(CategoryName::Grocery);
  EXPECT_TRUE(env.analytics().Contains("CategorySelecte_Name_Grocery"));
  // Choosing a category also opens its sub-category 0.
  EXPECT_TRUE(env.analytics().Contains("GrocerySubCategory_0"));
  EXPECT_FALSE(furniture->panelRefs.storePanel->activeSelf());
  EXPECT_TRUE(furniture->panelRefs.storeBtn->GetComponent<platform::Button>()->interactable);
  EXPECT_TRUE(grocery->panelRefs.storePanel->activeSelf());
  EXPECT_TRUE(grocery->subPanelRefs.Find(0)->storePanel->activeSelf());

  // A sub-category without a panel is remembered but shows nothing.
  store->StoreSubCategorySelected(7);
  EXPECT_EQ(store->currentSubCatId, 7);
  // The old panel is hidden even though there is no new one to take its place.
  EXPECT_FALSE(grocery->subPanelRefs.Find(0)->storePanel->activeSelf());

  // Without its entry in the map Furniture counts as not built, so selecting it leaves Grocery
  // current.
  store->categoryPanels.Remove(CategoryName::Furniture);
  store->StoreCategorySelected(CategoryName::Furniture);
  EXPECT_EQ(store->currentCategory, CategoryName::Grocery);
}

TEST_F(StorePanelTest, AStoreWithoutItsTemplatesSaysWhatItLacksAndBuildsNothing) {
  // Capturing starts before the game manager, so a warning from its start would count as well.
  platform::log::ScopedCapture log;
  gametest::StartGameManager(world);
  auto* store = world.CreateObject("HUD")->AddComponent<UIControllerStore>();
  store->StartRoutine(store->SetGameStorePanel());
  world.Step(1.0f / 60.0f);
  EXPECT_FALSE(store->isStoreBuilt());
  EXPECT_TRUE(store->categoryPanels.empty());
  int warnings = 0;
  for (const auto& line : log.lines())
    if (line.level == platform::log::Level::Warn) {
      ++warnings;
      EXPECT_NE(line.text.find("storeCategoryBtnPrefab"), std::string::npos) << line.text;
    }
  // One warning in total: the first missing template ends the build, and the other unset ones add
  // no lines of their own.
  EXPECT_EQ(warnings, 1);
}

// --- The restaurant's records -------------------------------------------------------------

class RestaurantStoreRecordsTest : public ::testing::Test {
 protected:
  RestaurantStoreRecordsTest() {
    restaurant = world.CreateObject("Restaurant")->AddComponent<RestaurantManager>();
    // The tests reach the grocery stock through this value with ->, so it has to be set first.
    restaurant->restaurantData.restaurantProps = RestaurantDynamicProps{};
  }
  gametest::GameTestEnv env;
  platform::World world;
  RestaurantManager* restaurant = nullptr;
};

TEST_F(RestaurantStoreRecordsTest, TheGroceryStockNeverHoldsAnEmptyOrNegativeCount) {
  struct Step {
    enum { Add, Reduce } op;
    int id, amount;
    int expected;  // count of the id afterwards; 0 means no entry
  };
  // The steps build on one another, since the stock is not reset in between. Id 4 climbs to 3,
  // drops to 2, and taking 5 then removes the entry rather than leaving -3.
  const Step steps[] = {
      {Step::Reduce, 4, 1, 0},  // not in stock: nothing changes
      {Step::Add, 4, 1, 1},    {Step::Add, 4, 1, 2},    {Step::Add, 4, 1, 3},    {Step::Reduce, 4, 1, 2},
      {Step::Reduce, 4, 5, 0},  // more than there is: the entry goes
      {Step::Add, 2, 2, 2},    {Step::Reduce, 2, 2, 0},
  };
  for (const Step& s : steps) {
    if (s.op == Step::Add)
      restaurant->OnAddGrocery(s.id, s.amount);
    else
      restaurant->ReduceGroceryItemValue(s.id, s.amount);
    const auto& stock = restaurant->restaurantData.restaurantProps->groceryItems;
    EXPECT_EQ(restaurant->GetGroceryItemValue(s.id), s.expected);
    // The getter gives 0 for an id that is not in stock, so the entry itself is checked too: it
    // exists exactly when the count is above 0.
    EXPECT_EQ(stock.ContainsKey(s.id), s.expected > 0);
  }
  EXPECT_EQ(restaurant->restaurantData.restaurantProps->groceryItems.Count(), 0);
}

TEST_F(RestaurantStoreRecordsTest, EachCategoryChecksItsSlotIndexAgainstItsOwnList) {
  Restaurant& r = restaurant->restaurantData;
  // Different lengths, so that an index checked against the wrong list would show: 2 is valid only
  // among the three kitchen slots.
  r.placedItemIndexes = RestaurantPlacedItems(1);
  r.placedKitchenEquipments = RestaurantPlacedItems(3);
  ItemData fridge;
  fridge.mainCatID = CategoryName::KitchenEquipment;
  fridge.itemID = 7;
  // Keeps its default category, which the placements below treat as furniture.
  ItemData table;
  table.itemID = 5;

  // Beyond the one furniture slot, but a kitchen slot all the same.
  restaurant->OnPlaceItem(2, fridge);
  EXPECT_EQ(r.placedKitchenEquipments->itemIds[2], 7);
  // Index 3 is one past the last kitchen slot, -1 lies before the first, and 1 is one past the
  // only furniture slot. All three calls must change nothing.
  restaurant->OnPlaceItem(3, fridge);
  restaurant->OnPlaceItem(-1, fridge);
  restaurant->OnPlaceItem(1, table);
  restaurant->OnPlaceItem(0, table);
  EXPECT_EQ(r.placedItemIndexes->itemIds[0], 5);
  // -1 marks an empty slot. The table went to index 0 of the furniture list and left the same
  // index here untouched.
  EXPECT_EQ(r.placedKitchenEquipments->itemIds[0], -1);
  EXPECT_EQ(r.placedKitchenEquipments->itemIds[1], -1);

  // Slots 0 and 1 are still empty, so the flag stays false until both are filled below.
  restaurant->AllKitchenEquipmentPlaced();
  EXPECT_FALSE(r.allKitchenEquipmentsPlaced);
  restaurant->OnPlaceItem(0, fridge);
  restaurant->OnPlaceItem(1, fridge);
  restaurant->AllKitchenEquipmentPlaced();
  EXPECT_TRUE(r.allKitchenEquipmentsPlaced);
}

TEST(KitchenInventoryTest, CountsAreKeptPerItemInListOrder) {
  gametest::GameTestEnv env;
  platform::World world;
  auto* inventory = world.CreateObject("Kitchen")->AddComponent<KitchenInventory>();
  // The first inventory registers itself as soon as it is added, with no world step.
  EXPECT_EQ(KitchenInventory::kitchenInventory.get(), inventory);
  inventory->kitchenBuyableItems = {{1, 2}, {3, 0}};
  EXPECT_TRUE(inventory->IsItemAvailable(1, 2));
  EXPECT_FALSE(inventory->IsItemAvailable(1, 3));
  // An item without an entry is unavailable even when 0 of it are asked for.
  EXPECT_FALSE(inventory->IsItemAvailable(9, 0));
  // Use is not limited by the stock: 2 - 3 leaves -1.
  inventory->UseItem(1, 3);
  EXPECT_EQ(inventory->kitchenBuyableItems[0].quantity, -1);
  // Using an unlisted item adds no entry, as the size of 3 below confirms.
  inventory->UseItem(9, 1);
  // A listed item is raised in place, 0 + 4 = 4, while the unknown item 9 is appended at the end.
  inventory->AddItemToInventory(3, 4);
  inventory->AddItemToInventory(9, 1);
  ASSERT_EQ(inventory->kitchenBuyableItems.size(), 3u);
  EXPECT_EQ(inventory->kitchenBuyableItems[1].quantity, 4);
  EXPECT_EQ(inventory->kitchenBuyableItems[2].itemId, 9);

  // A second inventory in the scene removes itself.
  world.CreateObject("Second")->AddComponent<KitchenInventory>();
  // The duplicate is looked for only after a world step, and the shared pointer must still name
  // the first inventory.
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(KitchenInventory::kitchenInventory.get(), inventory);
  EXPECT_EQ(world.Find("Second"), nullptr);
}

}  // namespace
