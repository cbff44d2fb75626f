/*
 * Turns look and walk input into the motion of an upright capsule. Each frame Update settles yaw
 * and pitch, writes them to the body and view, builds a displacement from walking and falling, and
 * hands it to Move. Move sweeps the capsule through the physics world and decides whether the body
 * is grounded; that flag then steers the next frame's gravity, step climbing and footsteps. The
 * look must be settled before the walk, because the walking direction is derived from yaw.
 */
#include "platform/input/first_person_controller.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input_state.h"
#include "platform/input/touch_controls.h"
#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
// One slot for the whole process, built on first use; it refers to the controller without owning
// it.
ObjectRef<FirstPersonController>& InstanceSlot() {
  static ObjectRef<FirstPersonController> slot;
  return slot;
}
// Both loops in Move stop early once nothing is left to solve; these limits bound the work in
// tight corners, where each correction can run into another surface.
constexpr int kSlideIterations = 4;
constexpr int kRecoverIterations = 4;
}  // namespace

FirstPersonController::FirstPersonController() = default;

// Copies the settings but no running state: look angles, ground contact, stride, footstep counts
// and the rest record start at their defaults. A copy therefore takes its heading from its own
// object when first enabled. A new setting has to be added to this list by hand or copies will
// lose it.
FirstPersonController::FirstPersonController(const FirstPersonController& other)
    : Collider(other),
      radius(other.radius),
      height(other.height),
      walkSpeed(other.walkSpeed),
      stepOffset(other.stepOffset),
      slopeLimit(other.slopeLimit),
      skinWidth(other.skinWidth),
      collisionMask(other.collisionMask),
      startHorSensitvity(other.startHorSensitvity),
      startVerSensitivity(other.startVerSensitivity),
      horizontalSensitivity(other.horizontalSensitivity),
      verticalSensitivity(other.verticalSensitivity),
      lookDegreesPerUnit(other.lookDegreesPerUnit),
      minPitch(other.minPitch),
      maxPitch(other.maxPitch),
      invertLook(other.invertLook),
      viewObject(other.viewObject),
      handsAnimator(other.handsAnimator),
      touchPadRef(other.touchPadRef),
      JoystickRef(other.JoystickRef),
      isMusicOnFootStep(other.isMusicOnFootStep),
      footstepSource(other.footstepSource),
      footstepSounds(other.footstepSounds),
      stepDistance(other.stepDistance) {}

FirstPersonController* FirstPersonController::instance() { return InstanceSlot().get(); }

ShapeDesc FirstPersonController::shape() const {
  ShapeDesc s;
  s.kind = ShapeKind::Capsule;
  s.radius = std::max(0.01f, radius);
  // A capsule can't be shorter than its two round ends: with radius 0.35, a height of 0.2 becomes
  // 0.7.
  s.height = std::max(height, 2.0f * s.radius);
  // Lifts the centre by half the height so that the object's position stays at the feet; at height
  // 1.8 the centre sits 0.9 above them.
  s.center = center + glm::vec3(0.0f, s.height * 0.5f, 0.0f);
  s.axis = 1;
  return s;
}

void FirstPersonController::OnEnable() {
  Collider::OnEnable();
  if (!object() || object()->isTemplate()) return;
  if (!InstanceSlot() || InstanceSlot().get() == this)
    InstanceSlot() = this;
  else
    log::Warn("a second first-person controller on '" + name() + "'; the one on '" + InstanceSlot()->name() +
              "' stays the player");
  // Done once per controller, so disabling and enabling it again keeps the player's view.
  // SetLookAngles sets the same flag, which keeps angles given before the first enabling.
  if (!lookInitialised_) {
    lookInitialised_ = true;
    const glm::vec3 f = object()->forward();
    // Yaw is measured from +Z towards +X: a forward of (1, 0, 0) gives 90 degrees.
    yaw_ = glm::degrees(std::atan2(f.x, f.z));
    appliedHeading_ = object()->rotation();
    headingApplied_ = true;
    if (SceneObject* view = viewObject.get()) pitch_ = view->localEulerAngles().x;
    // Brings the angle into the signed range that minPitch and maxPitch use: 350 becomes -10, a
    // slight look upwards.
    if (pitch_ > 180.0f) pitch_ -= 360.0f;
    horizontalSensitivity = startHorSensitvity;
    verticalSensitivity = startVerSensitivity;
  }
}

void FirstPersonController::OnDisable() {
  Collider::OnDisable();
  // The body comes back as airborne, so its first Move neither lifts for a step nor takes the rest
  // shortcut; it has to find the ground again.
  grounded_ = false;
  fallSpeed_ = 0.0f;
}

void FirstPersonController::OnUpdateTool(const std::string& state) {
  Animator* hands = handsAnimator.get();
  if (!hands) {
    log::Diag("OnUpdateTool(" + state + "): '" + name() + "' has no hands animator");
    return;
  }
  hands->Play(state);
}

void FirstPersonController::ApplyTool() {
  // Passes on the current flag, so isButtonDown must be set before this is called, for release as
  // well as for press.
  if (Animator* hands = handsAnimator.get()) hands->SetBool("Apply", isButtonDown);
}

void FirstPersonController::UpdateSensitivity(float value) {
  // Counts from the start values, not the current ones, so repeated calls don't add up: start 2
  // and value 1 give 3 however often it is called.
  horizontalSensitivity = startHorSensitvity + value;
  verticalSensitivity = startVerSensitivity + value;
}

void FirstPersonController::SetLookAngles(float yawDegrees, float pitchDegrees) {
  lookInitialised_ = true;
  // Wraps into -180..180, so 270 becomes -90 and yaw can't grow without bound.
  yaw_ = std::remainder(yawDegrees, 360.0f);
  pitch_ = std::clamp(pitchDegrees, minPitch, maxPitch);
  ApplyLook();
}

void FirstPersonController::LookAt(const glm::vec3& point) {
  const SceneObject* view = viewObject.get();
  // Without a view object the eye is taken to be at 90 percent of the body's height.
  const glm::vec3 eye = view ? view->position() : object()->position() + glm::vec3(0.0f, height * 0.9f, 0.0f);
  const glm::vec3 d = point - eye;
  const float flat = std::sqrt(d.x * d.x + d.z * d.z);
  // A point at the eye itself has no direction, so the look stays as it was.
  if (flat < 1e-6f && std::abs(d.y) < 1e-6f) return;
  // The height is negated because a negative pitch looks up: a point 1 m ahead and 1 m above the
  // eye gives -45 degrees.
  SetLookAngles(glm::degrees(std::atan2(d.x, d.z)), glm::degrees(std::atan2(-d.y, flat)));
}

glm::vec3 FirstPersonController::viewDirection() const {
  // Pitch is applied first, about the sideways axis, and yaw then turns the result. The other
  // order would tilt the view sideways at most headings. It uses the stored angles, so it also
  // works without a view object.
  const glm::quat q = glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)) *
                      glm::angleAxis(glm::radians(pitch_), glm::vec3(1, 0, 0));
  return q * glm::vec3(0, 0, 1);
}

void FirstPersonController::ApplyLook() {
  SceneObject* o = object();
  if (!o) return;
  o->SetRotation(glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0)));
  // Read back from the object instead of kept from the calculation, so that Update compares
  // against the rotation the object really holds.
  appliedHeading_ = o->rotation();
  headingApplied_ = true;
  // If the view were the body itself, the pitch would overwrite the heading just set.
  if (SceneObject* view = viewObject.get(); view && view != o)
    view->SetLocalRotation(glm::angleAxis(glm::radians(pitch_), glm::vec3(1, 0, 0)));
}

UprightCapsule FirstPersonController::CapsuleAt(const glm::vec3& feet) const {
  const ShapeDesc s = shape();
  UprightCapsule c;
  c.radius = s.radius;
  c.height = s.height;
  c.center = feet + s.center;
  return c;
}

QueryFilter FirstPersonController::BodyFilter() const {
  QueryFilter f;
  f.mask = collisionMask;
  // Trigger volumes must not block the body; it walks through them.
  f.triggers = TriggerHits::Ignore;
  const SceneObject* self = object();
  // Not the body itself, nor what it carries.
  f.skip = [self](const Collider& c) { return c.object() && c.object()->IsChildOf(self); };
  return f;
}

std::optional<RaycastHit> FirstPersonController::Cast(const glm::vec3& feet, const glm::vec3& direction,
                                                     float distance) const {
  // The negated test also turns away NaN, so a query always has a positive length.
  if (!(distance > 0.0f)) return std::nullopt;
  return PhysicsWorld::Of(world()).CapsuleCast(CapsuleAt(feet), direction, distance, BodyFilter());
}

bool FirstPersonController::StillAtRest(const glm::vec3& displacement) const {
  // Update asks for exactly zero motion when the body stands grounded without input, which is the
  // case this shortcut serves.
  if (!rest_.valid || !grounded_ || displacement != glm::vec3(0.0f)) return false;
  const ShapeDesc s = shape();
  // The comparisons are exact on purpose: the smallest change to the position, shape, settings or
  // solid surroundings must lead to a full Move.
  return object()->position() == rest_.position && s.radius == rest_.shape.radius && s.height == rest_.shape.height &&
         s.center == rest_.shape.center && collisionMask == rest_.mask && skinWidth == rest_.skin &&
         stepOffset == rest_.step && slopeLimit == rest_.slope &&
         PhysicsWorld::Of(world()).solidRevision() == rest_.solids;
}

float FirstPersonController::Move(const glm::vec3& displacement) {
  SceneObject* o = object();
  if (!o || !isActiveAndEnabled()) return 0.0f;
  if (StillAtRest(displacement)) return 0.0f;
  // Cleared before any work, so the record holds only if this Move earns it again at the end.
  rest_.valid = false;
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  const glm::vec3 start = o->position();
  glm::vec3 pos = start;
  // At least a millimetre of gap remains even when skinWidth is authored as 0, so sweeps don't
  // start in contact.
  const float skin = std::max(0.001f, skinWidth);
  const glm::vec3 up(0, 1, 0);

  // Out of anything that ended up inside the body (furniture placed on it, a spawn in a wall).
  const QueryFilter filter = BodyFilter();
  for (int i = 0; i < kRecoverIterations; ++i) {
    const auto overlaps = physics.CapsulePenetrations(CapsuleAt(pos), filter);
    if (overlaps.empty()) break;
    glm::vec3 push(0.0f);
    // The pushes of all overlaps are added up, each with an extra millimetre to end clear of the
    // surface. Leaving one object can press the body into another, hence the repeated rounds.
    for (const Penetration& p : overlaps) push += p.normal * (p.depth + 0.001f);
    pos += push;
  }

  // Kept aside because grounded_ is rewritten below, while lifting, snapping down and the rest
  // check depend on the state before this move.
  const bool wasGrounded = grounded_;
  glm::vec3 horizontal(displacement.x, 0.0f, displacement.z);
  const float vertical = displacement.y;

  if (vertical > 0.0f) {
    // Sweeps look one skin further than the motion and stop one skin short. Rising 0.1 with a skin
    // of 0.02 and a ceiling at 0.05 moves the body up by 0.03.
    const auto hit = Cast(pos, up, vertical + skin);
    pos.y += hit ? std::max(0.0f, hit->distance - skin) : vertical;
    if (hit) fallSpeed_ = 0.0f;
  }

  // Up by a step, across, then down again: low obstacles are climbed, walls slid along.
  float lift = 0.0f;
  if (glm::length(horizontal) > 1e-6f && wasGrounded && stepOffset > 0.0f) {
    // A low ceiling shortens the lift. The real amount is remembered, since exactly that much has
    // to be taken back below.
    const auto hit = Cast(pos, up, stepOffset + skin);
    lift = hit ? std::max(0.0f, hit->distance - skin) : stepOffset;
    pos.y += lift;
  }
  glm::vec3 remaining = horizontal;
  for (int i = 0; i < kSlideIterations; ++i) {
    const float len = glm::length(remaining);
    if (len < 1e-6f) break;
    const glm::vec3 dir = remaining / len;
    const auto hit = Cast(pos, dir, len + skin);
    if (!hit) {
      pos += remaining;
      break;
    }
    const float travel = std::max(0.0f, hit->distance - skin);
    pos += dir * travel;
    const glm::vec3 rest = dir * (len - travel);
    // Only the horizontal part of the normal counts, so sliding never adds height; the sweep down
    // settles that. A surface facing straight up or down gives no direction to slide in, and the
    // motion ends there.
    glm::vec3 n(hit->normal.x, 0.0f, hit->normal.z);
    const float nl = glm::length(n);
    if (nl < 1e-4f) break;
    n /= nl;
    // Removes the part that runs into the surface and keeps the part along it. With (0.05, 0, 0)
    // left and a normal of (-0.6, 0, 0.8), the dot product is -0.03 and (0.032, 0, 0.024) remains
    // for the next round.
    remaining = rest - n * glm::dot(rest, n);
  }

  const float fall = vertical < 0.0f ? -vertical : 0.0f;
  // A body that stood on the ground reaches a further stepOffset down, so it follows stairs and
  // slopes instead of flying off them. With a lift of 0.3, no fall and a stepOffset of 0.3 it
  // looks 0.6 down, plus the skin.
  const float down = lift + fall + (wasGrounded ? stepOffset : 0.0f);
  const auto ground = Cast(pos, -up, down + skin);
  // The smallest upward part of a normal that counts as floor: 45 degrees gives about 0.707. The
  // limit of 89 degrees keeps it above zero, so a vertical wall is never floor.
  const float walkable = std::cos(glm::radians(std::clamp(slopeLimit, 0.0f, 89.0f)));
  if (ground && (ground->normal.y >= walkable || OnEdgeOfFloor(*ground, pos, walkable))) {
    pos.y -= std::max(0.0f, ground->distance - skin);
    grounded_ = true;
  } else {
    // Without floor, only the lift and the fall are taken back, not the extra reach for stairs;
    // otherwise walking off a ledge would jerk the body down by stepOffset.
    float drop = lift + fall;
    if (ground) {
      drop = std::min(drop, std::max(0.0f, ground->distance - skin));
      fallSpeed_ = 0.0f;  // resting on something too steep to stand on
    }
    pos.y -= drop;
    grounded_ = false;
  }

  o->SetPosition(pos);
  // Rest is recorded only when a full Move with no displacement began and ended grounded and
  // changed nothing, so repeating it would give the same answer.
  if (displacement == glm::vec3(0.0f) && grounded_ && wasGrounded && o->position() == start) {
    rest_ = {true, start, shape(), collisionMask, skinWidth, stepOffset, slopeLimit, physics.solidRevision()};
  }
  // Straight-line distance from the start, including height and any push out of an overlap.
  return glm::distance(start, pos);
}

// The round bottom of the capsule meets the edge of a step with a slanted normal. If the surface
// just beyond that edge is flat, the body stands on a step, not on a slope.
bool FirstPersonController::OnEdgeOfFloor(const RaycastHit& hit, const glm::vec3& feet, float walkable) const {
  // Points from the capsule's axis out to the contact, that is, towards the step. A contact right
  // below the axis gives no direction, and the normal already found has to decide.
  glm::vec3 inward = hit.point - (feet + shape().center);
  inward.y = 0.0f;
  const float len = glm::length(inward);
  if (len < 1e-4f) return false;
  // The ray starts 2 cm past the contact and 5 cm above it and is 10 cm long, so it finds surfaces
  // down to 5 cm below the contact.
  const glm::vec3 probe = hit.point + inward / len * 0.02f + glm::vec3(0.0f, 0.05f, 0.0f);
  const auto below = PhysicsWorld::Of(world()).Raycast(probe, {0, -1, 0}, 0.1f, BodyFilter());
  return below && below->normal.y >= walkable;
}

void FirstPersonController::Footstep() {
  ++footsteps_;
  if (!isMusicOnFootStep) return;
  // Counted as soon as the setting is on, before the source and the clip list are looked at;
  // footsteps_ counts with the setting off too.
  ++footstepSounds_;
  AudioSource* source = footstepSource.get();
  if (!source || footstepSounds.empty()) return;
  // The running index is wrapped at use, so three clips play as 0, 1, 2, 0, and the list may
  // change length in between.
  const AudioClipRef& clip = footstepSounds[nextSound_ % footstepSounds.size()];
  ++nextSound_;
  source->PlayOneShot(clip);
}

void FirstPersonController::Update() {
  SceneObject* o = object();
  if (!o) return;
  const InputState& input = PlayerInput::Of(world()).state;

  // Someone else turned the body (the game puts the player at its start point): take the heading
  // from the body instead of turning it back.
  if (headingApplied_ && std::abs(glm::dot(o->rotation(), appliedHeading_)) < 0.99999f) {
    const glm::vec3 f = o->forward();
    yaw_ = glm::degrees(std::atan2(f.x, f.z));
  }

  glm::vec2 look = input.look;
  if (TouchPad* pad = touchPadRef.get()) look += pad->TouchDist();
  if (invertLook) look.y = -look.y;
  // A stopped clock is the pause menu: the view holds still like everything else.
  if (look != glm::vec2(0.0f) && world().clock().timeScale > 0.0f) {
    // Not scaled by frame time: 100 units at sensitivity 2 and 0.02 degrees per unit turn the body
    // 4 degrees at any frame rate.
    yaw_ = std::remainder(yaw_ + look.x * horizontalSensitivity * lookDegreesPerUnit, 360.0f);
    pitch_ = std::clamp(pitch_ - look.y * verticalSensitivity * lookDegreesPerUnit, minPitch, maxPitch);
  }
  ApplyLook();

  const float dt = world().deltaTime();
  if (dt <= 0.0f) return;
  glm::vec2 axes = input.move;
  if (Joystick* stick = JoystickRef.get()) axes += stick->Direction();
  // Keeps diagonals and combined stick and key input from exceeding walkSpeed, while a half-pushed
  // stick still walks slowly.
  if (glm::length(axes) > 1.0f) axes = glm::normalize(axes);
  const glm::quat heading = glm::angleAxis(glm::radians(yaw_), glm::vec3(0, 1, 0));
  const glm::vec3 forward = heading * glm::vec3(0, 0, 1);
  const glm::vec3 right = heading * glm::vec3(1, 0, 0);
  glm::vec3 step = (right * axes.x + forward * axes.y) * (walkSpeed * dt);

  const float g = glm::length(PhysicsWorld::Of(world()).gravity());
  // On the ground the fall speed is zero and Move's sweep down keeps the contact. The step is then
  // exactly zero without input, which lets the rest shortcut apply.
  fallSpeed_ = grounded_ ? 0.0f : fallSpeed_ + g * dt;
  step.y = -fallSpeed_ * dt;

  const glm::vec3 before = o->position();
  Move(step);
  // The stride grows by the ground really covered, so pushing against a wall makes no footsteps.
  const glm::vec3 after = o->position();
  if (grounded_) {
    stride_ += glm::length(glm::vec2(after.x - before.x, after.z - before.z));
    // The lower bound also ensures that the loop ends when stepDistance is 0. The remainder
    // carries over: a stride of 3.0 at 1.4 per step gives two footsteps and leaves 0.2.
    const float every = std::max(0.1f, stepDistance);
    while (stride_ >= every) {
      stride_ -= every;
      Footstep();
    }
  } else {
    // Caps the speed carried into the next frame, which bounds how far a long fall moves the body
    // per frame.
    fallSpeed_ = std::min(fallSpeed_, 50.0f);
  }
}

void RegisterInputComponents(ComponentRegistry& registry) {
  RegisterTouchControlComponents(registry);
  // The strings are the names that data uses, so they have to stay as they are even if a member is
  // renamed. The two working sensitivities are left out because the first enabling derives them
  // from the start values.
  registry.Register<FirstPersonController>("FirstPersonController")
      .Field("center", &FirstPersonController::center)
      .Field("radius", &FirstPersonController::radius)
      .Field("height", &FirstPersonController::height)
      .Field("walkSpeed", &FirstPersonController::walkSpeed)
      .Field("stepOffset", &FirstPersonController::stepOffset)
      .Field("slopeLimit", &FirstPersonController::slopeLimit)
      .Field("skinWidth", &FirstPersonController::skinWidth)
      .Field("collisionMask", &FirstPersonController::collisionMask)
      .Field("startHorSensitvity", &FirstPersonController::startHorSensitvity)
      .Field("startVerSensitivity", &FirstPersonController::startVerSensitivity)
      .Field("lookDegreesPerUnit", &FirstPersonController::lookDegreesPerUnit)
      .Field("minPitch", &FirstPersonController::minPitch)
      .Field("maxPitch", &FirstPersonController::maxPitch)
      .Field("viewObject", &FirstPersonController::viewObject)
      .Field("handsAnimator", &FirstPersonController::handsAnimator)
      .Field("touchPadRef", &FirstPersonController::touchPadRef)
      .Field("JoystickRef", &FirstPersonController::JoystickRef)
      .Field("invertLook", &FirstPersonController::invertLook)
      .Field("isMusicOnFootStep", &FirstPersonController::isMusicOnFootStep)
      .Field("footstepSource", &FirstPersonController::footstepSource)
      .Field("footstepSounds", &FirstPersonController::footstepSounds)
      .Field("stepDistance", &FirstPersonController::stepDistance)
      .Method("ApplyTool", &FirstPersonController::ApplyTool);
}

}  // namespace platform
