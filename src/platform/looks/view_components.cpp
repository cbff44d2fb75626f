/*
 * Animates short-lived billboards, finds the object the view is drawn from, and registers the view
 * components with their authored fields. A rising billboard records the looks of its object's
 * billboards at start, then recomputes them from that record and its age each update until it
 * destroys the object. The view lookup prefers a camera component and falls back to a search of
 * the scene tree by name.
 */
#include "platform/looks/view_components.h"

#include <algorithm>

#include "platform/input/input_actions.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
const SceneObject* FindNamed(const SceneObject& o, std::string_view name) {
  // An inactive object ends the search of its whole branch, so its children are not visited.
  if (!o.activeInHierarchy()) return nullptr;
  if (o.name() == name) return &o;
  for (const auto& child : o.children())
    if (const SceneObject* found = FindNamed(*child, name)) return found;
  return nullptr;
}
}  // namespace

void RisingBillboard::Start() {
  for (Billboard* b : object()->GetComponents<Billboard>()) looks_.push_back({b, b->color, b->textColor, b->size, b->offset});
  // Applied at once, so the billboards take their starting size before the first update.
  Apply();
}

void RisingBillboard::Update() {
  age_ += world().deltaTime();
  if (age_ >= lifetime) {
    Destroy(object());
    return;
  }
  Apply();
}

void RisingBillboard::Apply() {
  // A lifetime of zero or less counts as fully elapsed, which avoids dividing by zero.
  const float life = lifetime > 0.0f ? std::clamp(age_ / lifetime, 0.0f, 1.0f) : 1.0f;
  // Eased: quick at first, settling as it goes.
  const float lift = rise * (1.0f - (1.0f - life) * (1.0f - life));
  const float pop = std::clamp(life / 0.1f, 0.0f, 1.0f);
  // With popScale 0.6, a life of 0.05 gives pop 0.5 and grow 0.8.
  const float grow = popScale + (1.0f - popScale) * pop;
  // Kept below 1 so the divisor in the fade stays above zero. With fadeAfter 0.5, a life of 0.75
  // gives alpha 0.5.
  const float from = std::clamp(fadeAfter, 0.0f, 0.999f);
  const float alpha = life <= from ? 1.0f : 1.0f - (life - from) / (1.0f - from);
  for (Look& look : looks_) {
    Billboard* b = look.billboard.get();
    if (!b) continue;
    // Set from the recorded look, not the current value, or each frame's change would pile up on
    // the last.
    b->offset = look.offset + glm::vec3(0.0f, lift, 0.0f);
    b->size = look.size * grow;
    b->color = look.color;
    b->color.a *= alpha;
    b->textColor = look.textColor;
    b->textColor.a *= alpha;
  }
}

const SceneObject* ViewObject(const World& world, const Camera** camera) {
  // Cleared first, so a caller given an object found by name sees a null camera.
  if (camera) *camera = nullptr;
  if (const Camera* c = world.FindObjectOfType<Camera>()) {
    if (camera) *camera = c;
    return c->object();
  }
  // Every root is searched for "Main Camera" before "Camera" is tried.
  for (std::string_view name : {"Main Camera", "Camera"})
    for (const SceneObject* root : world.roots())
      if (const SceneObject* found = FindNamed(*root, name)) return found;
  return nullptr;
}

void RegisterViewComponents(ComponentRegistry& registry) {
  RegisterEnumNames<LightType>(
      {{"directional", LightType::Directional}, {"point", LightType::Point}, {"ambient", LightType::Ambient},
       {"bounce", LightType::Bounce}});
  // The quoted names are the keys scene files use; renaming one stops existing files from matching
  // it.
  registry.Register<Camera>("Camera")
      .Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("backgroundColor", &Camera::backgroundColor);
  registry.Register<Light>("Light")
      .Field("lightType", &Light::type)  // "type" names the component in a scene file
      .Field("color", &Light::color)
      .Field("intensity", &Light::intensity)
      .Field("range", &Light::range);
  registry.Register<Billboard>("Billboard")
      .Field("sprite", &Billboard::sprite)
      .Field("text", &Billboard::text)
      .Field("color", &Billboard::color)
      .Field("textColor", &Billboard::textColor)
      .Field("textScale", &Billboard::textScale)
      .Field("size", &Billboard::size)
      .Field("offset", &Billboard::offset)
      .Field("bar", &Billboard::bar)
      .Field("barColor", &Billboard::barColor);
  registry.Register<RisingBillboard>("RisingBillboard")
      .Field("lifetime", &RisingBillboard::lifetime)
      .Field("rise", &RisingBillboard::rise)
      .Field("fadeAfter", &RisingBillboard::fadeAfter)
      .Field("popScale", &RisingBillboard::popScale);
  RegisterInputActionComponents(registry);
}

}  // namespace platform
