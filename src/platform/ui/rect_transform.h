#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/component.h"

namespace platform {

class SceneObject;
class World;
class Canvas;
class Graphic;
class Button;

// The layout rectangle of a widget, relative to its parent's rectangle (the canvas for a top
// widget). Canvas units, +y up. The anchors (0..1 of the parent) give a reference rectangle; the
// pivot (0..1 of this rectangle) is placed `anchoredPosition` away from the matching point of the
// anchors; the size is the anchors' size plus `sizeDelta`. The object's local scale scales the
// rectangle (and its children) about the pivot; rotation is not taken into account.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f, 0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // The rectangle's width and height in its own units (its own scale not applied), e.g. to stack
  // buttons below each other. Stretched anchors take the parent's size on a screen of the given
  // size; outside a canvas that part counts as 0.
  glm::vec2 rectSize(glm::vec2 screenSize = glm::vec2(1920.0f, 1080.0f)) const;
};

// The screen size the headless game lays its widgets out for.
inline constexpr glm::vec2 kHeadlessScreenSize{1920.0f, 1080.0f};

struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  float width() const { return size.x; }
  float height() const { return size.y; }
  // Edges included; a rectangle of negative size contains nothing.
  bool Contains(glm::vec2 p) const {
    return size.x >= 0.0f && size.y >= 0.0f && p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

// The canvas that holds a widget: the nearest Canvas on the object or above it. None outside a canvas.
Canvas* CanvasOf(const SceneObject& widget);

// The widget's rectangle in its canvas' units, +y up, origin at the canvas' lower left corner.
// None when the object has no RectTransform or is not under a canvas.
std::optional<UiRect> CanvasRect(const SceneObject& widget, glm::vec2 screenSize = kHeadlessScreenSize);
// The same rectangle in screen pixels, origin at the top left, +y down (as windows and touch
// events count). This is what the renderer draws and what clicks are tested against.
std::optional<UiRect> ScreenRect(const SceneObject& widget, glm::vec2 screenSize = kHeadlessScreenSize);

// The shown graphics of every canvas in drawing order: canvases by sortingOrder (creation order
// among equals), then depth first in child order. Later entries are drawn above earlier ones.
std::vector<Graphic*> GraphicsInDrawOrder(const World& world);
// The topmost shown graphic that takes clicks (raycastTarget) under a screen point, or none.
Graphic* GraphicAt(const World& world, glm::vec2 screenPoint, glm::vec2 screenSize = kHeadlessScreenSize);
// The button a click at a screen point lands on: the topmost raycast target and the nearest
// Button on it or above it (within its canvas). None when nothing takes the click or no button
// is there.
Button* ButtonAt(const World& world, glm::vec2 screenPoint, glm::vec2 screenSize = kHeadlessScreenSize);

}  // namespace platform
