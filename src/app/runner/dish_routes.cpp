/*
 * Describes how a burger and a portion of fries are made, as ordered lists of steps for a runner
 * to carry out; nothing here moves the player. A step names its objects by path, or finds them
 * with a function when a name is not enough. Probes read the game's state to skip a step already
 * done or to tell when a wait is over. The routes are built once and kept, so their probes and
 * finders capture nothing and look up the current objects at each call.
 */
#include "runner/dish_routes.h"

#include <string>
#include <utility>

#include "core/dishes.h"
#include "core/game_controller.h"
#include "kitchen/basket.h"
#include "kitchen/burger.h"
#include "kitchen/fries.h"
#include "kitchen/fries_recipe.h"
#include "kitchen/fryer.h"
#include "kitchen/item_ids.h"
#include "kitchen/machines.h"
#include "kitchen/peeler.h"
#include "kitchen/plate.h"
#include "kitchen/stove.h"
#include "platform/physics/collider.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "runner/driver.h"

namespace runner {
namespace {

using game::kBunId, game::kCheeseId, game::kOnionId, game::kPattyId, game::kPotatoId, game::kTomatoId;

// The order of these constants matters: kStove is built from kStations, and constants in one file
// are initialised from top to bottom.
const std::string kShelf = "Restaurant/Kitchen/Grocery Shelf/";
const std::string kBoard = "Restaurant/Kitchen/Cutting Board Place/Cutting Board";
const std::string kStations = "Restaurant/Kitchen/Stations/";
const std::string kStove = kStations + "Stove/";

// The helpers below start from this and fill in just the fields their kind needs; the others keep
// their defaults.
RouteStep Step(RouteStep::Kind kind) {
  RouteStep step;
  step.kind = kind;
  return step;
}
RouteStep Stock(int item) {
  RouteStep step = Step(RouteStep::Kind::Stock);
  step.item = item;
  return step;
}
// The target's path goes into `from`, the same field that Carry uses for the object it picks up.
RouteStep Use(std::string path) {
  RouteStep step = Step(RouteStep::Kind::Use);
  step.from = std::move(path);
  return step;
}
// For a target that is found by a function instead of a path. When the skip probe answers true,
// the step is not needed.
RouteStep Use(Finder find, Probe skip) {
  RouteStep step = Step(RouteStep::Kind::Use);
  step.find = std::move(find);
  step.skip = std::move(skip);
  return step;
}
RouteStep Carry(std::string from, std::string to, Probe skip = nullptr) {
  RouteStep step = Step(RouteStep::Kind::Carry);
  step.from = std::move(from);
  step.to = std::move(to);
  step.skip = std::move(skip);
  return step;
}
// For objects whose name does not tell which one to take, such as a warm bun among several buns.
// The finder may return null when there is none.
RouteStep Carry(Finder find, std::string to) {
  RouteStep step = Step(RouteStep::Kind::Carry);
  step.find = std::move(find);
  step.to = std::move(to);
  return step;
}
// The failure text belongs to the step, so a wait that runs out can say which part of the cooking
// went wrong.
RouteStep Wait(Probe until, double seconds, std::string failure) {
  RouteStep step = Step(RouteStep::Kind::Wait);
  step.until = std::move(until);
  step.seconds = seconds;
  step.failure = std::move(failure);
  return step;
}
// Both pauses share one kind and differ in the field they set, seconds here and frames in the
// other.
RouteStep PauseSeconds(double seconds) {
  RouteStep step = Step(RouteStep::Kind::Pause);
  step.seconds = seconds;
  return step;
}
RouteStep PauseFrames(int frames) {
  RouteStep step = Step(RouteStep::Kind::Pause);
  step.frames = frames;
  return step;
}

// The dish must be in the dish table, because the lookup result is used without a check. That
// holds for the two dishes the routes below pass in.
std::string PlateOf(game::ItemCategory dish) { return std::string(game::FindDish(dish)->plateName); }
std::string PlateSlotOf(game::ItemCategory dish) { return std::string(game::FindDish(dish)->plateSlotPath); }

// --- What the routes wait for -------------------------------------------------------------------

bool KnifeInPlace(Driver&) {
  // Lets a route leave out carrying the knife when it already lies on the board, for instance from
  // the dish made before. With no machines object it also answers true, so the step is skipped.
  const game::Machines* machine = game::Machines::instance.get();
  return !machine || machine->isKnifePlaced;
}

// A dish's plate travels on the tray to the customer's table and comes back empty to its start
// place when the customer has eaten: until then the one plate of that dish cannot be laid out.
bool PlateBack(Driver& d, bool fries) {
  // A plate counts when it is of the right kind, not ready for serving, can be targeted and is off
  // the tray. A burger plate must also be empty, so one that still carries layers does not end the
  // wait. The tray is looked up even while hidden.
  for (const game::Plate* p : d.world().FindObjectsOfType<game::Plate>())
    if (p->isFriesPlate == fries && !p->readForServing && Targetable(*p->object()) &&
        (fries || p->burgerPlateState == game::BurgerPlateState::Empty) &&
        !p->object()->IsChildOf(d.harness().FindIncludingHidden("Serving Tray")))
      return true;
  return false;
}
bool BurgerPlateBack(Driver& d) { return PlateBack(d, false); }
bool FriesPlateBack(Driver& d) { return PlateBack(d, true); }

// Warm once they can be taken again: the stove gives their colliders back at the end.
platform::SceneObject* WarmBun(Driver&) {
  // Shelf buns are left out, so only a bun in preparation can match. The burger route uses this
  // both to end its wait and to find what to carry, so the two can't disagree about what a warm
  // bun is.
  for (const game::Burger* b : game::GameController::instance->world().FindObjectsOfType<game::Burger>())
    if (b->isBurgerBunWarm && !b->isShelfItem && Targetable(*b->object())) return b->object();
  return nullptr;
}

platform::SceneObject* CutFries(Driver& d) {
  // Fries already under the bowl are left out; otherwise the finder could pick up the portion that
  // has just been put there.
  for (game::Fries* f : d.world().FindObjectsOfType<game::Fries>())
    if (Targetable(*f->object()) &&
        !f->object()->IsChildOf(d.harness().FindIncludingHidden("Restaurant/Kitchen/Stations/Bowl")))
      return f->object();
  return nullptr;
}

// Looked up when the step runs, since the stove's object may not exist yet when the route is
// built. Null means there is no stove.
platform::SceneObject* StoveObject(Driver&) {
  return game::Stove::instance ? game::Stove::instance->object() : nullptr;
}
platform::SceneObject* FryerObject(Driver&) {
  return game::Fryer::instance ? game::Fryer::instance->object() : nullptr;
}

using game::ItemCategory;

DishRoute BurgerRoute() {
  // The five ingredients are stocked before anything is carried. The patty goes on the stove
  // before the board work, so it cooks while the vegetables and the bun are being cut. The layers
  // then follow a fixed order: warm bun, patty, tomato, onion, cheese.
  return {ItemCategory::burger,
          {
              Stock(kPattyId),
              Stock(kBunId),
              Stock(kOnionId),
              Stock(kTomatoId),
              Stock(kCheeseId),
              Use(StoveObject,
                  [](Driver&) {
                    // With the stove already on, or with no stove at all, the step is left out.
                    const game::Stove* stove = game::Stove::instance.get();
                    return !stove || stove->stoveState == game::StoveState::StoveON;
                  }),
              Carry(kShelf + "Patty Shelf", kStove + "Patty Slot"),
              Carry(kShelf + "Bun Shelf", kBoard + "/Bun Slot"),
              Carry(kShelf + "Onion Shelf", kBoard + "/Onion Slot"),
              Carry(kShelf + "Tomato Shelf", kBoard + "/Tomato Slot"),
              Carry("Knife", kBoard + "/Knife Slot", KnifeInPlace),
              Use(kBoard),
              Wait(
                  [](Driver& d) {
                    // All three results must exist, because later steps carry each of them by
                    // name. Going on after the first would let a carry look for a piece that has
                    // not been cut yet.
                    return d.harness().Find("BunHalves") && d.harness().Find("ChoppedOnion") &&
                           d.harness().Find("ChoppedTomato");
                  },
                  6.0, "the cutting board cut nothing"),
              Wait(BurgerPlateBack, 60.0, "the burger plate did not come back"),
              Carry(PlateOf(ItemCategory::burger), PlateSlotOf(ItemCategory::burger)),
              // The bun halves warm on the stove while the patty finishes.
              Carry("BunHalves", kStove + "Bun Slot"),
              Wait([](Driver& d) { return WarmBun(d) != nullptr; }, 15.0, "the bun halves did not warm"),
              // The plate has moved onto its slot: its layer slots are found by name.
              Carry(WarmBun, "Bun Layer Slot"),
              Carry("CookedPatty", "Patty Layer Slot"),
              Carry("ChoppedTomato", "Tomato Layer Slot"),
              Carry("ChoppedOnion", "Onion Layer Slot"),
              Carry(kShelf + "Cheese Shelf", "Cheese Layer Slot"),
              PauseSeconds(1.5),
          }};
}

DishRoute FriesRoute() {
  // The potato is peeled, then cut, and the fries go into the bowl, which goes to the fryer. The
  // fries plate has to be on its slot before the basket is moved, as that is where the fries are
  // poured.
  return {ItemCategory::fries,
          {
              Stock(kPotatoId),
              Carry(kShelf + "Potato Shelf", kBoard + "/Potato Slot"),
              Carry("Peeler", kBoard + "/Peeler Slot"),
              // Peeled when the peeler has gone back to its place.
              Wait(
                  [](Driver&) {
                    // Both conditions are needed: the potato is peeled, and the peeler has an
                    // enabled collider again.
                    const game::Peeler* peeler = game::Peeler::instacne.get();
                    return peeler && peeler->isPtatoPeeled && Targetable(*peeler->object());
                  },
                  6.0, "the peeler did not peel the potato"),
              Carry("Knife", kBoard + "/Knife Slot", KnifeInPlace),
              Use(kBoard),
              Wait([](Driver& d) { return CutFries(d) != nullptr; }, 6.0, "the cutting board cut no fries"),
              Carry("Bowl", kStations + "Bowl Table/Bowl Table Slot",
                    [](Driver&) {
                      // A bowl that is already in place is not carried a second time.
                      const game::FriesRecipe* recipe = game::FriesRecipe::friesRecipe.get();
                      return !recipe || recipe->isBowlPlaced;
                    }),
              Use(FryerObject,
                  [](Driver&) {
                    // The same rule as for the stove: a fryer that is on, or missing, needs no
                    // use.
                    const game::Fryer* fryer = game::Fryer::instance.get();
                    return !fryer || fryer->fryeState == game::FryerState::FryerON;
                  }),
              Carry(CutFries, "Fries Slot"),
              Carry("Bowl", "Bowl Fryer Slot"),
              // The fries plate waits on its slot for the basket.
              Wait(FriesPlateBack, 60.0, "the fries plate did not come back"),
              Carry(PlateOf(ItemCategory::fries), PlateSlotOf(ItemCategory::fries)),
              // Fried when the basket can be taken out again.
              Wait(
                  [](Driver&) {
                    // A filled basket alone is not enough, since the next step has to pick it up
                    // and needs a collider that is enabled.
                    const game::Basket* basket = game::Basket::basket.get();
                    return basket && basket->filledWithFries && Targetable(*basket->object());
                  },
                  15.0, "the fryer fried nothing"),
              Carry("Basket", kStations + "Basket Slot"),
              Wait(
                  [](Driver& d) {
                    // Only a fries plate ends this wait. A burger plate that happens to be ready
                    // at the same time is ignored.
                    for (const game::Plate* p : d.world().FindObjectsOfType<game::Plate>())
                      if (p->isFriesPlate && p->readForServing) return true;
                    return false;
                  },
                  10.0, "the basket poured no fries onto the plate"),
              PauseFrames(3),
          }};
}

}  // namespace

const DishRoute* FindDishRoute(game::ItemCategory dish) {
  // Built on the first call and never changed afterwards, so the returned pointer stays valid and
  // callers may keep it. A dish without a route gives null.
  static const std::vector<DishRoute> routes{BurgerRoute(), FriesRoute()};
  for (const DishRoute& route : routes)
    if (route.dish == dish) return &route;
  return nullptr;
}

bool Targetable(const platform::SceneObject& o) {
  // One enabled collider anywhere in the object's subtree is enough. A plate whose own collider is
  // off but whose child has one switched on still counts; an object with no colliders at all does
  // not.
  for (const platform::Collider* c : o.GetComponents<platform::Collider>())
    if (c->isActiveAndEnabled()) return true;
  for (int i = 0; i < o.childCount(); ++i)
    if (Targetable(*o.GetChild(i))) return true;
  return false;
}

}  // namespace runner
