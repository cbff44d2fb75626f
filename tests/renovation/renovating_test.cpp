// Renovating by hand: finishing surfaces with the paint tools, putting trash into the bin and
// washing stains with the water spray.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "fixtures/game/game_test_env.h"
#include "fixtures/game/restaurant_fixture.h"
#include "fixtures/game/sounds_heard.h"
#include "persistence/serialization_manager.h"
#include "platform/harness/harness.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/looks/material.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/paint/paintable.h"
#include "platform/physics/collider.h"
#include "platform/physics/particle_system.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/widgets.h"
#include "player/player_controller.h"
#include "player/player_inventory.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "renovation/trash_object.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;
using gametest::RestaurantLayout;

constexpr float kFrame = 1.0f / 60.0f;

RestaurantManager* Restaurant_() { return ActiveRestaurant(); }

// Polled by the stepping helpers while the restaurant starts up, so it has to cope with a manager
// or task list that is not there yet. The tests index tasks without a range check and rely on all
// eight being in place.
bool Built() {
  RestaurantManager* r = Restaurant_();
  return r && r->taskManager && r->taskManager->restaurantTasks.size() == 8;
}

// Reads the optional without checking it, so the list must already exist. An entry holds the item
// id of the finish on the surface with that index, or -1 while the surface has none.
int SavedAt(const std::optional<RestaurantPlacedItems>& list, std::size_t i) { return list->itemIds[i]; }

class RenovatingTest : public ::testing::Test {
 protected:
  // Run this first in a test: the other helpers reach the manager through the active restaurant,
  // and `hands` stays null until here. The player is created after the tasks are built, and it
  // must be the instance the game code looks up, or setting `hands->playerState` would change
  // nothing.
  void Build(const RestaurantLayout& layout) {
    gametest::BuildRestaurant(world, layout);
    ASSERT_TRUE(gametest::StepUntil(world, Built));
    hands = world.CreateObject("Player Hands")->AddComponent<PlayerController>();
    ASSERT_EQ(PlayerController::instance.get(), hands);
  }

  // A finish of the store: a template whose renderer carries a material of its own.
  ItemData Finish(int subCatId, int itemId, const std::string& material) {
    // The tree is built outside the scene and then handed to the world as a template, so the
    // finish itself never appears as an object in the restaurant. The item keeps the template that
    // AddTemplate returns. The material's name is what a test later reads off a painted surface to
    // tell which finish it got.
    auto tree = world.CreateDetached("Finish " + material);
    auto m = std::make_shared<platform::Material>();
    m->name = material;
    tree->AddComponent<platform::MeshRenderer>()->materials = {platform::MaterialRef(m)};
    ItemData item;
    item.mainCatID = CategoryName::RestaurantPaint;
    item.subCatID = subCatId;
    item.itemID = itemId;
    item.itemName = material;
    item.itemPrefab.name = "Finish " + material;
    item.itemPrefab.object = world.AddTemplate(item.itemPrefab.name, std::move(tree));
    return item;
  }

  // The tool bag with a live record for one tool, to see its wear.
  ItemDynamicProps& ToolInBag(PlayerState tool, int health) {
    // The tool's enum value serves both as the active tool id and as the key of its record. The
    // result is a reference into the bag's own map, so a test sees the wear as it happens: with a
    // decrease of 1, a health of 10 reads 9 after one use.
    auto* bag = world.CreateObject("Tool Bag")->AddComponent<PlayerInventory>();
    bag->activeToolId = static_cast<int>(tool);
    ItemDynamicProps& live = bag->spawnedItems[bag->activeToolId];
    live.itemHealth = live.itemCurrentHealth = health;
    live.decreaseAmount = 1;
    return live;
  }

  const Task& TaskAt(int index) const { return Restaurant_()->taskManager->restaurantTasks[static_cast<std::size_t>(index)]; }

  // Members are built in this order and destroyed in reverse, so the environment is there before
  // the world and outlives it.
  gametest::GameTestEnv env;
  platform::World world;
  PlayerController* hands = nullptr;
};

// ------------------------------------------------------------------------------------ surfaces

TEST_F(RenovatingTest, EachPaintToolFinishesItsOwnSurfaceOnceCountsItAndRecordsTheFinish) {
  // Three surfaces of a kind, of which the middle one is painted: its neighbours on both sides
  // show whether the id was filed under the right index.
  Build({.walls = 3, .floors = 3, .ceilings = 3, .trash = 1});
  RestaurantManager& r = *Restaurant_();
  // `counter` and `saved` are references into the manager, so the checks read the values as they
  // stand after each painting. Plain copies would keep the state from before the first one.
  struct Kind {
    const char* name;
    PlayerState tool;
    int subCatId;
    RestaurantPaint* surface;
    const std::int32_t& counter;
    int taskIndex;
    const std::optional<RestaurantPlacedItems>& saved;
  };
  for (const Kind& k : {Kind{"walls", PlayerState::WallBrush, 0, r.restaurantData.walls[1].get(), r.wallPaintAppliedCounter,
                             r.wallTaskIndex, r.restaurantData.wallIndexes},
                        Kind{"floors", PlayerState::FloorHammer, 1, r.restaurantData.floors[1].get(),
                             r.floorPaintAppliedCounter, r.floorTaskIndex, r.restaurantData.floorIndexes},
                        Kind{"ceilings", PlayerState::CeilingBrushRod, 2, r.restaurantData.ceilings[1].get(),
                             r.ceilPaintAppliedCounter, r.ceilingTaskIndex, r.restaurantData.ceilingIndexes}}) {
    SCOPED_TRACE(k.name);
    hands->playerState = k.tool;
    hands->currentItemData = Finish(k.subCatId, 3, std::string("blue ") + k.name);
    k.surface->OnIntract();
    EXPECT_TRUE(k.surface->isPaintApplied);
    EXPECT_EQ(k.counter, 1);
    EXPECT_EQ(TaskAt(k.taskIndex).taskObjectCount, 1);
    // Painting surface 1 with item 3 must turn the saved list from -1, -1, -1 into -1, 3, -1.
    EXPECT_EQ(SavedAt(k.saved, 0), -1);
    EXPECT_EQ(SavedAt(k.saved, 1), 3);
    EXPECT_EQ(SavedAt(k.saved, 2), -1);

    // A second finish replaces the first and counts nothing.
    hands->currentItemData = Finish(k.subCatId, 5, std::string("green ") + k.name);
    k.surface->OnIntract();
    EXPECT_EQ(k.counter, 1);
    EXPECT_EQ(TaskAt(k.taskIndex).taskObjectCount, 1);
    EXPECT_EQ(SavedAt(k.saved, 1), 5);
    // The saved id alone would not show that the surface changed its looks, so the material it now
    // carries is checked by name as well.
    const auto* renderer = k.surface->object()->GetComponent<platform::MeshRenderer>();
    ASSERT_NE(renderer->material(), nullptr);
    EXPECT_EQ(renderer->material()->name, std::string("green ") + k.name);
  }
}

// The wrong tool does nothing; so does the right tool without a finish for this kind of surface
// (none chosen yet, or a floor finish still selected when the wall brush was taken from the bag),
// which would otherwise file a floor's id in the walls' saved list.
TEST_F(RenovatingTest, AWallRefusesTheWrongToolAndAFinishMeantForAnotherSurface) {
  Build({.walls = 2, .floors = 2, .trash = 1});
  RestaurantManager& r = *Restaurant_();
  WallsPaint* wall = r.restaurantData.walls[0].get();
  struct Case {
    const char* what;
    PlayerState tool;
    // Left empty for a player who has not chosen a finish yet.
    std::optional<ItemData> item;
  };
  // Sub-category 0 is the wall finish and 1 the floor finish, as in the test above. The first two
  // cases pair a fitting finish with the wrong tool; the last two pair the right tool with no
  // finish or a wrong one. Each case therefore fails on one condition alone.
  const Case cases[] = {
      {"floor hammer with a wall finish", PlayerState::FloorHammer, Finish(0, 3, "wall blue")},
      {"empty hands with a wall finish", PlayerState::EmptyHand, Finish(0, 3, "wall blue 2")},
      {"wall brush with nothing chosen", PlayerState::WallBrush, std::nullopt},
      {"wall brush with a floor finish", PlayerState::WallBrush, Finish(1, 4, "floor oak")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    hands->playerState = c.tool;
    hands->currentItemData = c.item;
    // The same wall serves all the cases, so the checks below must find it untouched each time: a
    // case that painted it would also spoil the ones after it.
    wall->OnIntract();
    EXPECT_FALSE(wall->isPaintApplied);
    EXPECT_EQ(r.wallPaintAppliedCounter, 0);
    EXPECT_EQ(TaskAt(r.wallTaskIndex).taskObjectCount, 0);
    EXPECT_EQ(SavedAt(r.restaurantData.wallIndexes, 0), -1);
  }
}

TEST_F(RenovatingTest, HoveringAWallShowsItsNameAndTheActionButtonOnlyWithTheWallBrush) {
  Build({.walls = 1, .trash = 1});
  UIController* ui = UIController::instance.get();
  // The hover code shows its result through these two widgets of the UI controller, so the test
  // supplies them before the first hover.
  ui->actionHandBtn = world.CreateObject("Action", ui->object());
  ui->hoverItemNameText = world.CreateObject("Hover", ui->object())->AddComponent<platform::Text>();
  WallsPaint* wall = Restaurant_()->restaurantData.walls[0].get();
  wall->gameObjectName = "Wall";

  // The name appears even with the wrong tool in hand, while the action button stays hidden until
  // the tool fits the surface.
  hands->playerState = PlayerState::FloorHammer;
  wall->OnHoverItem(wall->gameObjectName);
  EXPECT_TRUE(ui->hoverItemNameText->object()->activeSelf());
  EXPECT_EQ(ui->hoverItemNameText->text, "Wall");
  EXPECT_FALSE(ui->actionHandBtn->activeSelf());

  hands->playerState = PlayerState::WallBrush;
  wall->OnHoverItem(wall->gameObjectName);
  EXPECT_TRUE(ui->actionHandBtn->activeSelf());
}

// ------------------------------------------------------------------------------------ trash

void SaveCleaned(int trash, int stains) {
  // Call this before Build: the manager takes the removed counts from the save while it starts,
  // and a save written later would not hide anything.
  RestaurantDynamicProps props;
  props.trashCleanCount = trash;
  props.stainsCleanCount = stains;
  ASSERT_TRUE(SerializationManager::Save(kRestaurantDirectory, kRestaurantPropsItem, props));
}

// Returns a list of its own rather than leaving callers to walk the container. Binned trash moves
// to another parent, which would shift the child indexes in the middle of such a walk.
std::vector<TrashObject*> ShownTrash(platform::SceneObject* container) {
  std::vector<TrashObject*> shown;
  for (int i = 0; i < container->childCount(); ++i)
    if (container->GetChild(i)->activeSelf()) shown.push_back(container->GetChild(i)->GetComponent<TrashObject>());
  return shown;
}

TEST_F(RenovatingTest, SavedRemovalsHideThatManyTrashAndTheBinClearsTheRestToCompleteTheTask) {
  SaveCleaned(3, 0);
  Build({.trash = 10, .stains = 1});
  RestaurantManager& r = *Restaurant_();
  platform::SceneObject* container = r.restaurantData.trashObjectsPrefab.get();
  std::vector<TrashObject*> lying = ShownTrash(container);
  // Ten pieces less the three removed in the save leave seven on the floor. The instruction counts
  // the saved ones as done, hence 3/10 at the start.
  ASSERT_EQ(lying.size(), 7u);
  EXPECT_EQ(TaskAt(r.trashTaskIndex).GetTaskInstruction(), "Open bag, select trash bin, and remove trash. \t 3/10");
  EXPECT_EQ(UIController::instance->instructionPanelText->text, "Open bag, select trash bin, and remove trash. \t 3/10");

  platform::SceneObject* bin = world.CreateObject("Bin Inside");
  bin->SetPosition({1.0f, 2.0f, 3.0f});
  GameController::instance->trashPickingPosition = bin;
  hands->playerState = PlayerState::Dustbin;
  // A health of 5 has to serve seven pieces at 1 a use. It is used up with the fifth, the last two
  // must still go into the bin, and the value read afterwards is 0.
  ItemDynamicProps& bag = ToolInBag(PlayerState::Dustbin, 5);

  for (std::size_t i = 0; i < lying.size(); ++i) {
    TrashObject* trash = lying[i];
    trash->OnIntract();
    EXPECT_EQ(trash->object()->parent(), bin);
    EXPECT_EQ(trash->object()->position(), bin->position());
    // Binned trash must no longer block or be hit by anything, so its colliders go off at once,
    // although the object itself stays visible for a moment.
    for (const platform::Collider* c : trash->object()->GetComponents<platform::Collider>()) EXPECT_FALSE(c->enabled());
    // The count carries on from the saved 3: the first piece makes it 4 and the seventh makes it
    // 10. The task may complete at that last piece and no sooner.
    EXPECT_EQ(r.restaurantData.restaurantProps->trashCleanCount, 4 + static_cast<int>(i));
    EXPECT_EQ(TaskAt(r.trashTaskIndex).isCompleted, i + 1 == lying.size());
  }
  // The three pieces hidden by the save were never binned, so they are still children of the
  // container.
  EXPECT_EQ(container->childCount(), 3);
  // Wear counts on, past zero: a worn bag keeps working.
  EXPECT_EQ(bag.itemCurrentHealth, 0);
  // The trash rests in the bin a moment, then goes.
  world.Step(kFrame);
  // One frame after the last piece went in it still shows; 30 more frames, half a second, must be
  // enough for all seven to be hidden.
  EXPECT_TRUE(lying.back()->object()->activeSelf());
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  for (TrashObject* trash : lying) EXPECT_FALSE(trash->object()->activeSelf());
  // With the trash done, the one stain that is left makes washing the current task.
  EXPECT_EQ(r.taskManager->currentTaskIndex, r.stainTaskIndex);
}

TEST_F(RenovatingTest, TrashCountsOnlyWhenItGoesIntoTheBin) {
  Build({.trash = 2, .stains = 1});
  RestaurantManager& r = *Restaurant_();
  platform::SceneObject* container = r.restaurantData.trashObjectsPrefab.get();
  TrashObject* trash = container->GetChild(0)->GetComponent<TrashObject>();
  GameController& controller = *GameController::instance;
  controller.trashPickingPosition = world.CreateObject("Bin Inside");

  // Each row spoils one condition: the tool in the first two, the trash's own pickable flag in the
  // third, and the controller's readiness to pick up in the last.
  struct Case {
    const char* what;
    PlayerState tool;
    bool pickable;
    bool handsBusy;
  };
  for (const Case& c : {Case{"water spray", PlayerState::waterShower, true, false},
                        Case{"wall brush", PlayerState::WallBrush, true, false},
                        Case{"bin, but it cannot be picked", PlayerState::Dustbin, false, false},
                        Case{"empty hands, still busy with an item", PlayerState::EmptyHand, true, true}}) {
    SCOPED_TRACE(c.what);
    hands->playerState = c.tool;
    trash->isPickableItem = c.pickable;
    controller.CanPickItem(!c.handsBusy);
    trash->OnIntract();
    // A refusal leaves no trace: the trash keeps its parent, the hands stay empty and the saved
    // count does not move.
    EXPECT_EQ(trash->object()->parent(), container);
    EXPECT_EQ(controller.GetCurrentPickedItem(), nullptr);
    EXPECT_EQ(r.restaurantData.restaurantProps->trashCleanCount, 0);
  }

  // Empty hands pick it up like any item; thrown away it stays in the scene, uncounted.
  trash->isPickableItem = true;
  // The last case left the controller refusing items, so this has to be switched back before the
  // pick-up can work.
  controller.CanPickItem(true);
  hands->playerState = PlayerState::EmptyHand;
  trash->OnIntract();
  EXPECT_EQ(controller.GetCurrentPickedItem(), trash->object());
  trash->ThrowPickedObject();
  // Half a second is the time within which binned trash is hidden in the test above. Thrown trash
  // must still be there after it.
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  EXPECT_TRUE(trash->object()->activeSelf());
  EXPECT_EQ(r.restaurantData.restaurantProps->trashCleanCount, 0);
  EXPECT_EQ(TaskAt(r.trashTaskIndex).taskObjectCount, 0);
}

// ------------------------------------------------------------------------------------ stains

// A stain with the painting set-up of the diner's stains: mask, paintable mesh and counter, all
// off until the washing starts.
platform::Json WashableStain(bool inverse) {
  // The mask has 10 by 10 texels, so one texel is one hundredth of the stain. The collider alone
  // has no "enabled": false, because the first drop of water must be able to hit it and start the
  // washing.
  return platform::Json::parse(R"({"name": "Washable Stain", "position": [0, 1, 1.99], "components": [
      {"type": "Stains", "gameObjectName": "Stain", "inverse": )" + std::string(inverse ? "true" : "false") + R"(},
      {"type": "PaintableTexture", "width": 10, "height": 10, "color": [0.3, 0.1, 0.1, 1], "enabled": false},
      {"type": "PaintableMesh", "size": [1, 1], "enabled": false},
      {"type": "ChannelCounter", "threshold": 0.5, "enabled": false},
      {"type": "BoxCollider", "size": [1, 1, 0.02]}]})");
}

// Leaves the share of texels still showing the stain at `share` (in hundredths).
void SetShownShare(platform::PaintableTexture& texture, float share) {
  // Starting from a full mask makes the share absolute, so a later call can also show more of the
  // stain than an earlier one did.
  texture.Reset();
  // Rounding matters because 1 - 0.94 is not exact in floating point; cutting off the fraction
  // could give 5 texels in place of 6.
  const int cleared = static_cast<int>(std::lround((1.0f - share) * 100.0f));
  for (int i = 0; i < cleared; ++i) {
    // Clears row by row: i = 13 gives x = 3, y = 1, so the brush goes to (0.35, 0.15), the centre
    // of that texel. The brush is much smaller than a texel, and the check on the returned 1 makes
    // sure that no neighbour is erased along with it.
    const int x = i % 10, y = i / 10;
    ASSERT_EQ(texture.Erase({(x + 0.5f) / 10.0f, (y + 0.5f) / 10.0f}, {0.01f, 0.01f}), 1);
  }
}

class StainWashingTest : public RenovatingTest, public ::testing::WithParamInterface<bool> {
 protected:
  // Adds a stain to a restaurant that is already built, so the manager's total has to grow: two
  // stains from Build and this one make three.
  Stains* AddStain(bool inverse) {
    platform::SceneObject* container = Restaurant_()->restaurantData.wallStainsPrefab.get();
    platform::SceneObject* stainTemplate =
        world.AddTemplate("Washable Stain", platform::BuildTemplateJson(world, WashableStain(inverse), "washable stain"));
    platform::SceneObject* stain = world.Instantiate(stainTemplate, container);
    world.Step(kFrame);  // it registers as it starts
    return stain->GetComponent<Stains>();
  }
};

// The share of the stain still showing over three checks: without `inverse` the counted share is
// the cleanliness, with it one minus that share.
TEST_P(StainWashingTest, TheStainGoesAtTheFirstCheckAboveTheRatio) {
  const bool inverse = GetParam();
  Build({.trash = 1, .stains = 2});
  RestaurantManager& r = *Restaurant_();
  Stains* stain = AddStain(inverse);
  EXPECT_EQ(r.stainsCount, 3);
  EXPECT_EQ(TaskAt(r.stainTaskIndex).totalTaskObjects, 3);
  ASSERT_TRUE(stain->channelCounter);
  ASSERT_EQ(stain->counters.size(), 1u);
  ItemDynamicProps& spray = ToolInBag(PlayerState::waterShower, 10);
  auto& texture = *stain->object()->GetComponent<platform::PaintableTexture>();
  platform::SceneObject* hose = world.CreateObject("Hose");

  // Both columns describe the same cleanliness of 0.90, 0.94 and 0.96. With `inverse` a shown
  // share of 0.06 counts as 1 - 0.06 = 0.94. The stain must survive the first two and go at the
  // third, which places the ratio between 0.94 and 0.96.
  const float shares[3] = {inverse ? 0.10f : 0.90f, inverse ? 0.06f : 0.94f, inverse ? 0.04f : 0.96f};
  SetShownShare(texture, shares[0]);
  stain->OnParticleCollision(hose);
  EXPECT_TRUE(stain->isBloodStartCleaning);
  EXPECT_TRUE(texture.enabled());
  EXPECT_TRUE(stain->object()->GetComponent<platform::PaintableMesh>()->enabled());
  EXPECT_TRUE(stain->channelCounter->enabled());
  // With its collider off the stain no longer stops the water, which can then reach the wall
  // behind it.
  EXPECT_FALSE(stain->object()->GetComponent<platform::Collider>()->enabled());
  stain->OnParticleCollision(hose);  // the spray keeps hitting: one washing, one use of the tool
  EXPECT_EQ(spray.itemCurrentHealth, 9);

  for (int check = 1; check < 3; ++check) {
    // Eight frames, about 0.13 seconds, give the stain time to check its share. The next share is
    // set only after it was seen to survive the current one, so the third is judged by the last
    // eight frames below.
    for (int i = 0; i < 8; ++i) world.Step(kFrame);
    EXPECT_TRUE(stain->object()->activeSelf()) << "check " << check;
    SetShownShare(texture, shares[check]);
  }
  for (int i = 0; i < 8; ++i) world.Step(kFrame);
  EXPECT_FALSE(stain->object()->activeSelf());
  EXPECT_EQ(r.restaurantData.restaurantProps->stainsCleanCount, 1);
  EXPECT_EQ(TaskAt(r.stainTaskIndex).taskObjectCount, 1);
  // Still 9 after three checks: the tool wears once per washing, not per hit or per check.
  EXPECT_EQ(spray.itemCurrentHealth, 9);
}

INSTANTIATE_TEST_SUITE_P(CountedShare, StainWashingTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Inverse" : "Direct"; });

// The real spray: its first hit starts the washing and turns the stain's collider off, so the
// rest of the water strikes the wall behind and paints the stain's mask around each hit.
TEST_F(RenovatingTest, TheWaterSprayWashesAStainOffThroughTheWallBehindIt) {
  // Built without stains of its own, so the one added below is the whole count.
  Build({.trash = 1});
  RestaurantManager& r = *Restaurant_();
  platform::SceneObject* container = r.restaurantData.wallStainsPrefab.get();
  platform::Json stainJson = WashableStain(true);
  platform::SceneObject* stainTemplate =
      world.AddTemplate("Sprayed Stain", platform::BuildTemplateJson(world, stainJson, "sprayed stain"));
  platform::SceneObject* stain = world.Instantiate(stainTemplate, container);
  // With the container at the origin, the stain's collider reaches from z 2.02 to 2.04, and the
  // wall's front face lies at 2.137 - 0.1 = 2.037. Water from the hose at z 0 therefore meets the
  // stain first and the wall once that collider is off.
  stain->SetLocalPosition({0.0f, 1.0f, 2.03f});
  stain->SetLocalScale({0.4f, 0.4f, 1.0f});
  const platform::Json hose = platform::Json::parse(R"({"objects": [
    {"name": "Wall Behind", "position": [0, 1, 2.137], "components": [{"type": "BoxCollider", "size": [4, 3, 0.2]}]},
    {"name": "Hose", "position": [0, 1, 0], "components": [
      {"type": "ParticleSystem", "collides": true, "startSpeed": 10, "emissionRate": 200, "spreadAngle": 3},
      {"type": "PaintSpray", "radius": 0.12}]}]})");
  platform::LoadSceneJson(world, hose, "hose");
  world.Step(kFrame);
  ASSERT_EQ(r.stainsCount, 1);

  Stains* washing = stain->GetComponent<Stains>();
  // The player sweeps the spray over the stain.
  platform::SceneObject* nozzle = world.Find("Hose");
  // Stops as soon as the stain is hidden; 600 frames, ten seconds, is the limit for a spray that
  // never gets it clean.
  for (int i = 0; i < 600 && stain->activeSelf(); ++i) {
    const float t = static_cast<float>(i) * kFrame;
    // The two axes swing at different rates, so the jet wanders over an area instead of retracing
    // one line. Four degrees at about 2 metres move it some 0.14 to each side, and the paint
    // radius of 0.12 carries that past the stain's half width of 0.2.
    nozzle->SetLocalEulerAngles({4.0f * std::sin(t * 5.0f), 4.0f * std::cos(t * 3.0f), 0.0f});
    world.Step(kFrame);
  }
  EXPECT_TRUE(washing->isBloodStartCleaning);
  EXPECT_FALSE(stain->activeSelf());
  EXPECT_EQ(r.restaurantData.restaurantProps->stainsCleanCount, 1);
}


// ---------------------------------------------------------------------------- the authored diner

// The diner as authored: its stains and trash register, and the tools from the bag clean them.
class DinerCleaningTest : public ::testing::Test {
 protected:
  // Loads the real scene and waits up to five seconds for the controller, the restaurant and its
  // tasks. Call it before the other helpers, which need the HUD and the manager.
  void StartGameplay() {
    ASSERT_TRUE(harness.LoadScene("gameplay"));
    ASSERT_TRUE(harness.StepUntil([] { return GameController::instance && Restaurant_() && Built(); }, 5.0f));
    harness.Step(2);
  }
  // Takes the tool the way a player does, by opening the inventory and pressing the tool's button.
  // The name must match the button's object name exactly, as in "waterShower". The extra frame
  // lets the choice take effect before the test goes on.
  void SelectTool(const char* tool) {
    ASSERT_TRUE(harness.PressButton("HUD/Inventory Button"));
    ASSERT_TRUE(harness.PressButton(std::string("HUD/Inventory Panel/Tools/") + tool));
    harness.Step();
  }

  static const Task& TaskAt(int index) {
    return Restaurant_()->taskManager->restaurantTasks[static_cast<std::size_t>(index)];
  }

  gametest::GameTestEnv env;
  platform::Harness harness;
};

TEST_F(DinerCleaningTest, BaggedTrashLeavesAPuffWhereItLayAndTheBagIsHeardWhileTheSoundIsOn) {
  StartGameplay();
  platform::SceneObject* container = Restaurant_()->restaurantData.trashObjectsPrefab.get();
  SelectTool("Dustbin");
  for (const bool sound : {true, false}) {
    SCOPED_TRACE(sound ? "sound on" : "sound off");
    gametest::SetSound(sound);
    TrashObject* trash = container->GetChild(0)->GetComponent<TrashObject>();  // bagged ones leave it
    ASSERT_TRUE(trash->bagEffect);
    ASSERT_FALSE(trash->bagSound.name.empty());
    // Taken before the trash is binned, since binning moves it away and the puff must appear at
    // the old place.
    const glm::vec3 lay = trash->object()->position();
    // Counted beforehand because the log of played sounds runs on through both rounds; what
    // matters is the difference, 1 with the sound on and 0 with it off.
    const int heard = gametest::TimesPlayed(harness, trash->bagSound.name, true);
    trash->OnIntract();
    harness.Step(3);
    std::vector<platform::ParticleSystem*> puffs;
    // Picks out the puffs by the effect's name, so that other particle systems in the scene, such
    // as the water spray, do not count.
    for (platform::ParticleSystem* p : harness.world().FindObjectsOfType<platform::ParticleSystem>())
      if (p->object()->name() == trash->bagEffect.name) puffs.push_back(p);
    ASSERT_EQ(puffs.size(), 1u);
    EXPECT_LT(glm::distance(puffs[0]->object()->position(), lay), 1e-3f);
    EXPECT_FALSE(puffs[0]->particles().empty());
    EXPECT_EQ(gametest::TimesPlayed(harness, trash->bagSound.name, true), heard + (sound ? 1 : 0));
    // A reference that turns false once the object is destroyed; a plain pointer could not be
    // asked that. The puff has to be gone here also because the next round expects to find exactly
    // one.
    const platform::ObjectRef<platform::SceneObject> puff = puffs[0]->object();
    harness.StepSeconds(TrashObject::kPuffSeconds);
    EXPECT_FALSE(puff);
  }
}

TEST_F(DinerCleaningTest, TheTrashBagBinsAuthoredTrashAndTheWaterSprayWashesEveryAuthoredStain) {
  StartGameplay();
  RestaurantManager& r = *Restaurant_();
  platform::SceneObject* trashContainer = r.restaurantData.trashObjectsPrefab.get();
  platform::SceneObject* stainsContainer = r.restaurantData.wallStainsPrefab.get();
  // Without these two checks an empty container would let the test pass without cleaning anything.
  ASSERT_GT(trashContainer->childCount(), 0);
  ASSERT_GT(stainsContainer->childCount(), 0);
  EXPECT_EQ(r.trashCount, trashContainer->childCount());
  EXPECT_EQ(r.stainsCount, stainsContainer->childCount());

  SelectTool("Dustbin");
  ASSERT_EQ(PlayerController::instance->playerState, PlayerState::Dustbin);
  TrashObject* trash = trashContainer->GetChild(0)->GetComponent<TrashObject>();
  trash->OnIntract();
  EXPECT_EQ(trash->object()->parent(), GameController::instance->trashPickingPosition.get());
  EXPECT_EQ(r.restaurantData.restaurantProps->trashCleanCount, 1);
  harness.StepSeconds(0.5f);
  EXPECT_FALSE(trash->object()->activeSelf());

  SelectTool("waterShower");
  ASSERT_EQ(PlayerController::instance->playerState, PlayerState::waterShower);
  // The control is held from here until the end of the test, so the spray keeps running while the
  // player moves from stain to stain.
  platform::InputActions::Of(harness.world()).Press("Use");
  harness.Step();
  platform::SceneObject* spray = PlayerController::instance->particalSystem.get();
  ASSERT_NE(spray, nullptr);
  ASSERT_TRUE(spray->GetComponent<platform::ParticleSystem>()->isPlaying());

  // For each stain the player stands a step in front of it and sweeps the crosshair, and with it
  // the spray, over it.
  platform::FirstPersonController* body = platform::FirstPersonController::instance();
  ASSERT_NE(body, nullptr);
  // A washed stain is hidden but stays a child of the container, so the index keeps pointing at
  // the next one and c + 1 is the number washed so far.
  for (int c = 0; c < stainsContainer->childCount(); ++c) {
    Stains* stain = stainsContainer->GetChild(c)->GetComponent<Stains>();
    SCOPED_TRACE(stain->object()->name());
    const glm::vec3 target = stain->object()->position();
    // The stain's forward points out of the wall into the room, so this stands the player 1.2 in
    // front of it. The height is then replaced, as it must not depend on how high the stain hangs.
    glm::vec3 feet = target + stain->object()->forward() * 1.2f;
    feet.y = -1.0f;
    body->object()->SetPosition(feet);
    harness.Step();
    body->LookAt(target);
    harness.Step();
    // Out to near the stain's edges: the jet lands where the crosshair points.
    const glm::vec3 size = stain->object()->GetComponent<platform::MeshRenderer>()->size;
    // The distance from the eyes straight to the stain's plane, however far the view is off to one
    // side. The difference points against the stain's forward, so the product comes out negative
    // and needs the absolute value.
    const float away = std::abs(glm::dot(target - body->viewObject->position(), stain->object()->forward()));
    // Turns 0.45 of the stain's width, nine tenths of the way from centre to edge, into an angle
    // as seen from the eyes. A stain 1 wide at a distance of 1.2 gives atan(0.375), about 20.6
    // degrees to each side.
    const float yawSwing = glm::degrees(std::atan(0.45f * size.x / away));
    const float pitchSwing = glm::degrees(std::atan(0.45f * size.y / away));
    // Read after LookAt has settled, so the sweep is centred on the stain.
    const float yaw = body->yaw(), pitch = body->pitch();
    // The limit of 900 frames applies to each stain anew, and the sweep ends early once the stain
    // is hidden.
    for (int i = 0; i < 900 && stain->object()->activeSelf(); ++i) {
      const float t = static_cast<float>(i) * harness.frameSeconds();
      body->SetLookAngles(yaw + yawSwing * std::cos(t * 3.0f), pitch + pitchSwing * std::sin(t * 5.0f));
      harness.Step();
    }
    EXPECT_TRUE(stain->isBloodStartCleaning);
    EXPECT_FALSE(stain->object()->activeSelf());
    EXPECT_EQ(r.restaurantData.restaurantProps->stainsCleanCount, c + 1);
  }
  // The task can complete only if the washed stains add up to the total the manager counted at the
  // start.
  EXPECT_TRUE(TaskAt(r.stainTaskIndex).isCompleted);
  platform::InputActions::Of(harness.world()).Release("Use");
}

}  // namespace
