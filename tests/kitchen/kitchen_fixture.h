#pragma once

// The authored diner, headless, opened for service, with the kitchen played through the player's
// own inputs: stand in front of a thing, look at it and press the action button.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <glm/glm.hpp>

#include "core/game_controller.h"
#include "core/kitchen_inventory.h"
#include "fixtures/game/diner_player.h"
#include "fixtures/game/game_test_env.h"
#include "kitchen/burger_recipe.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/plate.h"
#include "platform/harness/harness.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/player_intraction.h"
#include "renovation/restaurant_manager.h"

namespace kitchentest {

inline constexpr const char* kKitchen = "Restaurant/Kitchen";
inline constexpr const char* kBoard = "Restaurant/Kitchen/Cutting Board Place/Cutting Board";
inline constexpr const char* kStations = "Restaurant/Kitchen/Stations";
inline constexpr const char* kShelf = "Restaurant/Kitchen/Grocery Shelf";

class KitchenTest : public ::testing::Test {
 public:
  void SetUp() override {
    ASSERT_TRUE(player.StartFromMainMenu());
    restaurant = player.restaurant();
    ASSERT_NE(restaurant, nullptr);
  }

  // What opening the diner means for the kitchen: every equipment slot filled, the fries line
  // switched on (the sign board raises friesOrder for good), and groceries in stock.
  void OpenDiner(int stockEach = 3) {
    restaurant->restaurantData.allKitchenEquipmentsPlaced = true;
    game::GameController::instance->friesOrder = true;
    for (int id = 1; id <= 6; ++id) restaurant->OnAddGrocery(id, stockEach);
  }

  platform::SceneObject* Find(const std::string& path) { return harness.FindIncludingHidden(path); }
  platform::SceneObject* Held() { return player.held(); }
  std::string Instruction() { return harness.ReadText("HUD/Instruction Line").value_or(""); }

  // Looks at the thing from where a player would stand and presses the action button. Fails
  // when the interaction ray does not land on it (hidden, collider off, or something in front).
  ::testing::AssertionResult Tap(platform::SceneObject* target) {
    if (!target) return ::testing::AssertionFailure() << "nothing to tap";
    auto* wanted = target->GetComponent<game::InteractableObjects>();
    glm::vec3 aim = target->position();
    if (auto* collider = target->GetComponent<platform::Collider>()) aim = collider->bounds().center();
    // In front of the worktop, or a little in front of the back-wall stations and the shelf.
    const float feetZ = aim.z > -19.5f ? -18.25f : aim.z + 0.8f;
    player.StandAt({aim.x, -1.0f, feetZ});
    player.LookAt(aim);
    game::PlayerIntraction* ray = game::PlayerIntraction::instance.get();
    game::InteractableObjects* seen = ray ? ray->currentInteractingObj.get() : nullptr;
    if (seen != wanted)
      return ::testing::AssertionFailure() << "the ray sees " << (seen ? seen->object()->path() : "nothing")
                                           << " instead of " << target->path();
    if (!player.PressAction()) return ::testing::AssertionFailure() << harness.lastError();
    harness.Step();
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult Tap(const std::string& path) {
    platform::SceneObject* target = Find(path);
    if (!target) return ::testing::AssertionFailure() << "no " << path;
    return Tap(target);
  }
  // Taps, then lets the glide into the hands or onto the slot end.
  ::testing::AssertionResult TapAndSettle(platform::SceneObject* target) {
    auto result = Tap(target);
    harness.StepSeconds(0.6f);
    return result;
  }
  ::testing::AssertionResult TapAndSettle(const std::string& path) { return TapAndSettle(Find(path)); }

  // Taps the held item's target slot.
  ::testing::AssertionResult LayHeld() {
    platform::SceneObject* held = Held();
    if (!held) return ::testing::AssertionFailure() << "nothing held";
    auto* item = held->GetComponent<game::InteractableObjects>();
    if (!item || item->indicator.empty()) return ::testing::AssertionFailure() << held->path() << " has no slot";
    platform::SceneObject* target = item->indicator[static_cast<std::size_t>(item->currentIndicator)].get();
    if (!target || !target->activeInHierarchy())
      return ::testing::AssertionFailure() << held->path() << ": its slot is not shown";
    return TapAndSettle(target);
  }

  game::BurgerRecipe& burger() { return *game::BurgerRecipe::burgerRecipe; }
  game::FriesRecipe& fries() { return *game::FriesRecipe::friesRecipe; }
  // The plates move about the scene (under the placed items, onto the tray), so they are found
  // by kind.
  game::Plate& BurgerPlate() { return PlateOf(true); }
  game::Plate& FriesPlate() { return PlateOf(false); }
  game::Plate& PlateOf(bool burgerPlate) {
    for (game::Plate* plate : harness.world().FindObjectsOfType<game::Plate>())
      if (plate->isBurgerPlate == burgerPlate) return *plate;
    throw std::runtime_error("no plate");
  }

  gametest::GameTestEnv env;
  platform::Harness harness;
  gametest::DinerPlayer player{harness};
  game::RestaurantManager* restaurant = nullptr;
};

}  // namespace kitchentest
