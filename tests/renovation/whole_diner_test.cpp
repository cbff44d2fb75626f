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

#include "fixtures/game/diner_player.h"
#include "fixtures/game/game_test_env.h"
#include "platform/looks/material.h"
#include "platform/looks/mesh_renderer.h"
#include "player/player_controller.h"
#include "player/player_intraction.h"
#include "renovation/customer_manager.h"
#include "renovation/restaurant_paint.h"
#include "renovation/rv_request.h"
#include "renovation/trash_object.h"

namespace {

using namespace game;
using gametest::DinerPlayer;

// Where the player may stand: inside the diner's outer walls.
bool InsideDiner(glm::vec3 feet) { return feet.x > 0.5f && feet.x < 11.5f && feet.z > -21.5f && feet.z < -12.5f; }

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

int VisibleChildren(const platform::SceneObject* container) {
  int n = 0;
  for (int i = 0; container && i < container->childCount(); ++i) n += container->GetChild(i)->activeSelf() ? 1 : 0;
  return n;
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
  s.visibleTrash = VisibleChildren(data.trashObjectsPrefab.get());
  s.visibleStains = VisibleChildren(data.wallStainsPrefab.get());
  s.customerTables = CustomerManager::instance->availableTables.size();
  return s;
}

class WholeDinerTest : public ::testing::Test {
 protected:
  // Looks for a spot on the floor around one of the aim points from which the interaction ray
  // finds the target, stands there and looks at it.
  bool Target(const platform::SceneObject* target, const std::vector<glm::vec3>& aims) {
    for (const glm::vec3& aim : aims) {
      for (float distance : {1.2f, 1.8f, 2.4f}) {
        for (int k = 0; k < 8; ++k) {
          const float a = glm::radians(45.0f * static_cast<float>(k));
          const glm::vec3 feet(aim.x + std::cos(a) * distance, -1.0f, aim.z + std::sin(a) * distance);
          if (!InsideDiner(feet)) continue;
          player->StandAt(feet);
          player->LookAt(aim);
          const InteractableObjects* hovered = PlayerIntraction::instance->currentInteractingObj.get();
          if (hovered && hovered->object() == target) return true;
        }
      }
    }
    return false;
  }

  // Points of a flat panel (a floor or a ceiling) to aim at: its centre and a few spots around it.
  static std::vector<glm::vec3> PanelPoints(glm::vec3 centre) {
    std::vector<glm::vec3> points{centre};
    for (float dx : {-1.0f, 1.0f})
      for (float dz : {-1.8f, 0.0f, 1.8f}) points.push_back(centre + glm::vec3(dx, 0.0f, dz));
    return points;
  }

  // Finishes every surface of a list with the cheapest finish of its kind, bought once.
  template <typename Surface>
  void FinishAll(const char* tool, int subCatId, const std::vector<platform::ObjectRef<Surface>>& surfaces, float faceY) {
    ASSERT_TRUE(player->SelectTool(tool));
    // The paint tool opens the store on its finishes.
    ASSERT_TRUE(harness.IsShown("HUD/Store Panel"));
    ASSERT_TRUE(player->Buy(player->Item(CategoryName::RestaurantPaint, subCatId, 0)));
    for (const auto& surface : surfaces) {
      platform::SceneObject* o = surface->object();
      SCOPED_TRACE(o->path());
      glm::vec3 centre = o->position();
      const bool panel = subCatId != 0;
      if (panel) centre.y = faceY;
      ASSERT_TRUE(Target(o, panel ? PanelPoints(centre) : std::vector<glm::vec3>{centre}));
      ASSERT_TRUE(player->PressAction());
      harness.Step();
      EXPECT_TRUE(surface->isPaintApplied);
    }
  }

  void PlaceHeldOn(const ResturantPlacableItems& slot) {
    platform::SceneObject* indicator = slot.indicatorPos.get();
    ASSERT_NE(indicator, nullptr);
    ASSERT_TRUE(indicator->activeSelf());
    const glm::vec3 base = indicator->position();
    ASSERT_TRUE(Target(indicator, {base + glm::vec3(0, 0.4f, 0), base + glm::vec3(0, 0.8f, 0), base + glm::vec3(0, 0.2f, 0)}));
    ASSERT_TRUE(player->PressAction());
    harness.StepSeconds(0.5f);  // the glide into the slot
    ASSERT_EQ(player->held(), nullptr);
  }

  void RenovateAndFurnish() {
    RestaurantManager& r = *player->restaurant();
    Restaurant& data = r.restaurantData;

    // Trash: the trash bag, then each piece in sight.
    ASSERT_TRUE(player->SelectTool("Dustbin"));
    platform::SceneObject* trash = data.trashObjectsPrefab.get();
    ASSERT_NE(trash, nullptr);
    // A binned piece leaves the container, so the pieces are listed first.
    std::vector<platform::SceneObject*> pieces;
    for (int i = 0; i < trash->childCount(); ++i) pieces.push_back(trash->GetChild(i));
    for (platform::SceneObject* piece : pieces) {
      SCOPED_TRACE(piece->name());
      const glm::vec3 p = piece->position();
      ASSERT_TRUE(Target(piece, {p + glm::vec3(0, 0.15f, 0), p + glm::vec3(0, 0.05f, 0), p + glm::vec3(0, 0.3f, 0)}));
      ASSERT_TRUE(player->PressAction());
      harness.Step();
    }
    harness.StepSeconds(0.5f);
    EXPECT_EQ(VisibleChildren(trash), 0);

    // Stains: the water spray held on each, swept a little round it.
    ASSERT_TRUE(player->SelectTool("waterShower"));
    platform::SceneObject* stains = data.wallStainsPrefab.get();
    ASSERT_NE(stains, nullptr);
    auto& input = platform::InputActions::Of(harness.world());
    for (int i = 0; i < stains->childCount(); ++i) {
      platform::SceneObject* stain = stains->GetChild(i);
      SCOPED_TRACE(stain->name());
      const glm::vec3 p = stain->position();
      glm::vec3 feet = p + stain->forward() * 1.3f;
      feet.y = -1.0f;
      player->StandAt(feet);
      player->LookAt(p);
      input.Press("Use");
      harness.Step();
      // The spray leaves the hand beside the view: like a player watching the water, the aim is
      // corrected until the jet meets the wall on the stain.
      platform::SceneObject* spray = PlayerController::instance->particalSystem.get();
      ASSERT_NE(spray, nullptr);
      const glm::vec3 normal = stain->forward();
      glm::vec3 aim = p;
      for (int pass = 0; pass < 3; ++pass) {
        const glm::vec3 from = spray->position(), along = spray->forward();
        const float t = glm::dot(p - from, normal) / glm::dot(along, normal);
        aim += p - (from + along * t);
        player->LookAt(aim);
      }
      // Then the jet is swept over the whole stain.
      const glm::vec3 size = stain->GetComponent<platform::MeshRenderer>()->size;
      const float distance = std::abs(glm::dot(p - spray->position(), normal));
      const float yawSwing = glm::degrees(std::atan(0.45f * size.x / distance));
      const float pitchSwing = glm::degrees(std::atan(0.45f * size.y / distance));
      const float yaw = player->body().yaw(), pitch = player->body().pitch();
      for (int f = 0; f < 1800 && stain->activeSelf(); ++f) {
        const float t = static_cast<float>(f) * harness.frameSeconds();
        player->body().SetLookAngles(yaw + yawSwing * std::cos(t * 2.3f), pitch + pitchSwing * std::sin(t * 5.1f));
        harness.Step();
      }
      input.Release("Use");
      harness.Step();
      EXPECT_FALSE(stain->activeSelf());
    }

    FinishAll("WallBrush", 0, data.walls, 0.0f);
    FinishAll("FloorHammer", 1, data.floors, -1.0f);
    FinishAll("CeilingBrushRod", 2, data.ceilings, 2.0f);
    ASSERT_TRUE(player->SelectTool("EmptyHand"));

    // The kitchen: the cheapest piece of each kind, each carried to the one slot it is offered.
    for (std::size_t i = 0; i < data.placableKitchenEquipments.size(); ++i) {
      const ResturantPlacableItems& slot = data.placableKitchenEquipments[i];
      SCOPED_TRACE(slot.indicatorPos->name());
      ASSERT_TRUE(player->Buy(player->Item(CategoryName::KitchenEquipment, slot.subCatId, 0)));
      PlaceHeldOn(slot);
    }
    EXPECT_TRUE(data.allKitchenEquipmentsPlaced);

    // Every table slot gets the cheapest table.
    for (const ResturantPlacableItems& slot : data.placableItems) {
      SCOPED_TRACE(slot.indicatorPos->name());
      ASSERT_TRUE(player->Buy(player->Item(CategoryName::Furniture, 0, 0)));
      PlaceHeldOn(slot);
    }
  }

  gametest::GameTestEnv env;
  std::unique_ptr<platform::Harness> harness_ = std::make_unique<platform::Harness>();
  platform::Harness& harness = *harness_;
  std::unique_ptr<DinerPlayer> player = std::make_unique<DinerPlayer>(harness);
};

TEST_F(WholeDinerTest, AFreshDinerRenovatedAndFurnishedWithTheStartingCashIsTheSameAfterARestart) {
  ASSERT_TRUE(player->StartFromMainMenu());
  ASSERT_EQ(player->cash(), 600);
  RenovateAndFurnish();
  if (HasFatalFailure()) return;

  const DinerState before = Capture(*player);
  // Everything renovated and furnished; the cheapest choices leave cash over for groceries.
  EXPECT_EQ(before.visibleTrash, 0);
  EXPECT_EQ(before.visibleStains, 0);
  EXPECT_EQ(before.customerTables, player->restaurant()->restaurantData.placableItems.size());
  EXPECT_GT(before.cash, 0);
  const RestaurantManager& r = *player->restaurant();
  for (int index : {r.trashTaskIndex, r.stainTaskIndex, r.wallTaskIndex, r.floorTaskIndex, r.ceilingTaskIndex})
    EXPECT_TRUE(r.taskManager->restaurantTasks[static_cast<std::size_t>(index)].isCompleted) << before.tasks[static_cast<std::size_t>(index)];
  for (const std::string& f : before.finishes) EXPECT_EQ(f.rfind("0 ", 0), 0u) << f;
  for (const std::string& p : before.placed) EXPECT_EQ(p.find(" -"), std::string::npos) << p;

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
