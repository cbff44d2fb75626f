/*
 * Turns the running diner into JSON for a reader outside the game, and counts paying customers by
 * watching them between calls. AddServiceState is a snapshot that keeps nothing: it reads the
 * managers, kitchen appliances and scene objects and overwrites its own keys in the object it is
 * given. PaymentWatch does carry state, the customers seen eating and the number paid. Its Update
 * therefore has to run often enough to catch each customer in the eating status, as one who starts
 * and finishes between two calls is not counted.
 */
#include "runner/service_state.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/game_manager.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "kitchen/fryer.h"
#include "kitchen/plate.h"
#include "kitchen/stove.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace runner {
namespace {

using Json = nlohmann::json;

std::string_view StatusName(game::CustomerStatus status) {
  switch (status) {
    case game::CustomerStatus::idle:
      return "idle";
    case game::CustomerStatus::movingIn:
      return "movingIn";
    case game::CustomerStatus::waitForOrder:
      return "waitForOrder";
    case game::CustomerStatus::movingOut:
      return "movingOut";
    case game::CustomerStatus::orderServed:
      return "orderServed";
    case game::CustomerStatus::eating:
      return "eating";
    case game::CustomerStatus::moving:
      return "moving";
  }
  return "";
}

// Indexed by the numeric value of a plate's burgerPlateState, so the order here has to follow that
// enum.
constexpr std::array<std::string_view, 6> kPlateStates{"Empty",       "Burger",       "CookedBeefCutlet",
                                                       "ChopedOnion", "ChopedTomato", "CheeseSlice"};

// An id is an index into the menu; without a manager or outside the menu the number itself is
// shown, so -1 gives "dish -1".
std::string DishName(int id) {
  const game::GameManager* manager = game::GameManager::instance.get();
  if (manager && id >= 0 && static_cast<std::size_t>(id) < manager->menuItems.size())
    return manager->menuItems[static_cast<std::size_t>(id)].itemName;
  return "dish " + std::to_string(id);
}

}  // namespace

void AddServiceState(platform::World& world, Json& state) {
  const game::CustomerManager* manager = game::CustomerManager::instance.get();
  // Null means there is no customer manager, which a reader can tell apart from false, a diner
  // that takes no customers.
  state["open"] = manager ? Json(manager->canSpawnCustomers) : Json(nullptr);

  Json customers = Json::array();
  for (const game::Customer* c : world.FindObjectsOfType<game::Customer>()) {
    // A single dish is written as a plain string, but no dishes or several as an array, so readers
    // must accept both.
    Json order = Json::array();
    for (int id : c->orderItemIds) order.push_back(DishName(id));
    // One dish per order: its name reads as the order.
    customers.push_back({{"name", c->object()->name()},
                         {"status", std::string(StatusName(c->status))},
                         {"order", order.size() == 1 ? order[0] : order},
                         {"place", c->customerTrayId},
                         {"table", c->customerTableID},
                         {"orderPrice", c->orderPrice}});
  }
  state["customers"] = std::move(customers);

  const game::Stove* stove = game::Stove::instance.get();
  // Any state other than StoveON reads as StoveOFF; null means there is no stove.
  state["stove"] =
      stove ? Json{{"state", stove->stoveState == game::StoveState::StoveON ? "StoveON" : "StoveOFF"}} : Json(nullptr);
  const game::Fryer* fryer = game::Fryer::instance.get();
  state["fryer"] =
      fryer ? Json{{"state", fryer->fryeState == game::FryerState::FryerON ? "FryerON" : "FryerOFF"}} : Json(nullptr);

  Json plates = Json::array();
  for (const game::Plate* p : world.FindObjectsOfType<game::Plate>(true)) {
    // A negative value would wrap to a huge index, so the one upper bound check below covers both
    // ends and gives null.
    const auto index = static_cast<std::size_t>(p->burgerPlateState);
    plates.push_back({{"name", p->object()->name()},
                      {"kind", p->isFriesPlate ? "fries" : "burger"},
                      {"ready", p->readForServing},
                      {"state", index < kPlateStates.size() ? Json(std::string(kPlateStates[index])) : Json(nullptr)}});
  }
  state["plates"] = std::move(plates);
}

void PaymentWatch::Update(platform::World& world) {
  // The ones seen eating that have left their table (or the diner) have paid.
  for (auto it = eating_.begin(); it != eating_.end();) {
    const game::Customer* c = it->get();
    // The reference is empty once the customer object is gone, which counts as paid too; testing
    // it first keeps the status read valid. Other statuses leave the customer on the watch list.
    if (!c || c->status == game::CustomerStatus::movingOut) {
      ++paid_;
      // Erasing yields the next element, so the iterator is not advanced here; removal also keeps
      // a customer from being counted twice.
      it = eating_.erase(it);
    } else {
      ++it;
    }
  }
  for (game::Customer* c : world.FindObjectsOfType<game::Customer>()) {
    if (c->status != game::CustomerStatus::eating) continue;
    // Someone eating is seen on many calls; a second entry would add a second payment when they
    // leave.
    if (std::none_of(eating_.begin(), eating_.end(), [&](const auto& ref) { return ref.get() == c; }))
      eating_.emplace_back(c);
  }
}

}  // namespace runner
