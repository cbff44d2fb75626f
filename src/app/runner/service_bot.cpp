#include "runner/service_bot.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "core/dishes.h"
#include "core/game_controller.h"
#include "core/game_manager.h"
#include "customers/career_day.h"
#include "customers/customer.h"
#include "customers/customer_manager.h"
#include "kitchen/cutting_object.h"
#include "persistence/player_data.h"
#include "platform/input/first_person_controller.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "player/interactable_objects.h"
#include "player/placable_item.h"
#include "renovation/restaurant_manager.h"
#include "runner/dish_routes.h"
#include "runner/driver.h"

namespace runner {
namespace {

// The service through the player's inputs: the sign board, the store's groceries, carrying food
// from the shelf to the stations and plates, the tray to the customer's delivery spot. It reads
// the game's state to decide what to do next.
class Waiter {
 public:
  Waiter(Driver& driver, const std::function<void(const std::string&)>& milestone,
         const std::function<void(double, const std::string&)>& progress)
      : d_(driver), milestone_(milestone), progress_(progress) {}

  ServiceResult Serve(int goal) {
    if (!d_.harness().FindIncludingHidden("Entrance/Sign Board"))
      return Fail("the diner has no sign board to open it: no customers to serve");
    progress_(0.0, "opening the diner");
    if (!Open()) return Fail("opening at the sign board: " + d_.lastError());
    milestone_("open for the day");
    // Paid customers are counted as they leave their table; the run's own frame hook goes on.
    const TrackingFrames tracking(*this);
    if (!ServeUntil(goal, 0.0, 1.0)) return result_;
    result_.customersServed = paid_;
    result_.reached = true;
    return result_;
  }

  ServiceResult ServeDays(int days, int perDay) {
    game::CareerDay* career = game::CareerDay::instance.get();
    if (!career || !career->isActive()) return Fail("the diner does not play Career");
    if (!d_.harness().FindIncludingHidden("Entrance/Sign Board"))
      return Fail("the diner has no sign board to open it: no customers to serve");
    const TrackingFrames tracking(*this);
    for (int played = 0; played < days; ++played) {
      const double from = static_cast<double>(played) / days, span = 1.0 / days;
      // The Career's own number: the days count on from those of earlier runs on the same saves.
      const int day = career->day() + 1;
      progress_(from, "opening day " + std::to_string(day));
      if (!Open()) return Fail("opening day " + std::to_string(day) + " at the sign board: " + d_.lastError());
      milestone_("day " + std::to_string(day) + " open");
      // Those who gave up count towards the day's customers: they will not pay.
      const int paidAtOpen = paid_, gaveUpAtOpen = career->CurrentFigures().gaveUp;
      const auto dayDone = [&] { return paid_ - paidAtOpen + career->CurrentFigures().gaveUp - gaveUpAtOpen >= perDay; };
      if (!ServeUntil(paid_ + perDay, from, span * 0.8, dayDone)) return result_;
      progress_(from + span * 0.8, "closing day " + std::to_string(day));
      if (!Close()) return Fail("closing day " + std::to_string(day) + " at the sign board: " + d_.lastError());
      milestone_("day " + std::to_string(day) + " closed");
      // Those still inside are served; the day ends when the last one has left.
      while (career->phase() != game::CareerDay::Phase::Closed) {
        game::Customer* customer = nullptr;
        const auto next = [&] {
          return career->phase() == game::CareerDay::Phase::Closed || (customer = Waiting()) != nullptr;
        };
        if (!d_.StepUntil(next, 600.0)) return Fail("the last customers of day " + std::to_string(day) + " did not leave");
        if (career->phase() == game::CareerDay::Phase::Closed) break;
        if (!CookFor(*customer)) return result_;
      }
      if (!career->lastSummary()) return Fail("day " + std::to_string(day) + " ended without a summary");
      result_.days.push_back(*career->lastSummary());
      milestone_("day " + std::to_string(day) + " summary: served " + std::to_string(career->lastSummary()->served) +
                 ", cash earned " + std::to_string(career->lastSummary()->cashEarned));
      if (!d_.PressButton("HUD/Day Summary Panel/Close")) return Fail("closing the day's summary: " + d_.lastError());
      d_.Step(2);
    }
    result_.customersServed = paid_;
    result_.reached = true;
    return result_;
  }

 private:
  // Cooks and serves the orders that come until `goal` customers have paid (or `done` says the
  // day has had its customers); the progress runs from `from` over `span`.
  bool ServeUntil(int goal, double from, double span, const std::function<bool()>& done = nullptr) {
    const auto enough = [&] { return paid_ >= goal || (done && done()); };
    const int start = paid_;
    const auto share = [&] { return from + span * (goal > start ? static_cast<double>(paid_ - start) / (goal - start) : 1.0); };
    // Customers served who are still at the counter or their table: they pay later.
    const auto pending = [&] {
      return static_cast<int>(std::count_if(served_.begin(), served_.end(), [](const auto& s) {
        const game::Customer* c = s.get();
        return c && c->status != game::CustomerStatus::movingOut;
      }));
    };
    while (!enough()) {
      progress_(share(), "waiting for an order");
      game::Customer* customer = nullptr;
      // With enough customers served, only their paying is waited for.
      const auto next = [&] { return enough() || (paid_ + pending() < goal && (customer = Waiting()) != nullptr); };
      if (!d_.StepUntil(next, 180.0)) {
        Fail("no customer came to the counter");
        return false;
      }
      if (enough()) break;
      progress_(share(), "cooking " + DishName(customer->orderItemIds.empty() ? -1 : customer->orderItemIds.front()));
      if (!CookFor(*customer)) return false;
    }
    return true;
  }

  bool CookFor(game::Customer& customer) {
    const int dish = customer.orderItemIds.empty() ? -1 : customer.orderItemIds.front();
    const auto kind = Kind(dish);
    const DishRoute* route = kind ? FindDishRoute(*kind) : nullptr;
    const bool cooked = route ? Cook(customer, *route) : d_.Fail("the bot does not cook " + DishName(dish));
    if (!cooked) {
      Fail("cooking " + DishName(dish) + " for " + customer.object()->name() + ": " + d_.lastError());
      return false;
    }
    served_.emplace_back(&customer);
    return true;
  }

  // Career: the sign board tapped with empty hands closes the open day.
  bool Close() {
    game::CareerDay* career = game::CareerDay::instance.get();
    platform::SceneObject* board = Object("Entrance/Sign Board");
    if (!board || !d_.Use(*board)) return false;
    d_.Step(2);
    if (career->phase() == game::CareerDay::Phase::Open) return d_.Fail("the sign board did not close the day");
    return true;
  }

  ServiceResult Fail(const std::string& why) {
    result_.reached = false;
    result_.failure = why;
    result_.customersServed = paid_;
    return result_;
  }
  // Paid customers, with a milestone line for each new one.
  // While it lives, every frame counts the customers who paid (Track), then runs the hook the
  // run had before.
  struct TrackingFrames {
    explicit TrackingFrames(Waiter& w) : d(w.d_), previous(w.d_.onFrame) {
      d.onFrame = [&w, this] {
        w.Track();
        if (previous) previous();
      };
    }
    ~TrackingFrames() { d.onFrame = previous; }
    TrackingFrames(const TrackingFrames&) = delete;
    TrackingFrames& operator=(const TrackingFrames&) = delete;
    Driver& d;
    std::function<void()> previous;
  };

  void Track() {
    while (paid_ < d_.customersPaid()) {
      ++paid_;
      milestone_("customer " + std::to_string(paid_) + " paid, cash " +
                 std::to_string(game::PlayerData::instance ? game::PlayerData::instance->GetPlayerCash() : 0));
    }
  }
  // What kind of dish a menu entry is, or none.
  static std::optional<game::ItemCategory> Kind(int id) {
    const auto* m = game::GameManager::instance.get();
    if (!m || id < 0 || static_cast<std::size_t>(id) >= m->menuItems.size()) return std::nullopt;
    return m->menuItems[static_cast<std::size_t>(id)].itemCategory;
  }
  static std::string DishName(int id) {
    const auto* m = game::GameManager::instance.get();
    return m && id >= 0 && static_cast<std::size_t>(id) < m->menuItems.size()
               ? m->menuItems[static_cast<std::size_t>(id)].itemName
               : "dish " + std::to_string(id);
  }
  game::Customer* Waiting() {
    for (game::Customer* c : d_.world().FindObjectsOfType<game::Customer>()) {
      if (c->status != game::CustomerStatus::waitForOrder) continue;
      const bool known = std::any_of(served_.begin(), served_.end(), [&](const auto& s) { return s.get() == c; });
      if (!known) return c;
    }
    return nullptr;
  }
  platform::SceneObject* Held() const {
    return game::GameController::instance ? game::GameController::instance->GetCurrentPickedItem() : nullptr;
  }
  platform::SceneObject* Object(const std::string& path) {
    platform::SceneObject* o = d_.harness().Find(path);
    if (!o) d_.Fail("no " + path + " in the diner");
    return o;
  }

  bool Open() {
    game::CustomerManager* m = game::CustomerManager::instance.get();
    // A diner that is already open is left alone, and the board is not used.
    if (m && m->canSpawnCustomers) return true;
    platform::SceneObject* board = Object("Entrance/Sign Board");
    if (!board || !d_.Use(*board)) return false;
    d_.Step(2);
    // Reads the flag again after two frames, because using the board is no proof that the diner
    // opened. Text on the instruction line is added to the error as the game's own reason.
    if (!(m && m->canSpawnCustomers)) {
      const auto said = d_.harness().ReadText("HUD/Instruction Line").value_or("");
      return d_.Fail("the sign board did not open the diner" + (said.empty() ? "" : ": " + said));
    }
    return true;
  }

  // Buys what the stock lacks of an item, through the store.
  bool Stock(int itemId, int amount) {
    game::RestaurantManager* r =
        game::ActiveRestaurant();
    if (!r) return d_.Fail("no restaurant");
    bool bought = false;
    // Reads the stock again after each purchase, so it does not matter how many pieces one
    // purchase adds. Nothing is bought when the stock already covers the amount.
    while (r->GetGroceryItemValue(itemId) < amount) {
      // Category 3 is Grocery, as in the script's buy command.
      if (!d_.Buy(3, 0, itemId)) return false;
      bought = true;
    }
    if (bought) d_.CloseStore();
    return true;
  }

  // Picks an item up: the action button on it until it is in the hands.
  bool PickUp(platform::SceneObject& item) {
    if (!d_.Use(item)) return false;
    // Success is judged by the hands, so they must be empty on entry: an item already held would
    // end this wait at once and pass for the new one.
    if (!d_.StepUntil([&] { return Held() != nullptr; }, 1.5)) {
      const auto said = d_.harness().ReadText("HUD/Instruction Line").value_or("");
      return d_.Fail("could not pick up " + item.path() + (said.empty() ? "" : ": " + said));
    }
    Settle();
    return true;
  }
  // Puts the held item on a slot.
  bool PutOn(platform::SceneObject& slot) {
    if (!d_.Use(slot)) return false;
    // The reverse of PickUp: done once the hands are empty, whatever slot the item went to.
    if (!d_.StepUntil([&] { return Held() == nullptr; }, 1.5)) {
      const auto said = d_.harness().ReadText("HUD/Instruction Line").value_or("");
      return d_.Fail("could not put the item on " + slot.path() + (said.empty() ? "" : ": " + said));
    }
    Settle();
    return true;
  }
  // Until the item has glided into the hands or onto its slot: the hands take nothing new before.
  void Settle() {
    d_.Step();
    // Ends when the hands are free or hold something; a held item may still be gliding, which the
    // next wait covers. Neither wait reports a timeout, so the bot simply goes on after the limit.
    d_.StepUntil([] { return !game::kitchen::HandsBusy() || game::GameController::instance->GetCurrentPickedItem(); },
                 3.0);
    d_.StepUntil(
        [] {
          auto* held = game::GameController::instance->GetCurrentPickedItem();
          auto* item = held ? held->GetComponent<game::InteractableObjects>() : nullptr;
          // Empty hands, or an item without this component, count as settled.
          return !item || item->itemCondition != game::ItemState::picking;
        },
        3.0);
  }
  bool Carry(const std::string& from, const std::string& to) {
    platform::SceneObject* item = Object(from);
    if (!item || !PickUp(*item)) return false;
    // The slot is looked up only after the pickup, which takes frames of its own. If this or the
    // placing fails, the item stays in the hands.
    platform::SceneObject* slot = Object(to);
    return slot && PutOn(*slot);
  }

  // Cooks the customer's dish along its route, then serves its plate.
  bool Cook(game::Customer& customer, const DishRoute& route) {
    for (const RouteStep& step : route.steps)
      if (!Run(step)) return false;
    const game::DishInfo* dish = game::FindDish(route.dish);
    return Serve(customer, std::string(dish->plateName), std::string(dish->plateSpotName));
  }
  bool Run(const RouteStep& step) {
    using Kind = RouteStep::Kind;
    if ((step.kind == Kind::Use || step.kind == Kind::Carry) && step.skip && step.skip(d_)) return true;
    switch (step.kind) {
      case Kind::Stock: return Stock(step.item, 1);
      case Kind::Use: {
        platform::SceneObject* target = step.find ? step.find(d_) : Object(step.from);
        return target && d_.Use(*target);
      }
      case Kind::Carry: {
        platform::SceneObject* item = step.find ? step.find(d_) : Object(step.from);
        if (!item || !PickUp(*item)) return false;
        platform::SceneObject* slot = Object(step.to);
        return slot && PutOn(*slot);
      }
      case Kind::Wait:
        return d_.StepUntil([&] { return step.until(d_); }, step.seconds) || d_.Fail(step.failure);
      case Kind::Pause:
        if (step.frames > 0)
          d_.Step(step.frames);
        else
          d_.StepSeconds(step.seconds);
        return true;
    }
    return false;
  }

  // The ready plate onto the serving tray, the tray to the customer's delivery spot.
  bool Serve(game::Customer& customer, const std::string& plate, const std::string& spot) {
    // The plate goes onto the tray on the kitchen's tray slot.
    platform::SceneObject* traySlot = d_.harness().FindIncludingHidden("Service/Tray Slot");
    const game::Indicator* slot = traySlot ? traySlot->GetComponent<game::Indicator>() : nullptr;
    if (!slot) return false;
    if (!slot->isOccupied) {
      if (!d_.StepUntil(
              [&] { return d_.harness().Find("Serving Tray") && Targetable(*d_.harness().Find("Serving Tray")); },
              30.0))
        return d_.Fail("the serving tray did not come back");
      if (!Carry("Serving Tray", "Service/Tray Slot")) return false;
    }
    if (!Carry(plate, spot)) return false;
    platform::SceneObject* tray = Object("Serving Tray");
    if (!tray) return false;
    // The tray takes the plate with it a moment after it is laid on: until then it cannot be taken.
    if (!d_.StepUntil([&] { return Targetable(*tray); }, 3.0))
      return d_.Fail("the serving tray could not be taken after the plate was laid on it");
    if (!PickUp(*tray)) return false;
    const std::string delivery = "Service/Counter Place " + std::to_string(customer.customerTrayId) + "/Delivery Spot";
    platform::SceneObject* at = Object(delivery);
    if (!at || !PutOn(*at)) return false;
    milestone_("served " + customer.object()->name() + " its " + DishName(customer.orderItemIds.front()));
    return true;
  }

  Driver& d_;
  // Kept by reference, as is the progress callback, so both must outlive the Waiter.
  const std::function<void(const std::string&)>& milestone_;
  const std::function<void(double, const std::string&)>& progress_;
  ServiceResult result_;
  // Entries are never removed. A reference can turn null once its customer is gone, which the
  // pending count allows for.
  std::vector<platform::ObjectRef<game::Customer>> served_;  // the ones the bot has served
  int paid_ = 0;
};

}  // namespace

ServiceResult ServeCustomers(Driver& driver, int customers, const std::function<void(const std::string&)>& milestone,
                             const std::function<void(double, const std::string&)>& progress) {
  // Nothing to serve counts as success at once, and the diner is not even opened.
  if (customers <= 0) {
    ServiceResult done;
    done.reached = true;
    return done;
  }
  return Waiter(driver, milestone, progress).Serve(customers);
}

ServiceResult ServeCareerDays(Driver& driver, int days, int customersPerDay,
                              const std::function<void(const std::string&)>& milestone,
                              const std::function<void(double, const std::string&)>& progress) {
  return Waiter(driver, milestone, progress).ServeDays(days, customersPerDay);
}

}  // namespace runner
