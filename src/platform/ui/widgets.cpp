#include "platform/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/scene_object.h"

namespace platform {

namespace {
float Unit(float v) { return v >= 0.0f ? std::min(v, 1.0f) : 0.0f; }  // NaN fails v >= 0
}  // namespace

float Canvas::ScaleFor(glm::vec2 screenSize) const {
  float scale = scaleFactor;
  if (referenceResolution.x > 0.0f && referenceResolution.y > 0.0f && screenSize.x > 0.0f && screenSize.y > 0.0f) {
    const float m = Unit(matchWidthOrHeight);
    // Blended in log space, so that a screen twice as wide and half as high keeps the scale at m = 0.5.
    scale = std::pow(screenSize.x / referenceResolution.x, 1.0f - m) * std::pow(screenSize.y / referenceResolution.y, m);
  }
  return std::isfinite(scale) && scale > 0.0f ? scale : 1.0f;
}

float Image::fillAmount() const { return Unit(fillAmount_); }
void Image::SetFillAmount(float amount) { fillAmount_ = Unit(amount); }

void SetText(const ObjectRef<Text>& text, const std::string& value) {
  if (text) text->text = value;
}

void Show(const ObjectRef<SceneObject>& object, bool show) {
  if (object) object->SetActive(show);
}

}  // namespace platform
