#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/scene/component.h"
#include "platform/scene/fields.h"

namespace platform {

class ComponentRegistry;

// The root of a widget tree. Widgets are scene objects with a RectTransform below a Canvas; the
// canvas covers the whole screen. With a reference resolution the canvas scales with the screen
// (the match value blends between following the width, 0, and the height, 1); without one, one
// canvas unit is `scaleFactor` pixels.
class Canvas : public Component {
 public:
  glm::vec2 referenceResolution{0.0f, 0.0f};
  float matchWidthOrHeight = 0.0f;
  float scaleFactor = 1.0f;
  int sortingOrder = 0;  // higher canvases are drawn above lower ones

  // Pixels per canvas unit on a screen of the given size (always > 0).
  float ScaleFor(glm::vec2 screenSize) const;
};

// Text anchor inside a text's rectangle.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// Something drawn in a rectangle: a text or an image.
class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;  // takes clicks and touches (and hides what is below it from them)
};

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

class Image : public Graphic {
 public:
  std::string sprite;  // a sprite by name; empty draws a plain rectangle of `color`
  ImageType type = ImageType::Simple;  // authored as "imageType"
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool keepAspect = false;
  // Drawn in place of a picture whose file is missing or unreadable (a store entry's item name);
  // when empty, the sprite's own name is shown ("item_booth_table" as "booth table").
  std::string missingText;
  // A dialog's dimmed backdrop: when its alpha is above 0, the whole screen behind the image is
  // drawn in this colour first, and taps and clicks outside the image stop there instead of
  // reaching what is behind (a modal dialog). Transparent by default: no backdrop.
  Color backdrop{0.0f, 0.0f, 0.0f, 0.0f};
  bool hasBackdrop() const { return backdrop.a > 0.0f; }

  // How much of a filled image is shown, 0..1. Out-of-range values (also authored ones) read as
  // the nearest end; NaN reads as 0.
  float fillAmount() const;
  void SetFillAmount(float amount);

 private:
  friend void RegisterUiComponents(ComponentRegistry& registry);
  float fillAmount_ = 1.0f;
};

// What the interface code does to widgets it may not have (a panel left out of a scene): sets
// the text, shows or hides the object; nothing when the reference is empty.
void SetText(const ObjectRef<Text>& text, const std::string& value);
void Show(const ObjectRef<SceneObject>& object, bool show);

}  // namespace platform
