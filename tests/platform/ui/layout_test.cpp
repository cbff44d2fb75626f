#include <gtest/gtest.h>

#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/widgets.h"

using namespace platform;

namespace {

constexpr glm::vec2 kScreen{1920.0f, 1080.0f};

RectTransform* Widget(World& world, const char* name, SceneObject* parent) {
  return world.CreateObject(name, parent)->AddComponent<RectTransform>();
}

void ExpectRect(const std::optional<UiRect>& r, glm::vec2 min, glm::vec2 size) {
  ASSERT_TRUE(r.has_value());
  EXPECT_NEAR(r->min.x, min.x, 1e-3f);
  EXPECT_NEAR(r->min.y, min.y, 1e-3f);
  EXPECT_NEAR(r->size.x, size.x, 1e-3f);
  EXPECT_NEAR(r->size.y, size.y, 1e-3f);
}

TEST(LayoutTest, ScreenRectFollowsAnchorsPivotAndOffsets) {
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 screenMin, screenSize;  // pixels, top left origin
  };
  const Case cases[] = {
      {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {860, 490}, {200, 100}},
      // +y is up in canvas units, so a positive offset moves the widget up the screen.
      {"moved up and right", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {200, 100}, {960, 440}, {200, 100}},
      {"top left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {300, 40}, {10, 20}, {300, 40}},
      {"bottom right corner", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 100}, {1810, 970}, {100, 100}},
      {"stretched with a margin", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -20}, {20, 10}, {1880, 1060}},
      {"top bar", {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {0, 0}, {1920, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    SceneObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    RectTransform* rt = Widget(world, "W", canvas);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    ExpectRect(ScreenRect(*rt->object(), kScreen), c.screenMin, c.screenSize);
  }
}

TEST(LayoutTest, ChildrenLayOutInTheirParentAndScaleWithItAndTheCanvas) {
  World world;
  SceneObject* canvasObject = world.CreateObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->referenceResolution = {960, 540};  // the screen is twice as large: 2 pixels per unit
  RectTransform* panel = Widget(world, "Panel", canvasObject);
  panel->anchorMin = panel->anchorMax = {0, 0};
  panel->pivot = {0, 0};
  panel->anchoredPosition = {100, 100};
  panel->sizeDelta = {200, 100};
  RectTransform* label = Widget(world, "Label", panel->object());
  label->anchorMin = {0, 0};
  label->anchorMax = {1, 1};
  label->sizeDelta = {-20, -20};

  ExpectRect(CanvasRect(*panel->object(), kScreen), {100, 100}, {200, 100});
  ExpectRect(ScreenRect(*panel->object(), kScreen), {200, 1080 - 400}, {400, 200});
  ExpectRect(ScreenRect(*label->object(), kScreen), {220, 1080 - 380}, {360, 160});

  // Scaling the panel about its pivot (its lower left corner) scales the label with it.
  panel->object()->SetLocalScale({2, 2, 1});
  ExpectRect(ScreenRect(*panel->object(), kScreen), {200, 1080 - 600}, {800, 400});
  ExpectRect(ScreenRect(*label->object(), kScreen), {240, 1080 - 560}, {720, 320});
}

TEST(LayoutTest, NoRectOutsideACanvasOrWithoutARectTransform) {
  World world;
  RectTransform* loose = Widget(world, "Loose", nullptr);
  EXPECT_FALSE(ScreenRect(*loose->object(), kScreen));
  SceneObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* plain = world.CreateObject("Plain", canvas);
  EXPECT_FALSE(ScreenRect(*plain, kScreen));
  // A widget under a plain object under the canvas has no parent rectangle to lay out in.
  EXPECT_FALSE(ScreenRect(*Widget(world, "Below", plain)->object(), kScreen));
}

class HitTest : public ::testing::Test {
 protected:
  // Two overlapping full-screen buttons; the later one is drawn on top.
  Button* AddButton(const char* name, SceneObject* canvas) {
    RectTransform* rt = Widget(world, name, canvas);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->object()->AddComponent<Image>();
    return rt->object()->AddComponent<Button>();
  }
  SceneObject* MakeCanvas(const char* name, int order) {
    SceneObject* o = world.CreateObject(name);
    o->AddComponent<Canvas>()->sortingOrder = order;
    return o;
  }
  World world;
};

TEST_F(HitTest, TheTopmostRaycastTargetTakesTheTap) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Button* below = AddButton("Below", canvas);
  Button* above = AddButton("Above", canvas);
  const glm::vec2 p{100, 100};
  EXPECT_EQ(ButtonAt(world, p, kScreen), above);

  // A graphic that does not take clicks lets them through.
  above->object()->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(ButtonAt(world, p, kScreen), below);
  above->object()->GetComponent<Image>()->raycastTarget = true;

  // Hidden widgets take nothing.
  above->object()->SetActive(false);
  EXPECT_EQ(ButtonAt(world, p, kScreen), below);
  above->object()->SetActive(true);

  // A label on the button takes the tap for the button.
  RectTransform* label = Widget(world, "Label", above->object());
  label->object()->AddComponent<Text>();
  EXPECT_EQ(GraphicAt(world, {960, 540}, kScreen), label->object()->GetComponent<Text>());
  EXPECT_EQ(ButtonAt(world, {960, 540}, kScreen), above);

  // A canvas sorted higher is on top whatever the creation order.
  SceneObject* overlay = MakeCanvas("Overlay", 5);
  Button* popup = AddButton("Popup", overlay);
  (void)MakeCanvas("Lower", -1);
  EXPECT_EQ(ButtonAt(world, p, kScreen), popup);
  EXPECT_EQ(ButtonAt(world, {-5, 100}, kScreen), nullptr);  // off screen
}

// A dialog with a backdrop is modal: outside its own rectangle a tap reaches nothing behind it,
// inside it its own buttons take the tap, and once it is hidden the screen behind answers again.
TEST_F(HitTest, ADialogWithABackdropTakesEveryTapWhileItShows) {
  SceneObject* canvas = MakeCanvas("Canvas", 0);
  Button* behind = AddButton("Behind", canvas);
  RectTransform* dialog = Widget(world, "Dialog", canvas);
  dialog->sizeDelta = {400, 300};  // centred
  dialog->object()->AddComponent<Image>()->backdrop = Color{0, 0, 0, 0.5f};
  RectTransform* ok = Widget(world, "OK", dialog->object());
  ok->sizeDelta = {100, 50};
  ok->object()->AddComponent<Image>();
  Button* okButton = ok->object()->AddComponent<Button>();

  EXPECT_EQ(ButtonAt(world, {100, 100}, kScreen), nullptr) << "a tap outside the dialog reached the screen behind";
  EXPECT_NE(GraphicAt(world, {100, 100}, kScreen), nullptr) << "the tap must be taken, not passed on to the view";
  EXPECT_EQ(ButtonAt(world, {960, 540}, kScreen), okButton);
  EXPECT_EQ(ButtonAt(world, {960 - 150, 540}, kScreen), nullptr) << "the dialog's own face has no button there";

  dialog->object()->SetActive(false);
  EXPECT_EQ(ButtonAt(world, {100, 100}, kScreen), behind);
}

}  // namespace

namespace {

TEST(LayoutTest, RectSizeIsTheWidgetsOwnSize) {
  // The store stacks category buttons by their own height.
  World world;
  SceneObject* canvas = world.CreateObject("Canvas");
  canvas->AddComponent<Canvas>()->referenceResolution = {960, 540};
  RectTransform* content = Widget(world, "Content", canvas);
  content->anchorMin = {0, 0};
  content->anchorMax = {0.5f, 1};
  content->sizeDelta = {-10, 0};
  RectTransform* button = Widget(world, "Button", content->object());
  button->sizeDelta = {200, 90};
  button->object()->SetLocalScale({3, 3, 1});  // not part of its own size
  RectTransform* row = Widget(world, "Row", content->object());
  row->anchorMin = {0, 0};
  row->anchorMax = {1, 0};
  row->sizeDelta = {0, 30};

  EXPECT_EQ(content->rectSize(kScreen), glm::vec2(470, 540));  // canvas units, not pixels
  EXPECT_EQ(button->rectSize(kScreen), glm::vec2(200, 90));
  EXPECT_EQ(row->rectSize(kScreen), glm::vec2(470, 30));
  EXPECT_EQ(Widget(world, "Loose", nullptr)->rectSize(kScreen), glm::vec2(100, 100));
}

}  // namespace
