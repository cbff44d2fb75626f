/*
 * Runs a bot that renovates the diner and, when customers are asked for, serves them too. Play
 * goes through the steps in a fixed order: start the game, trash, stains, surfaces, equipment,
 * tables, then the service. Each step reads the restaurant's state to pick targets, acts on them
 * through the driver, and then reads the state again to decide whether it succeeded. The first
 * step that fails writes its reason into the shared report and ends the run. Progress is one
 * number over the whole run, so each step gets its own from/to share of it.
 */
#include "runner/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/game_controller.h"
#include "core/game_manager.h"
#include "persistence/player_data.h"
#include "platform/input/first_person_controller.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/scene/scene_object.h"
#include "player/player_controller.h"
#include "renovation/restaurant_manager.h"
#include "renovation/restaurant_paint.h"
#include "runner/driver.h"
#include "runner/game_start.h"
#include "runner/service_bot.h"

namespace runner {
namespace {

// Reading the game's state to choose what to do next is the bot's eyes; everything it does goes
// through the driver's inputs.
class Bot {
 public:
  // The goal is copied, but the driver and both sinks are held by reference and must outlive the
  // bot.
  Bot(Driver& driver, const AutoplayGoal& goal, const MilestoneSink& milestone, const ProgressSink& progress)
      : d_(driver), goal_(goal), milestone_(milestone), report_progress_(progress) {}

  // A step that returns false has already filled in the report through FailStep, so Play hands the
  // report back unchanged. The customer count alone decides whether there is a service: with
  // customers at 0 the run ends after the renovation, whatever days says.
  AutoplayReport Play() {
    const bool service = goal_.customers > 0;
    // Shares of the progress bar: the renovation first, the service after it.
    const double renovation = service ? 0.6 : 1.0;
    d_.SetDeclineOffers(true);
    Phase("starting the game", 0.0);
    if (!StartGame(d_)) return Fail(d_.lastError());
    Milestone("in the diner, cash " + std::to_string(Cash()));
    Phase("removing the trash", 0.02 * renovation);
    if (!Trash(0.02, 0.2, renovation)) return report_;
    Phase("washing the stains", 0.2 * renovation);
    if (!Stains(0.2, 0.35, renovation)) return report_;
    Phase("finishing the walls", 0.35 * renovation);
    if (!Surfaces(0, 0.35, 0.5, renovation)) return report_;
    Phase("finishing the floors", 0.5 * renovation);
    if (!Surfaces(1, 0.5, 0.62, renovation)) return report_;
    Phase("finishing the ceilings", 0.62 * renovation);
    if (!Surfaces(2, 0.62, 0.74, renovation)) return report_;
    Phase("placing the kitchen equipment", 0.74 * renovation);
    if (!Slots(true, 0.74, 0.86, renovation)) return report_;
    Phase("placing the tables", 0.86 * renovation);
    if (!Slots(false, 0.86, 1.0, renovation)) return report_;
    // The steps can succeed by finding nothing to do, for example when a container is missing, so
    // the game's own task list has the last word on whether the diner is ready.
    game::RestaurantManager* r = Restaurant();
    if (!r || !r->taskManager || !r->taskManager->AreAllTasksCompleted())
      return Fail("the diner is furnished but its task list is not done");
    Milestone("renovated and furnished, cash " + std::to_string(Cash()));
    if (!service) {
      report_.reached = true;
      return report_;
    }
    Phase("serving", renovation);
    // The service's milestones pass through Milestone so that they get the same time stamp and
    // also land in the report.
    const auto milestone = [&](const std::string& what) { Milestone(what); };
    const auto progress = [&](double s, const std::string& what) {
      // The service reports its own 0..1, which is mapped onto what the renovation left: with a
      // renovation share of 0.6, half of the service shows as 0.6 + 0.4 * 0.5 = 0.8.
      report_progress_(renovation + (1.0 - renovation) * s, what);
    };
    ServiceResult served = goal_.days > 0 ? ServeCareerDays(d_, goal_.days, goal_.customers, milestone, progress)
                                          : ServeCustomers(d_, goal_.customers, milestone, progress);
    // Copied before the result is checked, so a service that fails still reports the customers and
    // days it managed.
    report_.customersServed = served.customersServed;
    report_.days = served.days;
    if (!served.reached) return Fail(served.failure);
    report_.reached = true;
    progress_(1.0);
    return report_;
  }

 private:
  game::RestaurantManager* Restaurant() const {
    return game::ActiveRestaurant();
  }
  int Cash() const { return game::PlayerData::instance ? game::PlayerData::instance->GetPlayerCash() : 0; }

  // The label is kept because later progress_ calls within the step send it again with each new
  // share.
  void Phase(const std::string& what, double share) {
    phase_ = what;
    progress_(share);
  }
  void progress_(double share) { report_progress_(share, phase_); }

  void Milestone(const std::string& what) {
    // The stamp is the world's time, not the wall clock. A line longer than 159 characters is cut,
    // and the report and the sink receive the same text.
    char line[160];
    std::snprintf(line, sizeof line, "[%8.1f s] %s", d_.world().time(), what.c_str());
    report_.milestones.push_back(line);
    milestone_(line);
  }

  // Milestones and service figures already in the report are kept, so a failed run still shows how
  // far it got.
  AutoplayReport Fail(const std::string& why) {
    report_.reached = false;
    report_.failure = why;
    return report_;
  }

  // The shown children of a container, nearest to the player first.
  platform::SceneObject* NearestShown(platform::SceneObject* container,
                                      const std::vector<platform::SceneObject*>& skip) {
    // A missing container counts as an empty one, which ends the caller's loop. The skip list
    // holds targets that already failed; without it the same nearest object would be returned
    // forever. Distance is a straight line, and on a tie the earlier child wins.
    if (!container) return nullptr;
    const glm::vec3 at = platform::FirstPersonController::instance()->object()->position();
    platform::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < container->childCount(); ++i) {
      platform::SceneObject* o = container->GetChild(i);
      if (!o->activeInHierarchy() || std::find(skip.begin(), skip.end(), o) != skip.end()) continue;
      const float distance = glm::length(o->position() - at);
      if (distance < bestDistance) {
        bestDistance = distance;
        best = o;
      }
    }
    return best;
  }

  int ShownCount(platform::SceneObject* container) {
    int n = 0;
    if (container)
      for (int i = 0; i < container->childCount(); ++i) n += container->GetChild(i)->activeInHierarchy() ? 1 : 0;
    return n;
  }

  bool ActOn(platform::SceneObject& target) { return d_.Use(target); }

  // Takes the nearest piece again after each removal, as the player has moved by then. With 20
  // pieces, a share of 0.02 to 0.2 and a scale of 0.6, the fifth removal reports (0.02 + 0.18 * 5
  // / 20) * 0.6 = 0.039.
  bool Trash(double from, double to, double scale) {
    game::RestaurantManager* r = Restaurant();
    platform::SceneObject* container = r ? r->restaurantData.trashObjectsPrefab.get() : nullptr;
    const int total = ShownCount(container);
    // Nothing shown means the work is already done. Returning here also keeps the total, the
    // divisor in the progress sum, from being zero.
    if (total == 0) return true;
    if (!d_.SelectTool("Dustbin")) return FailStep("the trash bag: " + d_.lastError());
    std::vector<platform::SceneObject*> skipped;
    int removed = 0;
    while (platform::SceneObject* trash = NearestShown(container, skipped)) {
      if (!ActOn(*trash)) {
        // A piece that could not be used is not tried again in this run; the count after the loop
        // decides whether that matters.
        skipped.push_back(trash);
        continue;
      }
      // The trash rests in the bin a moment before it goes.
      d_.Step(2);
      ++removed;
      progress_((from + (to - from) * removed / total) * scale);
    }
    // Gives the last pieces time to leave the bin, since they would otherwise still be counted as
    // shown.
    d_.StepSeconds(1.0);
    if (ShownCount(container) > 0)
      return FailStep(std::to_string(ShownCount(container)) + " pieces of trash left: " + d_.lastError());
    Milestone("trash: " + std::to_string(total) + " pieces removed");
    return true;
  }

  // Works like Trash, but here one target takes many frames, so Wash checks for itself that the
  // stain is gone before it is counted.
  bool Stains(double from, double to, double scale) {
    game::RestaurantManager* r = Restaurant();
    platform::SceneObject* container = r ? r->restaurantData.wallStainsPrefab.get() : nullptr;
    const int total = ShownCount(container);
    if (total == 0) return true;
    if (!d_.SelectTool("waterShower")) return FailStep("the water spray: " + d_.lastError());
    std::vector<platform::SceneObject*> skipped;
    int washed = 0;
    while (platform::SceneObject* stain = NearestShown(container, skipped)) {
      if (!Wash(*stain)) {
        skipped.push_back(stain);
        continue;
      }
      ++washed;
      progress_((from + (to - from) * washed / total) * scale);
    }
    if (ShownCount(container) > 0)
      return FailStep(std::to_string(ShownCount(container)) + " stains left: " + d_.lastError());
    Milestone("stains: " + std::to_string(total) + " washed");
    return true;
  }

  // Stands a step in front of the stain, holds the use control and sweeps the crosshair, and
  // with it the jet, over the stain.
  bool Wash(platform::SceneObject& stain) {
    const glm::vec3 p = stain.position();
    const glm::vec3 normal = stain.forward();
    glm::vec3 front = p + normal * 1.3f;
    // The spot is put at the player's own height, as the stain hangs on the wall above or below
    // it. If that spot can't be reached, GoTo on the stain itself is the second try.
    front.y = platform::FirstPersonController::instance()->object()->position().y;
    if (!d_.WalkTo(front, 0.25f) && !d_.GoTo(stain)) return false;
    d_.LookAt(p);
    d_.ActionDown("Use");
    // One frame has to pass with the control held before the game can have reacted to it, so the
    // spray is looked up only after this step.
    d_.Step();
    platform::SceneObject* spray =
        game::PlayerController::instance ? game::PlayerController::instance->particalSystem.get() : nullptr;
    if (!spray) {
      // The control is released on this path as well, or it would stay held during whatever the
      // driver does next.
      d_.ActionUp("Use");
      return d_.Fail("the water spray did not start");
    }
    const auto* renderer = stain.GetComponent<platform::MeshRenderer>();
    const glm::vec3 size = renderer ? renderer->size : glm::vec3(0.6f, 0.5f, 0.0f);
    platform::FirstPersonController* body = platform::FirstPersonController::instance();
    const platform::SceneObject* eye = body->viewObject ? body->viewObject.get() : body->object();
    // Measured along the wall's normal, so standing off to one side does not lengthen it. The
    // floor of 0.3 keeps the division below from giving extreme angles when the eye is almost at
    // the wall.
    const float distance = std::max(0.3f, std::abs(glm::dot(p - eye->position(), normal)));
    // The swing reaches 0.45 of the size to either side of the centre, just inside the edge. For a
    // stain 0.6 wide seen from 1.3 away it is atan(0.27 / 1.3), about 11.7 degrees.
    const float yawSwing = glm::degrees(std::atan(0.45f * size.x / distance));
    const float pitchSwing = glm::degrees(std::atan(0.45f * size.y / distance));
    const float yaw = body->yaw(), pitch = body->pitch();
    const double dt = d_.harness().frameSeconds();
    // Ends as soon as the stain is hidden, or after 1800 frames, which is 30 simulated seconds at
    // 60 frames per second.
    for (int f = 0; f < 1800 && stain.activeInHierarchy(); ++f) {
      const auto t = static_cast<float>(f * dt);
      // The two waves run at different speeds, so the path crosses the stain's area instead of
      // repeating a single line. It starts at one side, at mid height.
      d_.TurnTo(yaw + yawSwing * std::cos(t * 2.3f), pitch + pitchSwing * std::sin(t * 5.1f));
      d_.Step();
    }
    d_.ActionUp("Use");
    // Lets the game see the release before the next walk or tool change.
    d_.Step();
    if (stain.activeInHierarchy()) return d_.Fail("the spray did not wash " + stain.path());
    return true;
  }

  // The cheapest item of a store sub-category.
  int Cheapest(game::CategoryName category, int subCatId) {
    // Looks at ids 0 to 15 and returns the id, not the price; -1 means the store has nothing
    // there. With equal prices the lowest id wins. The game manager must already exist.
    game::GameManager* m = game::GameManager::instance.get();
    int best = -1, price = std::numeric_limits<int>::max();
    for (int id = 0; id < 16; ++id)
      if (const game::ItemData* item = m->GetItem(category, subCatId, id); item && item->itemPrice < price) {
        price = item->itemPrice;
        best = id;
      }
    return best;
  }

  // One template serves walls, floors and ceilings, which are separate types sharing
  // isPaintApplied. Empty references are passed over.
  template <class Surface>
  std::vector<platform::SceneObject*> Unfinished(const std::vector<platform::ObjectRef<Surface>>& list) {
    std::vector<platform::SceneObject*> out;
    for (const auto& s : list)
      if (s && !s->isPaintApplied) out.push_back(s->object());
    return out;
  }

  // The kind picks three things at once: the surface list, the name in messages and the store
  // sub-category. The numbering 0 walls, 1 floors, 2 ceilings must therefore stay the same in all
  // three.
  bool Surfaces(int kind, double from, double to, double scale) {
    static const char* const names[] = {"walls", "floors", "ceilings"};
    game::RestaurantManager* r = Restaurant();
    if (!r) return FailStep("no restaurant");
    const auto unfinished = [&] {
      return kind == 0   ? Unfinished(r->restaurantData.walls)
             : kind == 1 ? Unfinished(r->restaurantData.floors)
                         : Unfinished(r->restaurantData.ceilings);
    };
    auto todo = unfinished();
    const auto total = todo.size();
    if (todo.empty()) return true;
    // One finish is chosen and bought before the loop, and the surfaces are then worked through
    // with it.
    const int finish = Cheapest(game::CategoryName::RestaurantPaint, kind);
    if (finish < 0) return FailStep(std::string("the store has no finish for the ") + names[kind]);
    if (!d_.Buy(static_cast<int>(game::CategoryName::RestaurantPaint), kind, finish))
      return FailStep(std::string("buying the finish for the ") + names[kind] + ": " + d_.lastError());
    d_.CloseStore();
    std::size_t done = 0;
    std::vector<platform::SceneObject*> failed;
    for (platform::SceneObject* surface : todo) {
      if (!ActOn(*surface)) {
        failed.push_back(surface);
        continue;
      }
      ++done;
      progress_((from + (to - from) * static_cast<double>(done) / static_cast<double>(total)) * scale);
    }
    // The lists are read afresh, so success rests on isPaintApplied and not on how many uses the
    // driver reported as done.
    if (!unfinished().empty())
      return FailStep(std::to_string(unfinished().size()) + " " + names[kind] + " left unfinished: " + d_.lastError());
    Milestone(std::string(names[kind]) + ": " + std::to_string(total) + " finished");
    return true;
  }

  // Buys and places one piece per slot. Unlike the trash and stain steps, it stops at the first
  // slot that fails instead of skipping it.
  bool Slots(bool kitchen, double from, double to, double scale) {
    game::RestaurantManager* r = Restaurant();
    if (!r) return FailStep("no restaurant");
    // A reference, not a copy: the check after placing must see the placeObjectRef that the game
    // has just set.
    auto& slots = kitchen ? r->restaurantData.placableKitchenEquipments : r->restaurantData.placableItems;
    const auto category = kitchen ? game::CategoryName::KitchenEquipment : game::CategoryName::Furniture;
    const char* what = kitchen ? "kitchen equipment" : "tables";
    std::size_t placed = 0;
    // At least 1, so the progress division holds even when no slot belongs to a task.
    const auto total = static_cast<double>(std::max(1, game::TaskedSlotCount(slots)));
    for (std::size_t i = 0; i < slots.size(); ++i) {
      // Decorations are for looks: the diner opens without them.
      if (slots[i].itemId >= 0 || slots[i].placeObjectRef || slots[i].holdsDecoration()) continue;
      // A piece bought in an earlier run and never placed goes in first: it is paid for.
      int item = -1;
      for (int id = 0; id < 16 && item < 0; ++id)
        if (const game::ItemData* owned = game::GameManager::instance->GetItem(category, slots[i].subCatId, id);
            owned && r->OwnedUnplacedCount(*owned) > 0)
          item = id;
      if (item < 0) item = Cheapest(category, slots[i].subCatId);
      if (item < 0) return FailStep(std::string("the store has nothing for slot ") + std::to_string(i));
      if (!d_.Buy(static_cast<int>(category), slots[i].subCatId, item))
        return FailStep(std::string("buying ") + what + ": " + d_.lastError());
      // The store is closed before the bot turns to the slot in the world.
      d_.CloseStore();
      platform::SceneObject* slot = slots[i].indicatorPos.get();
      if (!slot || !ActOn(*slot)) return FailStep(std::string("placing ") + what + ": " + d_.lastError());
      d_.Step(3);
      // A use that went through does not prove that the piece arrived, so the slot itself is
      // checked after a few frames.
      if (!slots[i].placeObjectRef) return FailStep(std::string("the slot ") + slot->path() + " took nothing");
      d_.ForgetFloor();
      ++placed;
      progress_((from + (to - from) * static_cast<double>(placed) / total) * scale);
    }
    // When the slots were already filled there is no milestone, but the step still succeeds.
    if (placed > 0)
      Milestone(std::string(what) + ": " + std::to_string(placed) + " placed, cash " + std::to_string(Cash()));
    return true;
  }

  // Lets a step record its reason and return false in one statement.
  bool FailStep(const std::string& why) {
    Fail(why);
    return false;
  }

  Driver& d_;
  AutoplayGoal goal_;
  const MilestoneSink& milestone_;
  const ProgressSink& report_progress_;
  std::string phase_;
  AutoplayReport report_;
};

}  // namespace

// The bot lives only for this call, so the references it holds to the caller's driver and sinks
// stay valid throughout.
AutoplayReport RunAutoplay(Driver& driver, const AutoplayGoal& goal, const MilestoneSink& milestone,
                           const ProgressSink& progress) {
  return Bot(driver, goal, milestone, progress).Play();
}

}  // namespace runner
