#pragma once

// The player's hands on the headless game: every input a bot or a script gives goes through here
// (the walk and look axes, the named controls, taps on widgets, scene loads) and is written to the
// recording, so that a replay can give the same inputs before the same frames.

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/harness/harness.h"
#include "runner/recording.h"
#include "runner/service_state.h"

namespace platform {
class SceneObject;
class FirstPersonController;
}  // namespace platform

namespace runner {

class Driver {
 public:
  explicit Driver(platform::Harness& harness) : harness_(harness) {}

  platform::Harness& harness() { return harness_; }
  platform::World& world() { return harness_.world(); }
  std::uint64_t frame() const { return frame_; }
  const Recording& recording() const { return recording_; }
  // Customers who have eaten and paid since the run began.
  int customersPaid() const { return payments_.paid(); }
  // The wall time of the last frame's tick, in seconds (the game's own work, not the bot's).
  double lastTickSeconds() const { return lastTick_; }
  void SetSeed(std::uint64_t seed) { recording_.seed = seed; }
  // Inputs are kept for the recording only when asked (a long run would hold every one of them).
  void KeepRecording(bool keep) { recordInputs_ = keep; }
  // Called after every frame (progress bars, soak sampling).
  std::function<void()> onFrame;

  // --- Time ---
  void Step(int frames = 1);
  void StepSeconds(double seconds);
  bool StepUntil(const std::function<bool()>& condition, double maxSeconds);

  // --- Raw inputs (recorded) ---
  bool LoadScene(const std::string& name);
  void SetMove(glm::vec2 axes);
  void Look(glm::vec2 units);
  bool PressButton(const std::string& path);
  bool TapAt(glm::vec2 point);
  void ActionDown(std::string_view action);
  void ActionUp(std::string_view action);

  // Gives a recorded input again (replay).
  bool Apply(const InputEvent& event);

  // --- What the player does with those inputs ---
  // Holds the move input (x: strafe right, y: forward, each -1..1) for `seconds` of game time, then
  // lets go, as a player holding a key down does.
  bool MoveFor(glm::vec2 axes, double seconds);
  // Turns the view by degrees (right, up) with the look input, in one frame.
  bool Turn(float rightDegrees, float upDegrees);
  // Turns the view onto a point with the look input, in one frame.
  bool LookAt(glm::vec3 point);
  // Gives the look input that turns the view to a heading and pitch (degrees) with the next frame.
  bool TurnTo(float yaw, float pitch);
  // Walks (move input only, the view keeps its heading) along a path of free floor until the
  // feet are within `reach` of `goal` (flat distance). False, with lastError, when there is no way
  // or the walk stops making progress.
  bool WalkTo(glm::vec3 goal, float reach, double maxSeconds = 30.0);
  // Walks next to an object (within reach of it, with a clear view) and turns the view onto it.
  // Places in `avoid` (where the view was blocked before) are not stood on again.
  bool GoTo(platform::SceneObject& target, const std::vector<glm::vec3>& avoid = {});
  bool LookAtObject(platform::SceneObject& target);
  // Walks next to the object, looks at it and taps the action button once the interaction ray is
  // on it (the ray's object or one of its parents). Where something else is in the way it tries
  // other places to stand.
  bool Use(platform::SceneObject& target);
  // Whether the interaction ray is on the object (or on a child of it).
  static bool RayOn(const platform::SceneObject& target);
  // The point of an object the view aims at from the eye (on its collider, else its position).
  glm::vec3 AimPoint(platform::SceneObject& target) const;
  glm::vec3 Eye() const;
  // The tool panel: opens it and taps the tool's button (a PlayerState name).
  bool SelectTool(const std::string& state);
  // The store: opens it on the item's category and sub-category, taps the entry and confirms.
  bool Buy(int category, int subCatId, int itemId);
  // Closes the store's message panel and the store itself when they are open.
  void CloseStore();

  const std::string& lastError() const { return lastError_; }
  bool Fail(std::string message);
  // When the last Buy failed because the game refused it: the message the store showed (its
  // message panel, or the instruction line). Empty when it did not fail, or failed otherwise.
  const std::string& refusal() const { return refusal_; }

  // The offer panels of the renovation shortcuts are declined as soon as they open (the bot's
  // choice: a walk through a shortcut's trigger volume would otherwise leave a panel over the HUD).
  void SetDeclineOffers(bool decline) { declineOffers_ = decline; }
  // Declines an open offer panel; true when there was one.
  bool DeclineOffer();

  // The free floor has changed (furniture placed): the walk's map is built again.
  void ForgetFloor() { cells_.clear(); }

 private:
  void Record(InputEvent::Kind kind, std::string text, float x = 0.0f, float y = 0.0f);
  platform::FirstPersonController* Body() const;

  // The walk's map: the diner's floor as a grid of cells, each free when the body fits there.
  struct Cell {
    int x = 0, z = 0;
    bool operator==(const Cell&) const = default;
  };
  bool Free(Cell c);
  glm::vec3 CellCentre(Cell c) const;
  Cell CellAt(glm::vec3 p) const;
  bool InGrid(Cell c) const;
  std::vector<glm::vec3> PathTo(const std::function<bool(Cell)>& isGoal, glm::vec3 goalHint);
  std::optional<Cell> StartCell(glm::vec3 feet);
  std::vector<glm::vec3> SearchCells(Cell start, const std::function<bool(Cell)>& isGoal, glm::vec3 goalHint);
  std::vector<glm::vec3> Straighten(glm::vec3 feet, const std::vector<glm::vec3>& cells);
  bool FollowPath(const std::vector<glm::vec3>& path, double maxSeconds);
  bool ClearLine(glm::vec3 a, glm::vec3 b);

  platform::Harness& harness_;
  std::uint64_t frame_ = 0;
  Recording recording_;
  std::string lastError_;
  std::string refusal_;

  // Grid over the diner with a margin: x -1..13, z -23..-11.
  static constexpr float kCell = 0.2f;
  static constexpr float kMinX = -1.0f, kMinZ = -23.0f;
  static constexpr int kCellsX = 70, kCellsZ = 60;
  std::vector<std::int8_t> cells_;  // -1 unknown, 0 blocked, 1 free
  float floorY_ = 0.0f;
  bool declineOffers_ = false;
  // The shortcut panels' parent, found once per scene (looked at every frame while declining).
  platform::ObjectRef<platform::SceneObject> shortcutPanels_;
  bool recordInputs_ = false;
  PaymentWatch payments_;
  double lastTick_ = 0.0;
};

}  // namespace runner
