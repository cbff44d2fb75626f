// The whole renovation of the authored diner from a fresh save, played through the player's
// inputs with the starting cash: every piece of trash binned, every stain washed, every wall,
// floor and ceiling finished, the kitchen equipped and every table slot furnished. Then the game
// is paused (which saves), closed and started again, and everything must be as it was left.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "customers/customer_manager.h"
#include "fixtures/game/diner_player.h"
#include "fixtures/game/game_test_env.h"
#include "platform/looks/material.h"
#include "platform/looks/mesh_renderer.h"
#include "player/player_controller.h"
#include "player/player_intraction.h"
#include "renovation/restaurant_paint.h"
#include "renovation/rv_request.h"
#include "renovation/trash_object.h"

namespace {

using namespace game;
using gametest::DinerPlayer;

// What the game shows of the diner, gathered so that the state before the restart can be
// compared with the state after it.
struct DinerState {
  std::int32_t cash = 0;
  std::vector<std::string> tasks;          // "description count/total done"
  std::vector<std::string> finishes;       // per surface: saved id and the material it shows
  std::vector<std::string> placed;         // per slot: saved id and the placed object's name
  int visibleTrash = 0;
  int visibleStains = 0;
  std::size_t customerTables = 0;

  bool operator==(const DinerState&) const = default;
};

std::string MaterialOf(const platform::SceneObject& surface) {
  const auto* renderer = surface.GetComponent<platform::MeshRenderer>();
  return renderer && renderer->material() ? renderer->material()->name : "-";
}

DinerState Capture(const DinerPlayer& player) {
  const RestaurantManager& r = *player.restaurant();
  const Restaurant& data = r.restaurantData;
  DinerState s;
  s.cash = player.cash();
  for (const Task& t : r.taskManager->restaurantTasks)
    s.tasks.push_back(t.taskDescription + " " + std::to_string(t.taskObjectCount) + "/" + std::to_string(t.totalTaskObjects) +
                      (t.isCompleted ? " done" : ""));
  auto surfaces = [&](const auto& list, const std::optional<RestaurantPlacedItems>& saved) {
    for (std::size_t i = 0; i < list.size(); ++i)
      s.finishes.push_back(std::to_string(saved->itemIds[i]) + " " + MaterialOf(*list[i]->object()));
  };
  surfaces(data.walls, data.wallIndexes);
  surfaces(data.floors, data.floorIndexes);
  surfaces(data.ceilings, data.ceilingIndexes);
  auto slots = [&](const std::vector<ResturantPlacableItems>& list, const std::optional<RestaurantPlacedItems>& saved) {
    for (std::size_t i = 0; i < list.size(); ++i)
      s.placed.push_back(std::to_string(saved->itemIds[i]) + " " +
                         (list[i].placeObjectRef ? list[i].placeObjectRef->name() : std::string("-")));
  };
  slots(data.placableItems, data.placedItemIndexes);
  slots(data.placableKitchenEquipments, data.placedKitchenEquipments);
  s.visibleTrash = DinerPlayer::VisibleChildren(data.trashObjectsPrefab.get());
  s.visibleStains = DinerPlayer::VisibleChildren(data.wallStainsPrefab.get());
  s.customerTables = CustomerManager::instance->availableTables.size();
  return s;
}

class WholeDinerTest : public ::testing::Test {
 protected:
  gametest::GameTestEnv env;
  std::unique_ptr<platform::Harness> harness_ = std::make_unique<platform::Harness>();
  platform::Harness& harness = *harness_;
  std::unique_ptr<DinerPlayer> player = std::make_unique<DinerPlayer>(harness);
};

TEST_F(WholeDinerTest, AFreshDinerRenovatedAndFurnishedWithTheStartingCashIsTheSameAfterARestart) {
  ASSERT_TRUE(player->StartFromMainMenu());
  ASSERT_EQ(player->cash(), 600);
  player->RenovateAndFurnish();
  if (HasFatalFailure()) return;

  const DinerState before = Capture(*player);
  // Everything renovated and furnished; the cheapest choices leave cash over for groceries.
  EXPECT_EQ(before.visibleTrash, 0);
  EXPECT_EQ(before.visibleStains, 0);
  EXPECT_EQ(before.customerTables, static_cast<std::size_t>(TaskedSlotCount(player->restaurant()->restaurantData.placableItems)));
  EXPECT_GT(before.cash, 0);
  const RestaurantManager& r = *player->restaurant();
  for (int index : {r.trashTaskIndex, r.stainTaskIndex, r.wallTaskIndex, r.floorTaskIndex, r.ceilingTaskIndex})
    EXPECT_TRUE(r.taskManager->restaurantTasks[static_cast<std::size_t>(index)].isCompleted) << before.tasks[static_cast<std::size_t>(index)];
  for (const std::string& f : before.finishes) EXPECT_EQ(f.rfind("0 ", 0), 0u) << f;
  // Every slot is furnished but the decorations', which the starting cash leaves empty.
  const std::size_t tableSlots = r.restaurantData.placableItems.size();
  for (std::size_t i = 0; i < before.placed.size(); ++i)
    EXPECT_EQ(before.placed[i].find(" -") == std::string::npos,
              i >= tableSlots || !r.restaurantData.placableItems[i].holdsDecoration())
        << before.placed[i];

  // A phone pauses the app before it closes it; then the game starts again on the same data.
  harness.world().SetPaused(true);
  player.reset();
  harness_.reset();
  harness_ = std::make_unique<platform::Harness>();
  platform::Harness& again = *harness_;
  DinerPlayer restarted(again);
  ASSERT_TRUE(restarted.StartFromMainMenu());
  again.StepSeconds(0.5f);

  const DinerState after = Capture(restarted);
  EXPECT_EQ(after.cash, before.cash);
  EXPECT_EQ(after.tasks, before.tasks);
  EXPECT_EQ(after.finishes, before.finishes);
  EXPECT_EQ(after.placed, before.placed);
  EXPECT_EQ(after.visibleTrash, 0);
  EXPECT_EQ(after.visibleStains, 0);
  EXPECT_EQ(after.customerTables, before.customerTables);
}

PlayerState ToolState(const std::string& name) {
  for (PlayerState state : {PlayerState::WallBrush, PlayerState::FloorHammer, PlayerState::CeilingBrushRod})
    if (name == PlayerStateName(state)) return state;
  return PlayerState::EmptyHand;
}

// A watched shortcut video finishes a fifth of the diner's surfaces of its kind with the finish
// chosen for the tool, but only while that tool is still in hand.
TEST_F(WholeDinerTest, AShortcutRewardFinishesAFifthOfTheDinersSurfacesOnlyWithTheirToolInHand) {
  ASSERT_TRUE(player->StartFromMainMenu());
  Restaurant& data = player->restaurant()->restaurantData;
  struct Case {
    const char* kind;
    const char* tool;
    int subCatId;
    const char* heldAtReward;
    bool finishes;
  };
  for (const Case c : {Case{"walls", "WallBrush", 0, "WallBrush", true}, Case{"floors", "FloorHammer", 1, "FloorHammer", true},
                       Case{"ceilings", "CeilingBrushRod", 2, "CeilingBrushRod", true},
                       Case{"walls, brush put away", "WallBrush", 0, "FloorHammer", false}}) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(player->SelectTool(c.tool));
    // The first finish of the kind costs cash; an owned one is taken again for nothing.
    ASSERT_TRUE(player->TapEntry(player->Item(CategoryName::RestaurantPaint, c.subCatId, 0)));
    if (harness.IsShown(gametest::kConfirmPanel)) {
      ASSERT_TRUE(harness.PressButton(std::string(gametest::kConfirmPanel) + "/Confirm"));
    }
    harness.Step(2);
    if (std::string(c.heldAtReward) != c.tool) {
      // The floor hammer is taken up by choosing the (owned) floor finish it opens the store on.
      ASSERT_TRUE(player->SelectTool(c.heldAtReward));
      ASSERT_TRUE(player->TapEntry(player->Item(CategoryName::RestaurantPaint, 1, 0)));
      harness.Step(2);
    }
    ASSERT_EQ(PlayerController::instance->playerState, ToolState(c.heldAtReward));

    std::vector<RestaurantPaint*> surfaces;
    const std::vector<platform::ObjectRef<platform::SceneObject>>* triggers = nullptr;
    const std::optional<RestaurantPlacedItems>* saved = nullptr;
    if (c.subCatId == 0) {
      for (auto& w : data.walls) surfaces.push_back(w.get());
      triggers = &data.wallRvTrigger, saved = &data.wallIndexes;
    } else if (c.subCatId == 1) {
      for (auto& f : data.floors) surfaces.push_back(f.get());
      triggers = &data.floorRvTriggers, saved = &data.floorIndexes;
    } else {
      for (auto& g : data.ceilings) surfaces.push_back(g.get());
      triggers = &data.ceillingRvTrigger, saved = &data.ceilingIndexes;
    }
    std::vector<bool> before;
    for (RestaurantPaint* surface : surfaces) before.push_back(surface->isPaintApplied);
    const int k = static_cast<int>(std::ceil(static_cast<float>(surfaces.size()) * 0.2f));

    (*triggers)[0]->GetComponent<RvRequest>()->OnSuccessRV("Reward Earned!");
    harness.Step();
    int finished = 0;
    for (std::size_t i = 0; i < surfaces.size(); ++i) {
      if (before[i] || !surfaces[i]->isPaintApplied) continue;
      ++finished;
      EXPECT_EQ((*saved)->itemIds[i], 0) << surfaces[i]->object()->path();
      EXPECT_NE(MaterialOf(*surfaces[i]->object()).find("rundown"), 0u);
    }
    EXPECT_EQ(finished, c.finishes ? k : 0);
  }
}

}  // namespace
