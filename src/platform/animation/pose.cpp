#include "platform/animation/pose.h"

#include <array>
#include <cmath>

#include "platform/animation/animator.h"

namespace platform {

namespace {

constexpr float kTau = 6.28318530718f;
constexpr float kSeatHeight = 0.45f;
constexpr float kThigh = 0.085f;  // from a leg's joint line down to the back of the thigh
constexpr float kBoardSwingDegrees = 6.0f;

// A turn about the body's sideways axis: a negative angle brings a hanging limb forward.
glm::quat Pitch(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(1.0f, 0.0f, 0.0f)); }

enum class Part { Torso, Head, ArmL, ArmR, LegL, LegR, Board, None };

Part PartOf(std::string_view name) {
  static constexpr std::array<std::string_view, 7> kNames{"torso", "head", "arm_l", "arm_r", "leg_l", "leg_r", "board"};
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<Part>(i);
  return Part::None;
}

// Left limbs swing one way, right ones the other; an arm goes with the opposite leg.
float Swing(Part part, float legDegrees, float armDegrees) {
  switch (part) {
    case Part::LegL: return -legDegrees;
    case Part::LegR: return legDegrees;
    case Part::ArmL: return armDegrees;
    case Part::ArmR: return -armDegrees;
    default: return 0.0f;
  }
}

bool IsLeg(Part p) { return p == Part::LegL || p == Part::LegR; }
bool IsArm(Part p) { return p == Part::ArmL || p == Part::ArmR; }

}  // namespace

bool IsPosedPart(std::string_view part) { return PartOf(part) != Part::None; }

PartPose PoseOf(std::string_view part, std::string_view motion, float cycles, float hipHeight) {
  const Part p = PartOf(part);
  PartPose pose;
  if (p == Part::None) return pose;
  const float wave = std::sin(kTau * cycles);
  if (motion == "walk") {
    pose.rotation = Pitch(Swing(p, 25.0f * wave, 20.0f * wave));
  } else if (motion == "carry") {
    if (IsLeg(p)) pose.rotation = Pitch(Swing(p, 25.0f * wave, 0.0f));
    if (IsArm(p)) pose.rotation = Pitch(-70.0f);
  } else if (motion == "sit") {
    // A seated customer eats: the right hand goes up to the mouth and back once a cycle.
    if (IsLeg(p)) pose.rotation = Pitch(-90.0f);
    if (p == Part::ArmL) pose.rotation = Pitch(-35.0f);
    if (p == Part::ArmR) pose.rotation = Pitch(-35.0f - 100.0f * (0.5f - 0.5f * std::cos(kTau * cycles)));
    // The hips come down until the thighs lie on the seat.
    const float drop = hipHeight - (kSeatHeight + kThigh);
    if (drop > 0.0f) pose.offset.y = -drop;
  } else if (motion == "swing") {
    if (p == Part::Board) pose.rotation = Pitch(kBoardSwingDegrees * wave);
  } else if (motion == "idle") {
    if (p == Part::Torso) pose.rotation = Pitch(1.5f * wave);
    if (p == Part::Head) pose.rotation = Pitch(-2.0f * wave);
    if (IsArm(p)) pose.rotation = Pitch(Swing(p, 0.0f, 2.0f * wave));
  }
  return pose;
}

ShownMotion MotionOf(const Animator& animator) {
  auto flag = [&](std::string_view name) { return animator.HasParameter(name) && animator.GetBool(name); };
  const AnimatorState* playing = animator.FindState(animator.currentState());
  std::string_view motion = playing ? std::string_view(playing->motion) : std::string_view();
  if (flag("moving"))
    motion = "walk";
  else if (flag("sit"))
    motion = "sit";
  else if (flag("pick"))
    motion = "carry";
  float length = playing ? playing->length : 1.0f;
  for (const AnimatorState& s : animator.states)
    if (s.motion == motion) {
      length = s.length;
      break;
    }
  return {motion, length > 1e-3f ? animator.timeInState() / length : 0.0f};
}

}  // namespace platform
