#pragma once

#include <initializer_list>

// The authored diner, headless, ready for service: started from the main menu like a player
// would, with tables bought and put on their slots through the store. Renovating is the
// renovation tests' business: a test that opens the restaurant marks the renovation tasks done
// instead of playing them.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

#include "core/game_controller.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "customers/customer_random.h"
#include "customers/deliverd_tray.h"
#include "customers/sign_board.h"
#include "fixtures/game/diner_player.h"
#include "fixtures/game/game_test_env.h"
#include "kitchen/tray.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/placable_item.h"
#include "player/player_intraction.h"
#include "renovation/restaurant_manager.h"

namespace servicetest {

class ServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::customer_random::Seed(20261223);
    ASSERT_TRUE(player.StartFromMainMenu());
    trayRef = harness.world().Find("Serving Tray");
    ASSERT_TRUE(trayRef);
  }

  game::CustomerManager& manager() { return *game::CustomerManager::instance; }
  game::Restaurant& data() { return player.restaurant()->restaurantData; }

  // Every task but the day start done, as after a whole renovation and furnishing.
  void FinishRenovationTasks() {
    auto& tasks = player.restaurant()->taskManager->restaurantTasks;
    for (std::size_t i = 0; i + 1 < tasks.size(); ++i) tasks[i].isCompleted = true;
  }

  // Buys the cheapest table and puts it on the table slot with that index.
  void PlaceTable(int slot) {
    ASSERT_TRUE(player.Buy(player.Item(game::CategoryName::Furniture, 0, 0)));
    platform::SceneObject* indicator = data().placableItems[static_cast<std::size_t>(slot)].indicatorPos.get();
    ASSERT_NE(indicator, nullptr);
    indicator->GetComponent<game::Indicator>()->OnIntract();
    harness.Step();
    ASSERT_EQ(player.held(), nullptr);
  }

  // Stands at `feet`, looks at `aim` and presses the action button on what the ray finds there.
  ::testing::AssertionResult TapFrom(glm::vec3 feet, glm::vec3 aim, const platform::SceneObject* expected) {
    player.StandAt(feet);
    player.LookAt(aim);
    const game::InteractableObjects* hovered = game::PlayerIntraction::instance->currentInteractingObj.get();
    if (!hovered || hovered->object() != expected)
      return ::testing::AssertionFailure() << "the ray finds " << (hovered ? hovered->object()->path() : std::string("nothing"))
                                           << " instead of " << expected->path();
    if (!player.PressAction()) return ::testing::AssertionFailure() << harness.lastError();
    harness.Step();
    return ::testing::AssertionSuccess();
  }

  // The renovation and the kitchen done, tables in these slots, and the diner opened.
  void OpenWithTables(std::initializer_list<int> slots) {
    FinishRenovationTasks();
    data().allKitchenEquipmentsPlaced = true;
    for (int slot : slots) {
      PlaceTable(slot);
      if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(OpenAtSignBoard());
  }

  ::testing::AssertionResult OpenAtSignBoard() {
    platform::SceneObject* sign = harness.world().Find("Entrance/Sign Board");
    if (!sign) return ::testing::AssertionFailure() << "no sign board";
    return TapFrom({4.0f, -1.0f, -14.0f}, sign->position() + glm::vec3(0.0f, 0.9f, 0.0f), sign);
  }

  platform::SceneObject* trayObject() { return trayRef.get(); }
  game::Tray& tray() { return *trayObject()->GetComponent<game::Tray>(); }

  // Takes the serving tray from wherever it rests in the kitchen.
  ::testing::AssertionResult PickUpTray() {
    platform::SceneObject* t = trayObject();
    const glm::vec3 at = t->position();
    auto result = TapFrom({at.x, -1.0f, at.z - 1.1f}, at + glm::vec3(0.0f, 0.02f, 0.0f), t);
    if (result) harness.StepSeconds(0.6f);  // the glide into the hands
    return result;
  }

  // From behind the counter, taps the delivery spot of a counter place.
  ::testing::AssertionResult TapDeliverySpot(int place) {
    platform::SceneObject* spot = manager().trays[static_cast<std::size_t>(place)].trayOnCounter.get();
    const glm::vec3 at = spot->position();
    return TapFrom({at.x, -1.0f, at.z - 1.0f}, at + glm::vec3(0.0f, 0.03f, 0.0f), spot);
  }

  std::vector<game::Customer*> Customers() { return harness.world().FindObjectsOfType<game::Customer>(); }
  game::Customer* OnlyCustomer() {
    auto all = Customers();
    return all.size() == 1 ? all.front() : nullptr;
  }

  gametest::GameTestEnv env;
  platform::Harness harness;
  gametest::DinerPlayer player{harness};
  platform::ObjectRef<platform::SceneObject> trayRef;
};

}  // namespace servicetest
