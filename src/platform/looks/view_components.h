#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/scene/object.h"

namespace platform {

class ComponentRegistry;
class World;
class SceneObject;

// The eye the desktop renderer draws from: the object's position and rotation (+Z forward, +Y up).
// The renderer uses the first shown, enabled camera in creation order.
class Camera : public Component {
 public:
  float fieldOfView = 60.0f;     // authored, vertical, degrees
  float nearClipPlane = 0.05f;   // authored, metres
  float farClipPlane = 200.0f;   // authored, metres
  Color backgroundColor{0.42f, 0.5f, 0.58f, 1.0f};  // authored: what is drawn where nothing is
};

enum class LightType { Directional, Point, Ambient, Bounce };

// A light for the renderer. A directional light shines along its object's forward axis (the
// first shown one counts); a point light lights what is within `range` of its object; an
// ambient light adds an even light everywhere (the shown ones add up); a bounce light is the light
// the floor throws back up, which lights what faces down (ceilings, the undersides of things) the
// more the more it faces down (the shown ones add up).
class Light : public Component {
 public:
  LightType type = LightType::Point;  // authored as "lightType"
  Color color;                        // authored
  float intensity = 1.0f;             // authored
  float range = 10.0f;                // authored, metres (point lights)
};

// A picture that always faces the camera, `offset` above its object (a customer's order bubble):
// a rounded panel of `color` with the sprite (or the text when there is no sprite) on it.
class Billboard : public Component {
 public:
  std::string sprite;               // authored: resources/sprites/<name>.png; empty: none
  std::string text;                 // authored: drawn when there is no sprite picture
  Color color{1.0f, 1.0f, 1.0f, 0.92f};  // authored: the panel
  Color textColor{0.1f, 0.1f, 0.1f, 1.0f};  // authored: the text's ink
  float textScale = 1.0f;           // authored: 1 writes the text a third of the panel high
  glm::vec2 size{0.5f, 0.5f};       // authored, metres
  glm::vec3 offset{0.0f, 0.0f, 0.0f};  // authored, from the object's origin in world axes
  // A bar over the panel filled to this share (0 to 1) in `barColor`; negative: no bar.
  float bar = -1.0f;
  Color barColor{0.25f, 0.78f, 0.32f, 1.0f};
};

// A billboard that pops up, rises and fades (a "+5" over a paying customer): over `lifetime`
// seconds of game time the billboards of its object grow in from `popScale` of their size in the
// first tenth, rise by `rise` metres and, after `fadeAfter` of the lifetime, fade out; then the
// object is destroyed.
class RisingBillboard : public Component {
 public:
  float lifetime = 1.5f;   // authored, seconds
  float rise = 0.5f;       // authored, metres
  float fadeAfter = 0.5f;  // authored, share of the lifetime
  float popScale = 0.6f;   // authored

  void Start() override;
  void Update() override;
  float age() const { return age_; }

 private:
  struct Look {
    ObjectRef<Billboard> billboard;
    Color color, textColor;
    glm::vec2 size{0.0f};
    glm::vec3 offset{0.0f};
  };
  void Apply();
  std::vector<Look> looks_;
  float age_ = 0.0f;
};

// The camera the renderer draws from: the first shown, enabled Camera; else, for scenes authored
// before cameras existed, the object named "Main Camera" or "Camera". None when there is neither.
const SceneObject* ViewObject(const World& world, const Camera** camera = nullptr);

// Camera, Light, Billboard, RisingBillboard and the input action bindings, with their authored fields.
void RegisterViewComponents(ComponentRegistry& registry);

}  // namespace platform
