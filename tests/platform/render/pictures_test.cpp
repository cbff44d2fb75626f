// The game's pictures on screen, drawn by the real renderer (SDL's offscreen driver on Mesa's
// software GL) from the files in resources/sprites: a waiting customer's order bubble shows the
// ordered dish, a store entry shows its item, and a picture that cannot be had says what it is
// instead of leaving a blank square.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/looks/view_components.h"
#include "platform/render/gl_window.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/sprite_cache.h"
#include "platform/render/ui_renderer.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "render_frame.h"
#include "support/temp_dir.h"

namespace platform::render {
namespace {

const std::filesystem::path kSprites = std::filesystem::path(DINER_RESOURCE_DIR) / "sprites";
constexpr glm::ivec2 kWindow{640, 360};

// The renderer and the widget layer with the game's own pictures.
struct Frame {
  std::unique_ptr<test_frame::Frame> window;
  SpriteCache sprites{kSprites};
};

std::unique_ptr<Frame> OpenFrame() {
  auto f = std::make_unique<Frame>();
  f->window = test_frame::OpenFrame(kWindow.x, kWindow.y);
  return f->window ? std::move(f) : nullptr;
}

Picture Draw(Frame& f, const World& world) { return test_frame::Draw(*f.window, world, &f.sprites); }

struct Region {
  glm::vec3 mean{0.0f};
  float spread = 0.0f;  // of brightness: 0 for one flat colour
};

Region Measure(const Picture& p, glm::ivec2 from, glm::ivec2 to) {
  glm::dvec3 sum(0.0);
  double luma = 0.0, square = 0.0;
  int n = 0;
  for (int y = from.y; y < to.y; ++y)
    for (int x = from.x; x < to.x; ++x, ++n) {
      const glm::vec3 c(p.At(x, y));
      sum += glm::dvec3(c);
      const double l = 0.3 * c.r + 0.59 * c.g + 0.11 * c.b;
      luma += l;
      square += l * l;
    }
  Region r;
  if (n == 0) return r;
  r.mean = glm::vec3(sum / static_cast<double>(n));
  const double m = luma / n;
  r.spread = static_cast<float>(std::sqrt(std::max(0.0, square / n - m * m)));
  return r;
}

// The bubble over a customer's head, seen straight on from a metre: the middle of the screen.
Region Bubble(Frame& frame, const std::string& sprite, const std::string& dishName, std::string* label) {
  World world;
  SceneObject* eye = world.CreateObject("Camera");
  eye->SetPosition({0.0f, 2.0f, -1.0f});
  eye->AddComponent<Camera>();
  world.CreateObject("Light")->AddComponent<Light>()->type = LightType::Ambient;
  SceneObject* customer = world.CreateObject("Customer");
  auto* bubble = world.CreateObject("Order Bubble", customer)->AddComponent<Billboard>();
  bubble->object()->SetPosition({0.0f, 2.0f, 0.0f});
  bubble->sprite = sprite;
  bubble->text = dishName;
  bubble->size = {0.46f, 0.38f};
  world.Step(1.0f / 60.0f);
  const Picture pic = Draw(frame, world);
  if (label) *label = frame.window->renderer.labels().empty() ? "" : frame.window->renderer.labels().front().text;
  if (std::getenv("DINER_KEEP_PICTURES")) {
    std::string error;
    WritePng(std::filesystem::path(std::getenv("DINER_KEEP_PICTURES")) / (sprite + ".png"), pic, error);
  }
  // The picture covers the middle of the bubble's panel.
  const glm::ivec2 c = pic.size / 2;
  const int half = pic.size.y / 10;
  return Measure(pic, c - half, c + half);
}

TEST(PicturesTest, TheOrderBubbleShowsTheOrderedDishsPicture) {
  auto frame = OpenFrame();
  ASSERT_TRUE(frame);
  std::string label;
  const Region burger = Bubble(*frame, "dish_burger", "Burger", &label);
  EXPECT_EQ(label, "") << "a dish with a picture shows the picture, not its name";
  const Region fries = Bubble(*frame, "dish_fries", "Fries", nullptr);
  EXPECT_GT(burger.spread, 10.0f) << "the burger's bubble is one flat colour";
  EXPECT_GT(fries.spread, 10.0f) << "the fries' bubble is one flat colour";
  EXPECT_GT(glm::length(burger.mean - fries.mean), 15.0f) << "a burger order looks like a fries order";

  // Without its picture the bubble says the dish's name.
  Bubble(*frame, "dish_no_such_picture", "Burger", &label);
  EXPECT_EQ(label, "Burger");
}

// A store entry's picture, and one whose file is missing, side by side on a canvas.
TEST(PicturesTest, AStoreEntryShowsItsPictureAndAMissingOneSaysWhatItIs) {
  auto frame = OpenFrame();
  ASSERT_TRUE(frame);
  testsupport::TempDir dir;
  const auto scene = dir / "entries.json";
  testsupport::WriteTextFile(scene, R"({"objects": [
    {"name": "Camera", "components": [{"type": "Camera", "backgroundColor": [0.2, 0.2, 0.25, 1]}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
     "children": [
      {"name": "Picture", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [-200, 0],
         "sizeDelta": [256, 256]},
        {"type": "Image", "color": [1, 1, 1, 1], "sprite": "item_booth_table", "missingText": "Booth Table"}]},
      {"name": "Missing", "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [200, 0],
         "sizeDelta": [256, 256]},
        {"type": "Image", "color": [1, 1, 1, 1], "sprite": "item_no_such_picture", "missingText": "Booth Table"}]}
    ]}]})");
  World world;
  ASSERT_TRUE(LoadSceneFile(world, scene));
  world.Step(1.0f / 60.0f);
  const Picture pic = Draw(*frame, world);
  // 256 of 720 reference pixels is 128 of the window's 360; the boxes' inner parts.
  const glm::ivec2 c = pic.size / 2;
  const Region picture = Measure(pic, {c.x - 150, c.y - 50}, {c.x - 50, c.y + 50});
  const Region missing = Measure(pic, {c.x + 50, c.y - 50}, {c.x + 150, c.y + 50});
  EXPECT_GT(picture.spread, 10.0f) << "the store picture is one flat colour";
  EXPECT_GT(missing.spread, 5.0f) << "the missing picture is a blank square";
  EXPECT_GT(glm::length(picture.mean - missing.mean), 15.0f);
}

}  // namespace
}  // namespace platform::render
