/*
 * Turns a bot's or a script's intentions into game input and ticks the harness so that they take
 * effect. The high-level calls stack up: Use calls GoTo, which searches a grid of floor cells,
 * follows the way found with the move axes and turns the view with the look axes. Every input ends
 * in one of the small recorded methods (SetMove, Look, PressButton and the like), which note it
 * under the number of ticks done so far. Input alone changes little until Step runs the next tick.
 * Failures go through Fail, which keeps a message for lastError and returns false.
 */
#include "runner/driver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <queue>

#include "core/catalogue.h"
#include "core/game_controller.h"
#include "core/game_manager.h"
#include "platform/input/first_person_controller.h"
#include "platform/input/input_actions.h"
#include "platform/input/input_state.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/selectable.h"
#include "player/interactable_objects.h"
#include "player/player_controller.h"
#include "player/player_intraction.h"

namespace runner {
namespace {

constexpr const char* kConfirm = "HUD/Buy Confirm Panel/Confirm";
constexpr const char* kResponseOk = "HUD/Buy Response Panel/OK";

// World bounds of the colliders of an object and its children that the interaction ray can hit
// (a hidden slot above a station is no part of it), or none.
std::optional<platform::Bounds> BoundsOf(platform::SceneObject& target) {
  // Stays empty until the first enabled collider is met, so a target without one is not taken for
  // a box at the origin. Callers then fall back to the object's position.
  std::optional<platform::Bounds> out;
  // A stack instead of recursion. The order of the visit does not matter, as the boxes are only
  // merged by minimum and maximum.
  std::vector<platform::SceneObject*> todo{&target};
  while (!todo.empty()) {
    platform::SceneObject* o = todo.back();
    todo.pop_back();
    for (platform::Collider* c : o->GetComponents<platform::Collider>()) {
      if (!c->isActiveAndEnabled()) continue;
      const platform::Bounds b = c->bounds();
      if (!out) {
        out = b;
      } else {
        out->min = glm::min(out->min, b.min);
        out->max = glm::max(out->max, b.max);
      }
    }
    for (int i = 0; i < o->childCount(); ++i) todo.push_back(o->GetChild(i));
  }
  return out;
}

// Distance on the floor plane from a point to the box's footprint. On each axis at most one of the
// two differences is positive: for a box from x 2 to 4 and p.x = 1 the gap is max(1, 0, -3) = 1.
// Over, under or inside the footprint the result is 0, which GoTo treats as a case of its own.
float FlatDistanceToRect(glm::vec3 p, const platform::Bounds& b) {
  const float dx = std::max({b.min.x - p.x, 0.0f, p.x - b.max.x});
  const float dz = std::max({b.min.z - p.z, 0.0f, p.z - b.max.z});
  return std::sqrt(dx * dx + dz * dz);
}

// Distance on the floor plane; heights are ignored, so eye, feet and cell centres can be mixed.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

// ------------------------------------------------------------------------------------ time

void Driver::Step(int frames) {
  // The counter goes up after the tick, so an input given before the first tick is recorded under
  // frame 0. DeclineOffer comes after the count, and its tap therefore belongs to the following
  // frame. The clock covers the harness tick alone, and onFrame runs last so that it sees the
  // counts of the finished frame.
  for (int i = 0; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    harness_.Step();
    lastTick_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frame_;
    payments_.Update(world());
    recording_.frames = frame_;
    if (declineOffers_) DeclineOffer();
    if (onFrame) onFrame();
  }
}

void Driver::StepSeconds(double seconds) {
  const double dt = harness_.frameSeconds();
  // Part frames are rounded up: with frames of 1/60 s, 0.11 s is 6.6 frames and steps 7. The small
  // subtraction keeps rounding noise from adding a frame, so 6.0000001 still gives 6. A negative
  // time steps nothing.
  const auto frames = static_cast<int>(std::ceil(seconds / dt - 1e-6));
  Step(std::max(frames, 0));
}

// The condition is asked before each step, so one that already holds costs no frame, and once more
// after the last step, so one that comes true right at the limit still counts. With maxSeconds at
// 0 it is asked once and nothing is stepped.
bool Driver::StepUntil(const std::function<bool()>& condition, double maxSeconds) {
  const double dt = harness_.frameSeconds();
  for (double t = 0.0; t < maxSeconds; t += dt) {
    if (condition()) return true;
    Step();
  }
  return condition();
}

// ------------------------------------------------------------------------------------ raw inputs

void Driver::Record(InputEvent::Kind kind, std::string text, float x, float y) {
  if (!recordInputs_) return;
  InputEvent event;
  // The number of ticks done so far: a replay has to give the event when its own count is the
  // same, before the tick that follows.
  event.frame = frame_;
  event.kind = kind;
  event.text = std::move(text);
  event.x = x;
  event.y = y;
  recording_.events.push_back(std::move(event));
}

bool Driver::LoadScene(const std::string& name) {
  // Recorded before the outcome is known, so a load that fails is in the recording too. The same
  // holds for button presses and taps.
  Record(InputEvent::Kind::Scene, name);
  // The map describes the floor of the scene being left. Kept, it would send walks through the new
  // scene's walls.
  ForgetFloor();
  if (!harness_.LoadScene(name)) return Fail("no scene '" + name + "'");
  return true;
}

void Driver::SetMove(glm::vec2 axes) {
  platform::InputState& input = platform::PlayerInput::Of(world()).state;
  // The axes are a held state, so only a change is written and recorded. FollowPath can call this
  // every frame without filling the recording with equal events.
  if (input.move == axes) return;
  Record(InputEvent::Kind::Move, {}, axes.x, axes.y);
  input.move = axes;
}

void Driver::Look(glm::vec2 units) {
  Record(InputEvent::Kind::Look, {}, units.x, units.y);
  // Added rather than assigned: two looks before the same tick sum up, and each is recorded with
  // its own share.
  platform::PlayerInput::Of(world()).state.look += units;
}

bool Driver::PressButton(const std::string& path) {
  Record(InputEvent::Kind::Press, path);
  if (!harness_.PressButton(path)) return Fail(harness_.lastError());
  return true;
}

bool Driver::TapAt(glm::vec2 point) {
  Record(InputEvent::Kind::Tap, {}, point.x, point.y);
  if (!harness_.TapAt(point)) return Fail(harness_.lastError());
  return true;
}

void Driver::ActionDown(std::string_view action) {
  Record(InputEvent::Kind::ActionDown, std::string(action));
  platform::InputActions::Of(world()).Press(action);
}

void Driver::ActionUp(std::string_view action) {
  Record(InputEvent::Kind::ActionUp, std::string(action));
  platform::InputActions::Of(world()).Release(action);
}

// Goes through the same methods as live input, so errors are reported alike and, with recording
// on, the replay is itself recorded. The event's frame is not looked at here; the caller has to
// apply it at the right moment.
bool Driver::Apply(const InputEvent& e) {
  switch (e.kind) {
    case InputEvent::Kind::Scene:
      return LoadScene(e.text);
    case InputEvent::Kind::Move:
      SetMove({e.x, e.y});
      return true;
    case InputEvent::Kind::Look:
      Look({e.x, e.y});
      return true;
    case InputEvent::Kind::Press:
      return PressButton(e.text);
    case InputEvent::Kind::Tap:
      return TapAt({e.x, e.y});
    case InputEvent::Kind::ActionDown:
      ActionDown(e.text);
      return true;
    case InputEvent::Kind::ActionUp:
      ActionUp(e.text);
      return true;
  }
  return false;
}

bool Driver::DeclineOffer() {
  // Searched for only while the reference is empty, since this runs after every frame when offers
  // are declined.
  if (!shortcutPanels_) shortcutPanels_ = harness_.Find("Shortcut Panels");
  platform::SceneObject* panels = shortcutPanels_.get();
  if (!panels) return false;
  for (int i = 0; i < panels->childCount(); ++i) {
    platform::SceneObject* panel = panels->GetChild(i);
    // Returns at the first shown panel, so if two are open the second is left for the next call.
    // The result is that of the tap: true only when the close button could be pressed.
    if (panel->activeInHierarchy()) return PressButton(panel->path() + "/Content/Close");
  }
  return false;
}

// Returns false so that callers can write `return Fail(...)`. A later success does not clear the
// message, so lastError means something only after a call has failed.
bool Driver::Fail(std::string message) {
  lastError_ = std::move(message);
  return false;
}

// ------------------------------------------------------------------------------------ looking

platform::FirstPersonController* Driver::Body() const { return platform::FirstPersonController::instance(); }

// Without a view object the eye is taken at nine tenths of the body's height above its position:
// 1.62 m up for a height of 1.8. Without a body the origin is returned, so callers check for one
// first.
glm::vec3 Driver::Eye() const {
  platform::FirstPersonController* body = Body();
  if (!body) return glm::vec3(0.0f);
  if (const platform::SceneObject* view = body->viewObject.get()) return view->position();
  return body->object()->position() + glm::vec3(0.0f, body->height * 0.9f, 0.0f);
}

bool Driver::LookAt(glm::vec3 point) {
  platform::FirstPersonController* body = Body();
  if (!body) return Fail("no player in this scene");
  const glm::vec3 d = point - Eye();
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // The point is at the eye itself and gives no direction; the view is left as it is and no frame
  // is stepped.
  if (flat < 1e-5f && std::abs(d.y) < 1e-5f) return true;
  // Yaw 0 faces +z and 90 faces +x, the same convention FollowPath uses for its forward vector.
  // Pitch grows downwards, hence -d.y: a point 1 m ahead and 1 m below the eye gives 45 degrees.
  if (!TurnTo(glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(-d.y, flat)))) return false;
  Step();
  return true;
}

bool Driver::TurnTo(float yaw, float pitch) {
  platform::FirstPersonController* body = Body();
  if (!body) return Fail("no player in this scene");
  // The shorter way round, between -180 and 180: from 350 to 10 degrees the plain difference is
  // -340, which becomes 20.
  const float dyaw = std::remainder(yaw - body->yaw(), 360.0f);
  // The target is clamped before the difference is taken, so a pitch out of range turns the view
  // just to its limit.
  const float dpitch = std::clamp(pitch, body->minPitch, body->maxPitch) - body->pitch();
  // Degrees the view turns per unit of look input. Dividing by it undoes the controller's scaling:
  // at 2 degrees per unit, a turn of 20 degrees needs 10 units. That is also why zero sensitivity
  // has to be refused below.
  const float h = body->horizontalSensitivity * body->lookDegreesPerUnit;
  const float v = body->verticalSensitivity * body->lookDegreesPerUnit;
  if (h <= 0.0f || v <= 0.0f) return Fail("the look input has no sensitivity");
  // With the invert-look setting on, pushing up looks down.
  Look({dyaw / h, (body->invertLook ? dpitch : -dpitch) / v});
  return true;
}

bool Driver::Turn(float rightDegrees, float upDegrees) {
  platform::FirstPersonController* body = Body();
  if (!body) return Fail("no player in this scene");
  // Up is subtracted because pitch grows downwards: 10 degrees up from a pitch of 5 gives -5.
  if (!TurnTo(body->yaw() + rightDegrees, body->pitch() - upDegrees)) return false;
  Step();
  return true;
}

bool Driver::MoveFor(glm::vec2 axes, double seconds) {
  if (!Body()) return Fail("no player in this scene");
  SetMove(axes);
  StepSeconds(seconds);
  // The axes stay held until they are changed; without this the body would keep walking in later
  // steps. The result says nothing about how far it got, as a wall may have stopped it.
  SetMove({0.0f, 0.0f});
  return true;
}

glm::vec3 Driver::AimPoint(platform::SceneObject& target) const {
  const auto bounds = BoundsOf(target);
  if (!bounds) return target.position();
  const glm::vec3 eye = Eye();
  // A quarter of the size on each axis, at most 15 cm, keeps the aim off the edges: a side of 0.4
  // m gives 0.1, one of 2 m gives 0.15. Two quarters leave at least half the box, so the clamp's
  // lower bound never passes its upper one.
  const glm::vec3 inset = glm::min((bounds->max - bounds->min) * 0.25f, glm::vec3(0.15f));
  // The point of the shrunken box nearest to the eye. GoTo computes the same point for places not
  // yet reached, so a change here has to be made there too.
  glm::vec3 aim = glm::clamp(eye, bounds->min + inset, bounds->max - inset);
  // Right above or below a floor or a ceiling: aim at its middle rather than straight down.
  if (Flat(aim, eye) < 0.4f) aim = glm::vec3(bounds->center().x, aim.y, bounds->center().z);
  return aim;
}

bool Driver::LookAtObject(platform::SceneObject& target) { return LookAt(AimPoint(target)); }

// ------------------------------------------------------------------------------------ walking

glm::vec3 Driver::CellCentre(Cell c) const {
  // The half puts the point in the middle of the cell: cell (0, 0) lies at x -0.9, z -22.9. The
  // height is the map's floor height, which Free sets when it starts a new map.
  return {kMinX + (static_cast<float>(c.x) + 0.5f) * kCell, floorY_, kMinZ + (static_cast<float>(c.z) + 0.5f) * kCell};
}

Driver::Cell Driver::CellAt(glm::vec3 p) const {
  // Rounds down rather than towards zero: x = -1.1 gives -0.5 and so cell -1, which InGrid
  // refuses. A plain cast would make it cell 0.
  return {static_cast<int>(std::floor((p.x - kMinX) / kCell)), static_cast<int>(std::floor((p.z - kMinZ) / kCell))};
}

bool Driver::InGrid(Cell c) const { return c.x >= 0 && c.z >= 0 && c.x < kCellsX && c.z < kCellsZ; }

bool Driver::Free(Cell c) {
  // Also guards the index into the map below. Places outside the grid count as blocked, so no walk
  // leaves it.
  if (!InGrid(c)) return false;
  platform::FirstPersonController* body = Body();
  if (!body) return false;
  // The map is filled lazily: a new one is all unknown, and a cell is probed when first asked for.
  // Its floor height is where the player stands at that moment. Answers are kept until
  // ForgetFloor, so whatever stood on a cell when it was probed goes on blocking it.
  if (cells_.empty()) {
    cells_.assign(static_cast<std::size_t>(kCellsX * kCellsZ), -1);
    floorY_ = body->object()->position().y;
  }
  std::int8_t& known = cells_[static_cast<std::size_t>(c.z * kCellsX + c.x)];
  if (known >= 0) return known == 1;
  const platform::SceneObject* self = body->object();
  platform::QueryFilter filter;
  filter.mask = platform::kAllLayers;
  filter.triggers = platform::TriggerHits::Ignore;
  // The player's own colliders are left out, or the cells it stands on would be blocked by its own
  // body.
  filter.skip = [self](const platform::Collider& col) { return col.object() && col.object()->IsChildOf(self); };
  platform::PhysicsWorld& physics = platform::PhysicsWorld::Of(world());
  const glm::vec3 feet = CellCentre(c);
  // Floor underneath, at about the height the player stands on.
  const auto ground = physics.Raycast(feet + glm::vec3(0.0f, 0.5f, 0.0f), {0, -1, 0}, 1.0f, filter);
  // The normal limit admits slopes up to about 45 degrees. The height limit rejects the tops of
  // low furniture: a surface 0.4 m up is hit by the ray but is no floor to walk on.
  bool free = ground && ground->normal.y > 0.7f && std::abs(ground->point.y - floorY_) < 0.3f;
  if (free) {
    // The body, with a little room to spare, from above a step's height to the top of the head.
    platform::UprightCapsule capsule;
    capsule.radius = body->radius + 0.1f;
    // Starting above the step height lets low sills pass, as the body can climb them. For a height
    // of 1.8 and a step of 0.3 the bottom is 0.35, the capsule 1.45 tall and its centre 1.075
    // above the floor, so its top is at 1.8. The height is never less than two radii, the least a
    // capsule can have.
    const float bottom = body->stepOffset + 0.05f;
    capsule.height = std::max(body->height - bottom, 2.0f * capsule.radius);
    capsule.center = feet + glm::vec3(0.0f, bottom + capsule.height * 0.5f, 0.0f);
    free = physics.CapsulePenetrations(capsule, filter).empty();
  }
  known = free ? 1 : 0;
  return free;
}

bool Driver::ClearLine(glm::vec3 a, glm::vec3 b) {
  const float length = Flat(a, b);
  // Samples lie at most half a cell apart, so the line cannot jump over a whole cell: 0.75 m gives
  // 8 steps and 9 samples, both ends included. At least one step avoids dividing by zero when both
  // points coincide.
  const int steps = std::max(1, static_cast<int>(std::ceil(length / (kCell * 0.5f))));
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    if (!Free(CellAt(a + (b - a) * t))) return false;
  }
  return true;
}

std::vector<glm::vec3> Driver::PathTo(const std::function<bool(Cell)>& isGoal, glm::vec3 goalHint) {
  platform::FirstPersonController* body = Body();
  if (!body) return {};
  const glm::vec3 feet = body->object()->position();
  Free(CellAt(feet));  // sets the map's floor height
  const auto start = StartCell(feet);
  if (!start) return {};
  const std::vector<glm::vec3> cells = SearchCells(*start, isGoal, goalHint);
  if (cells.empty()) return {};
  return Straighten(feet, cells);
}

// The nearest free cell to the feet (the body may stand at the edge of one that is not).
std::optional<Driver::Cell> Driver::StartCell(glm::vec3 feet) {
  Cell start = CellAt(feet);
  if (Free(start)) return start;
  float best = std::numeric_limits<float>::max();
  const Cell around = start;
  // Looks up to three cells, 0.6 m, each way. The distance is compared after the cell proves free,
  // and of equally near cells the first one found stays.
  for (int dz = -3; dz <= 3; ++dz)
    for (int dx = -3; dx <= 3; ++dx) {
      const Cell c{around.x + dx, around.z + dz};
      const float d = glm::length(CellCentre(c) - CellCentre(around));
      if (Free(c) && d < best) {
        best = d;
        start = c;
      }
    }
  // Still the blocked cell when nothing around it was free.
  if (!Free(start)) return std::nullopt;
  return start;
}

// A* towards the hint; the goal test decides where to stop. The centres of the cells from the
// start to the goal, or none.
std::vector<glm::vec3> Driver::SearchCells(Cell start, const std::function<bool(Cell)>& isGoal, glm::vec3 goalHint) {
  // Row by row, undone by remainder and division when an entry is popped: cell (3, 2) is 2 * 70 +
  // 3 = 143, and 143 % 70 = 3, 143 / 70 = 2.
  const auto index = [](Cell c) { return static_cast<std::size_t>(c.z * kCellsX + c.x); };
  std::vector<float> cost(static_cast<std::size_t>(kCellsX * kCellsZ), std::numeric_limits<float>::max());
  std::vector<int> from(cost.size(), -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  cost[index(start)] = 0.0f;
  open.push({0.0f, static_cast<int>(index(start))});
  int goal = -1;
  while (!open.empty()) {
    const auto [priority, at] = open.top();
    open.pop();
    const Cell c{at % kCellsX, at / kCellsX};
    const float here = cost[static_cast<std::size_t>(at)];
    // A cell reached again more cheaply is pushed a second time and its old entry stays in the
    // queue. Such an entry has a priority above the cell's present cost plus estimate and is
    // dropped here; the small allowance keeps rounding from dropping a valid one.
    if (priority > here + Flat(CellCentre(c), goalHint) + 1e-3f) continue;
    // Asked when a cell is popped, not when it is pushed, which keeps costly tests such as GoTo's
    // ray casts few. Of several goal cells the one with the lowest sum of way walked and straight
    // distance left to the hint comes out first.
    if (isGoal(c)) {
      goal = at;
      break;
    }
    for (int dz = -1; dz <= 1; ++dz)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dz) continue;
        const Cell n{c.x + dx, c.z + dz};
        if (!Free(n)) continue;
        // No cutting corners past a blocked cell.
        if (dx && dz && (!Free({c.x + dx, c.z}) || !Free({c.x, c.z + dz}))) continue;
        const float step = (dx && dz) ? kCell * 1.4142f : kCell;
        const std::size_t ni = index(n);
        if (here + step < cost[ni]) {
          cost[ni] = here + step;
          from[ni] = at;
          open.push({cost[ni] + Flat(CellCentre(n), goalHint), static_cast<int>(ni)});
        }
      }
  }
  std::vector<glm::vec3> cells;
  if (goal < 0) return cells;
  // Follows the links back from the goal. The start has none (-1), which ends the loop; a start
  // that is itself the goal gives a path of one cell, while an empty result means no goal was
  // reached.
  for (int at = goal; at >= 0; at = from[static_cast<std::size_t>(at)])
    cells.push_back(CellCentre({at % kCellsX, at / kCellsX}));
  std::reverse(cells.begin(), cells.end());
  return cells;
}

// Straightened: from each corner, on to the farthest cell in clear line.
std::vector<glm::vec3> Driver::Straighten(glm::vec3 feet, const std::vector<glm::vec3>& cells) {
  std::vector<glm::vec3> path;
  glm::vec3 at = feet;
  std::size_t i = 0;
  while (i < cells.size()) {
    // The fallback when no cell is in clear line, for instance with the feet at the edge of a
    // blocked cell: go to the next cell anyway. So i grows each round and the loop ends.
    std::size_t far = i;
    for (std::size_t j = cells.size(); j-- > i;) {
      if (ClearLine(at, cells[j])) {
        far = j;
        break;
      }
    }
    path.push_back(cells[far]);
    at = cells[far];
    i = far + 1;
  }
  return path;
}

bool Driver::FollowPath(const std::vector<glm::vec3>& path, double maxSeconds) {
  platform::FirstPersonController* body = Body();
  if (!body) return Fail("no player in this scene");
  const double dt = harness_.frameSeconds();
  double elapsed = 0.0;
  // An empty path counts as walked, so WalkTo and GoTo turn one down before they come here.
  for (std::size_t i = 0; i < path.size(); ++i) {
    const bool last = i + 1 == path.size();
    const float close = last ? 0.08f : 0.15f;
    // Progress means coming at least 1 cm nearer to this waypoint than ever before; 1.5 s of game
    // time without it counts as stuck. This clock starts anew at each waypoint, while `elapsed`
    // runs over the whole walk.
    float best = std::numeric_limits<float>::max();
    double sinceProgress = 0.0;
    while (true) {
      const glm::vec3 feet = body->object()->position();
      const glm::vec2 d(path[i].x - feet.x, path[i].z - feet.z);
      const float distance = glm::length(d);
      // Comes before the division by the distance further down, which therefore never sees zero.
      if (distance < close) break;
      if (distance < best - 0.01f) {
        best = distance;
        sinceProgress = 0.0;
      } else if ((sinceProgress += dt) > 1.5) {
        // The move input is let go before failing, or the body would go on pushing against the
        // obstacle in whatever steps come next.
        SetMove({0.0f, 0.0f});
        char where[96];
        std::snprintf(where, sizeof where, "the walk is stuck at (%.2f, %.2f) on the way to (%.2f, %.2f)", feet.x,
                      feet.z, path.back().x, path.back().z);
        return Fail(where);
      }
      if ((elapsed += dt) > maxSeconds) {
        SetMove({0.0f, 0.0f});
        return Fail("the walk took longer than its time");
      }
      // The move axes are relative to the heading: forward and strafe right.
      const float yaw = glm::radians(body->yaw());
      // At yaw 0 forward is +z and right is +x; at 90 forward is +x and right is -z. The two dot
      // products below turn the world direction into strafe and forward axes, so the view need not
      // face the way.
      const glm::vec2 forward(std::sin(yaw), std::cos(yaw));
      const glm::vec2 right(std::cos(yaw), -std::sin(yaw));
      glm::vec2 dir = d / distance;
      // Slow down for the last stretch so the step does not overshoot.
      const float perFrame = body->walkSpeed * static_cast<float>(dt);
      const float scale = last ? std::min(1.0f, distance / std::max(perFrame, 1e-4f)) : 1.0f;
      SetMove(glm::vec2(glm::dot(dir, right), glm::dot(dir, forward)) * scale);
      Step();
    }
  }
  SetMove({0.0f, 0.0f});
  return true;
}

bool Driver::WalkTo(glm::vec3 goal, float reach, double maxSeconds) {
  if (!Body()) return Fail("no player in this scene");
  if (Flat(Body()->object()->position(), goal) <= reach) return true;
  // The reach is tested on cell centres, so a reach under about 0.14 m, half a cell's diagonal,
  // may leave no cell that counts.
  auto path = PathTo([&](Cell c) { return Flat(CellCentre(c), goal) <= reach; }, goal);
  if (path.empty()) return Fail("no way to walk there");
  return FollowPath(path, maxSeconds);
}

bool Driver::GoTo(platform::SceneObject& target, const std::vector<glm::vec3>& avoid) {
  if (!Body()) return Fail("no player in this scene");
  const auto bounds = BoundsOf(target);
  // Without a collider the target becomes a box of no size at its position, and the tests below
  // work on it unchanged.
  const platform::Bounds b = bounds ? *bounds : platform::Bounds{target.position(), target.position()};
  // Lets the eye be placed over spots the player has not walked to yet.
  const glm::vec3 eyeOffset = Eye() - Body()->object()->position();
  const auto aimFrom = [&](glm::vec3 eye) {
    const glm::vec3 inset = glm::min((b.max - b.min) * 0.25f, glm::vec3(0.15f));
    glm::vec3 aim = glm::clamp(eye, b.min + inset, b.max - inset);
    if (Flat(aim, eye) < 0.4f) aim = glm::vec3(b.center().x, aim.y, b.center().z);
    return aim;
  };
  // Close enough to reach (the interaction ray is a few metres long); not so close that the view
  // has to look straight down.
  float farthest = 1.3f;
  const auto inReach = [&](glm::vec3 feet) {
    for (const glm::vec3& p : avoid)
      if (Flat(p, feet) < 0.5f) return false;
    if (glm::length(aimFrom(feet + eyeOffset) - (feet + eyeOffset)) > 3.0f) return false;
    // Beside the footprint the feet stay 0.45 m to `farthest` from its edge. Over or under it, as
    // with a floor or ceiling piece, the edge distance is 0 and the centre is measured instead,
    // from 0.6 m to 0.2 m beyond `farthest`.
    const float d = FlatDistanceToRect(feet, b);
    if (d > 0.0f) return d >= 0.45f && d <= farthest;
    const float c = Flat(feet, b.center());
    return c >= 0.6f && c <= farthest + 0.2f;
  };
  // A clear view from the eye to the aim point, walls and furniture included.
  const auto seesIt = [&](glm::vec3 feet) {
    const glm::vec3 eye = feet + eyeOffset;
    const glm::vec3 d = aimFrom(eye) - eye;
    const float length = glm::length(d);
    if (length < 1e-4f) return true;
    const platform::SceneObject* self = Body()->object();
    platform::QueryFilter filter;
    filter.mask = platform::kAllLayers;
    // Trigger volumes stop the game's interaction ray as well.
    filter.skip = [self](const platform::Collider& col) { return !col.object() || col.object()->IsChildOf(self); };
    const auto hit = platform::PhysicsWorld::Of(world()).Raycast(eye, d / length, length + 0.3f, filter);
    // The aim point lies inside the bounding box, where there may be no surface, so hitting
    // nothing counts as a clear view. So does a hit on the target, on a child of it, or on
    // something no more than 2 cm before the aim point.
    return !hit || hit->object->IsChildOf(&target) || hit->distance >= length - 0.02f;
  };
  const glm::vec3 feet = Body()->object()->position();
  // A place that already serves is kept, and no walk is made.
  if (!(inReach(feet) && seesIt(feet))) {
    const auto goal = [&](Cell c) { return inReach(CellCentre(c)) && seesIt(CellCentre(c)); };
    auto path = PathTo(goal, b.center());
    if (path.empty()) {
      // Nowhere close: a place farther off with a clear view will do.
      farthest = 2.4f;
      // The goal test reads `farthest` by reference, so the same test now runs with the wider
      // limit.
      path = PathTo(goal, b.center());
    }
    if (path.empty()) return Fail("no place to stand next to " + target.path());
    if (!FollowPath(path, 60.0)) return false;
  }
  return LookAtObject(target);
}

bool Driver::RayOn(const platform::SceneObject& target) {
  const game::PlayerIntraction* ray = game::PlayerIntraction::instance.get();
  // With no ray instance, or nothing under the ray, the answer is false rather than an error.
  const platform::SceneObject* on = ray && ray->currentInteractingObj ? ray->currentInteractingObj->object() : nullptr;
  return on && on->IsChildOf(&target);
}

bool Driver::Use(platform::SceneObject& target) {
  std::vector<glm::vec3> avoid;
  for (int attempt = 0; attempt < 4; ++attempt) {
    // Once `avoid` rules out every usable place, GoTo fails and its message is the one reported.
    if (!GoTo(target, avoid)) return false;
    for (int look = 0; look < 2; ++look) {
      if (RayOn(target) && harness_.IsShown("HUD/Action Button")) {
        if (!PressButton("HUD/Action Button")) return false;
        Step();
        return true;
      }
      // A further tick and a fresh aim from where the body now stands give the ray a second chance
      // before the place is given up.
      Step();
      LookAtObject(target);
    }
    // GoTo refuses spots within 0.5 m of this one, so the next attempt has to stand somewhere
    // else.
    avoid.push_back(Body()->object()->position());
  }
  return Fail("the view of " + target.path() + " stays blocked");
}

// ------------------------------------------------------------------------------------ widgets

bool Driver::SelectTool(const std::string& state) {
  const std::string button = "HUD/Inventory Panel/Tools/" + state;
  // Hidden widgets are included because the panel may still be closed; an unknown name fails
  // before any input is given.
  if (!harness_.FindIncludingHidden(button)) return Fail("no tool '" + state + "' on the tool panel");
  if (!harness_.IsShown("HUD/Inventory Panel") && !PressButton("HUD/Inventory Button")) return false;
  if (!PressButton(button)) return false;
  Step();
  return true;
}

bool Driver::Buy(int category, int subCatId, int itemId) {
  // A message from an earlier purchase must not be taken for the reason of this one.
  refusal_.clear();
  // The store said no: its message is kept, and its message panel closed.
  const auto refused = [this](const std::string& message) {
    refusal_ = message;
    // Closed before Fail is called, so that lastError ends up with the store's message even if
    // this tap fails and sets its own.
    if (harness_.IsShown("HUD/Buy Response Panel")) PressButton(kResponseOk);
    return Fail("the store refused: " + message);
  };
  game::GameManager* manager = game::GameManager::instance.get();
  // Checked before the cast and before the category is used as an index below.
  if (!manager || category < 0 || category > 3) return Fail("no such store category");
  const auto cat = static_cast<game::CategoryName>(category);
  const game::ItemData* item = manager->GetItem(cat, subCatId, itemId);
  if (!item) return Fail("no item " + std::to_string(itemId) + " in that store category and sub-category");
  if (!item->uiItemObject) return Fail("the store has not built that entry yet");
  if (!harness_.IsShown("HUD/Store Panel") && !PressButton("HUD/Store Button")) return false;
  const std::string catName(game::CategoryNameText(cat));
  const auto& subs = manager->categoriesUIData[static_cast<std::size_t>(category)].subCategoriesUIData;
  if (subCatId < 0 || static_cast<std::size_t>(subCatId) >= subs.size()) return Fail("no such store sub-category");
  // The selected category or sub-category is not interactable: tapping it again is not needed.
  for (const std::string& path :
       {"HUD/Store Panel/Categories/" + catName, "HUD/Store Panel/Items/" + catName + "_Panel/Sub Category Buttons/" +
                                                     subs[static_cast<std::size_t>(subCatId)].subName}) {
    platform::SceneObject* button = harness_.Find(path);
    if (!button) return Fail("no store button " + path);
    auto* b = button->GetComponent<platform::Button>();
    if (b && b->interactable && !PressButton(path)) return false;
  }
  game::GameController* controller = game::GameController::instance.get();
  // What was in hand before the tap, to tell a piece handed over now from one already carried.
  const platform::ObjectRef<platform::SceneObject> heldBefore(controller ? controller->GetCurrentPickedItem() : nullptr);
  if (!PressButton(item->uiItemObject->path())) return false;
  // No confirm panel is not yet a failure: it can be a refusal with a message, a finish chosen
  // again, a piece handed over, or a hint on the instruction line, tried in that order.
  if (!harness_.IsShown("HUD/Buy Confirm Panel")) {
    if (harness_.IsShown("HUD/Buy Response Panel"))
      return refused(harness_.ReadText("HUD/Buy Response Panel/Message").value_or(""));
    // A finish bought before is selected again without payment: its tool is in hand.
    const game::PlayerController* hands = game::PlayerController::instance.get();
    // Paint sub-categories and player states run in parallel, three apart: sub-category 0 goes
    // with state 3.
    if (cat == game::CategoryName::RestaurantPaint && hands && static_cast<int>(hands->playerState) == subCatId + 3) {
      Step();
      return true;
    }
    // A piece paid for in an earlier run and never placed is handed over without payment: a new
    // piece in hand.
    if (cat == game::CategoryName::Furniture || cat == game::CategoryName::KitchenEquipment) {
      Step(3);
      const platform::SceneObject* held = controller ? controller->GetCurrentPickedItem() : nullptr;
      if (held && held != heldBefore.get()) return true;
    }
    const auto said = harness_.ReadText("HUD/Instruction Line");
    if (said && !said->empty() && harness_.IsShown("HUD/Instruction Line")) {
      refusal_ = *said;
      return Fail("the store did not offer the purchase: " + *said);
    }
    return Fail("the store did not offer the purchase");
  }
  if (!PressButton(kConfirm)) return false;
  Step(3);
  if (harness_.IsShown("HUD/Buy Response Panel")) {
    const std::string message = harness_.ReadText("HUD/Buy Response Panel/Message").value_or("");
    // Exactly this text, letter for letter, counts as a success; with any other message the
    // purchase is reported as refused. After a success the message panel stays open until
    // CloseStore.
    if (message != "Grocey Item Added!") return refused(message);
  }
  return true;
}

void Driver::CloseStore() {
  if (harness_.IsShown("HUD/Buy Response Panel")) PressButton(kResponseOk);
  // An open purchase is cancelled, not confirmed, so leaving the store buys nothing. Failed taps
  // are not reported here and show up only in lastError.
  if (harness_.IsShown("HUD/Buy Confirm Panel")) PressButton("HUD/Buy Confirm Panel/Cancel");
  if (harness_.IsShown("HUD/Store Panel")) PressButton("HUD/Store Panel/Close");
}

}  // namespace runner
