#include "platform/ui/rect_transform.h"

#include <algorithm>

#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widgets.h"

namespace platform {

namespace {

struct Frame {
  UiRect rect;              // canvas units
  glm::vec2 scale{1.0f};    // accumulated local scale of the ancestors below the canvas
};

// The rectangle of `o` given its parent's frame, or none when it has no RectTransform.
std::optional<Frame> Place(const SceneObject& o, const Frame& parent) {
  const auto* rt = o.GetComponent<RectTransform>();
  if (!rt) return std::nullopt;
  const glm::vec2 own(o.localScale().x, o.localScale().y);
  const glm::vec2 aMin = parent.rect.min + parent.rect.size * rt->anchorMin;
  const glm::vec2 aMax = parent.rect.min + parent.rect.size * rt->anchorMax;
  const glm::vec2 reference = aMin + (aMax - aMin) * rt->pivot;
  const glm::vec2 pivotPoint = reference + rt->anchoredPosition * parent.scale;
  // Anchor spans are already in the parent's scaled units; sizeDelta is in this object's units.
  const glm::vec2 size = ((aMax - aMin) + rt->sizeDelta * parent.scale) * own;
  Frame f;
  f.rect.min = pivotPoint - size * rt->pivot;
  f.rect.size = size;
  f.scale = parent.scale * own;
  return f;
}

// A canvas that covers the screen on its own. A canvas inside another one that has a rectangle
// of its own lays out (and draws) like a widget of the outer canvas instead.
bool IsRootCanvas(const SceneObject& o) {
  if (!o.GetComponent<Canvas>()) return false;
  const SceneObject* parent = o.parent();
  return !(parent && CanvasOf(*parent) && o.GetComponent<RectTransform>());
}

std::optional<Frame> FrameOf(const SceneObject& o, glm::vec2 screenSize) {
  if (IsRootCanvas(o)) {
    const auto* canvas = o.GetComponent<Canvas>();
    Frame f;
    f.rect.size = screenSize / canvas->ScaleFor(screenSize);
    return f;
  }
  const SceneObject* parent = o.parent();
  if (!parent) return std::nullopt;
  auto pf = FrameOf(*parent, screenSize);
  if (!pf) return std::nullopt;
  return Place(o, *pf);
}

// The canvas whose units a widget's rectangle is counted in.
const Canvas* RootCanvasOf(const SceneObject& o) {
  for (const SceneObject* p = &o; p; p = p->parent())
    if (IsRootCanvas(*p)) return p->GetComponent<Canvas>();
  return nullptr;
}

void Collect(const SceneObject& o, std::vector<Graphic*>& out, bool top) {
  if (!o.activeInHierarchy()) return;
  // Nested canvases are drawn as part of their parent canvas, in child order.
  if (!top && IsRootCanvas(o)) return;
  for (auto* g : o.GetComponents<Graphic>())
    if (g->enabled()) out.push_back(g);
  for (const auto& child : o.children()) Collect(*child, out, false);
}

// The size, in its own units, of the rectangle that an object's children lay out in.
glm::vec2 InnerSize(const SceneObject* o, glm::vec2 screenSize) {
  if (!o) return glm::vec2(0.0f);
  if (IsRootCanvas(*o)) return screenSize / o->GetComponent<Canvas>()->ScaleFor(screenSize);
  if (const auto* rt = o->GetComponent<RectTransform>()) return rt->rectSize(screenSize);
  return glm::vec2(0.0f);
}

}  // namespace

glm::vec2 RectTransform::rectSize(glm::vec2 screenSize) const {
  const SceneObject* parent = object() ? object()->parent() : nullptr;
  return InnerSize(parent, screenSize) * (anchorMax - anchorMin) + sizeDelta;
}

Canvas* CanvasOf(const SceneObject& widget) { return widget.GetComponentInParent<Canvas>(); }

std::optional<UiRect> CanvasRect(const SceneObject& widget, glm::vec2 screenSize) {
  if (!widget.GetComponent<RectTransform>() || !CanvasOf(widget)) return std::nullopt;
  auto f = FrameOf(widget, screenSize);
  if (!f) return std::nullopt;
  return f->rect;
}

std::optional<UiRect> ScreenRect(const SceneObject& widget, glm::vec2 screenSize) {
  auto r = CanvasRect(widget, screenSize);
  if (!r) return std::nullopt;
  const Canvas* root = RootCanvasOf(widget);
  const float s = root ? root->ScaleFor(screenSize) : 1.0f;
  UiRect out;
  out.size = r->size * s;
  out.min = {r->min.x * s, screenSize.y - (r->min.y * s + out.size.y)};
  return out;
}

std::vector<Graphic*> GraphicsInDrawOrder(const World& world) {
  std::vector<Canvas*> canvases;
  for (Canvas* c : world.FindObjectsOfType<Canvas>())
    if (IsRootCanvas(*c->object())) canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Graphic*> out;
  for (const Canvas* c : canvases) Collect(*c->object(), out, true);
  return out;
}

Graphic* GraphicAt(const World& world, glm::vec2 screenPoint, glm::vec2 screenSize) {
  const auto graphics = GraphicsInDrawOrder(world);
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* g = *it;
    // A dialog with a backdrop takes every tap that reaches it, also outside its own rectangle.
    if (const auto* image = dynamic_cast<const Image*>(g); image && image->hasBackdrop()) return g;
    if (!g->raycastTarget) continue;
    if (auto r = ScreenRect(*g->object(), screenSize); r && r->Contains(screenPoint)) return g;
  }
  return nullptr;
}

Button* ButtonAt(const World& world, glm::vec2 screenPoint, glm::vec2 screenSize) {
  Graphic* g = GraphicAt(world, screenPoint, screenSize);
  if (!g) return nullptr;
  for (const SceneObject* o = g->object(); o; o = o->parent()) {
    if (auto* b = o->GetComponent<Button>()) return b;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

}  // namespace platform
