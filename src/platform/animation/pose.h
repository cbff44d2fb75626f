#pragma once

#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

class Animator;

// The procedural poses of a body made of parts that turn on their joints: "torso" (at the hips),
// "head" (at the neck), "arm_l", "arm_r" (at the shoulders), "leg_l", "leg_r" (at the hips). Left
// is the body's own left; the body faces +Z with +Y up. A hanging sign's "board" turns on its
// hooks.
//
// A pose is for drawing only: it moves no scene object.
struct PartPose {
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // about the part's joint, in the body's frame
  glm::vec3 offset{0.0f};                       // of the part's joint, in the body's frame
};

// Whether the name is one of the parts above.
bool IsPosedPart(std::string_view part);

// The pose of a part for a motion `cycles` cycles in (0.25: a quarter of a cycle):
//   "walk"  arms and legs swing, each arm with the opposite leg;
//   "carry" the legs walk and both arms hold forward;
//   "sit"   the legs bend forward at the hips and the body drops onto a seat 0.45 m up
//           (`hipHeight`, the hips' joint over the feet, gives how far), the arms rest forward;
//   "idle"  the body breathes a little;
//   "swing" a board sways to and fro on its hooks, a few degrees each way.
// Any other part or motion: no rotation and no offset.
PartPose PoseOf(std::string_view part, std::string_view motion, float cycles, float hipHeight = 0.0f);

// What an animator shows: its motion and how many of its cycles have passed. Nothing plays the
// animator's states from its parameters, so the parameters the game sets come first: "moving"
// walks, "sit" sits, "pick" carries; with none of them set, the playing state's motion. A cycle
// lasts the length of the first state with that motion (else of the playing state).
struct ShownMotion {
  std::string_view motion;
  float cycles = 0.0f;
};
ShownMotion MotionOf(const Animator& animator);

}  // namespace platform
