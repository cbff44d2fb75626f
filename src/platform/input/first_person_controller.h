#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/object.h"

namespace platform {

class Animator;
class AudioSource;
class ComponentRegistry;
class Joystick;
class TouchPad;

// The player's body: an upright capsule that walks on the floor, slides along walls and furniture
// and climbs steps up to `stepOffset`, turned by the look input. The object's position is the
// capsule's lowest point (the feet; `center` moves the capsule from there); its rotation is the
// heading (yaw only); the view object (the camera, a child) gets the pitch. Being a collider, it
// sets off trigger volumes.
//
// Each frame it reads the world's PlayerInput plus the on-screen joystick (JoystickRef) and look
// pad (touchPadRef): look first, then the walk of this frame's time.
//
// The hands: OnUpdateTool plays the hands' animator state of that name; ApplyTool sets the
// animator's "Apply" flag to isButtonDown. Footsteps sound every `stepDistance` metres walked on
// the ground, while isMusicOnFootStep is set.
class FirstPersonController : public Collider {
 public:
  float radius = 0.35f;            // authored
  float height = 1.8f;             // authored
  float walkSpeed = 3.0f;          // authored, metres per second
  float stepOffset = 0.3f;         // authored
  float slopeLimit = 45.0f;        // authored, degrees
  float skinWidth = 0.02f;         // authored: gap kept to what the body touches
  LayerMask collisionMask = kAllLayers;  // authored: layers the body bumps into

  float startHorSensitvity = 2.0f;    // authored
  float startVerSensitivity = 2.0f;   // authored
  float horizontalSensitivity = 2.0f;
  float verticalSensitivity = 2.0f;
  float lookDegreesPerUnit = 0.02f;   // authored: degrees per look unit (pixel) at sensitivity 1
  float minPitch = -80.0f;            // authored, degrees (negative looks up)
  float maxPitch = 80.0f;             // authored
  bool invertLook = false;            // a player setting: pushing up looks down

  ObjectRef<SceneObject> viewObject;  // authored: the camera, pitched by the look
  ObjectRef<Animator> handsAnimator;  // authored
  ObjectRef<TouchPad> touchPadRef;    // authored
  ObjectRef<Joystick> JoystickRef;    // authored

  bool isMusicOnFootStep = true;         // authored; the sound setting switches it
  ObjectRef<AudioSource> footstepSource;  // authored
  std::vector<AudioClipRef> footstepSounds;  // authored, played in turn
  float stepDistance = 1.4f;               // authored, metres between footsteps

  bool isButtonDown = false;

  FirstPersonController();
  FirstPersonController(const FirstPersonController& other);

  // The one controller of the running scene (the first one enabled), or none.
  static FirstPersonController* instance();

  void OnUpdateTool(const std::string& name);
  void ApplyTool();
  // Sensitivities become the authored start values plus `value`.
  void UpdateSensitivity(float value);

  // Heading and pitch in degrees (headless tests and bots set them directly).
  void SetLookAngles(float yawDegrees, float pitchDegrees);
  void LookAt(const glm::vec3& point);
  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  glm::vec3 viewDirection() const;

  // Moves the body by a displacement, sliding along what it meets; returns the distance moved.
  float Move(const glm::vec3& displacement);
  bool isGrounded() const { return grounded_; }
  int footstepCount() const { return footsteps_; }
  int footstepSoundsPlayed() const { return footstepSounds_; }

  ShapeDesc shape() const override;
  bool isCharacter() const override { return true; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  UprightCapsule CapsuleAt(const glm::vec3& feet) const;
  std::optional<RaycastHit> Cast(const glm::vec3& feet, const glm::vec3& direction, float distance) const;
  QueryFilter BodyFilter() const;
  bool OnEdgeOfFloor(const RaycastHit& hit, const glm::vec3& feet, float walkable) const;
  void ApplyLook();
  void Footstep();

  float yaw_ = 0.0f;
  float pitch_ = 0.0f;
  bool lookInitialised_ = false;
  bool headingApplied_ = false;
  glm::quat appliedHeading_{1.0f, 0.0f, 0.0f, 0.0f};  // the body's rotation as the look last set it
  bool grounded_ = false;
  float fallSpeed_ = 0.0f;
  // A body at rest: the last Move was asked for no motion, stood on the ground and left the body
  // where it was. Until the body, its shape or anything solid in the world changes, the same
  // Move would find the same again, so it is not worked out.
  struct Rest {
    bool valid = false;
    glm::vec3 position{0.0f};
    ShapeDesc shape;
    LayerMask mask = 0;
    float skin = 0.0f, step = 0.0f, slope = 0.0f;
    std::uint64_t solids = 0;
  };
  Rest rest_;
  bool StillAtRest(const glm::vec3& displacement) const;
  float stride_ = 0.0f;
  int footsteps_ = 0;
  int footstepSounds_ = 0;
  std::size_t nextSound_ = 0;
};

void RegisterInputComponents(ComponentRegistry& registry);

}  // namespace platform
