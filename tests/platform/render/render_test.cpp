// Draws small scenes through the real renderer (SDL's offscreen driver on Mesa's software GL)
// and checks the picture by regions, with tolerances: llvmpipe output differs across versions.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/looks/material_library.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/looks/view_components.h"
#include "platform/paint/paintable.h"
#include "platform/render/gl_window.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/render/ui_renderer.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/world.h"
#include "platform/ui/rect_transform.h"
#include "render_frame.h"

namespace platform::render {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(DINER_TEST_FIXTURES) / "render";

using test_frame::Draw;
using test_frame::OpenFrame;

glm::ivec2 Project(const SceneRenderer& r, glm::vec3 p, glm::ivec2 size) {
  const glm::vec4 clip = r.lastView().projection * r.lastView().view * glm::vec4(p, 1.0f);
  const glm::vec3 ndc = glm::vec3(clip) / clip.w;
  return {static_cast<int>((ndc.x * 0.5f + 0.5f) * static_cast<float>(size.x)),
          static_cast<int>((0.5f - ndc.y * 0.5f) * static_cast<float>(size.y))};
}

float Luma(glm::u8vec4 c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

std::string Describe(glm::u8vec4 c) {
  return "rgb(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

void LoadFixture(World& world, const char* file) {
  world.SetResourceRoot(kFixtures);
  ASSERT_TRUE(LoadSceneFile(world, kFixtures / file));
  world.Step(1.0f / 60.0f);
}

struct Shape {
  const char* name;
  int width, height;
};

class FixtureSceneTest : public ::testing::TestWithParam<Shape> {};

// The same scene on a wide and on a phone-shaped window: boxes where the camera sees them (the
// red one on the left, as the scene's +X is right), emission only where the keyword is on, the
// hidden box not drawn, the text and the button where their anchors put them.
TEST_P(FixtureSceneTest, BoxesLightsAndWidgetsShowWhereExpected) {
  const Shape shape = GetParam();
  auto frame = OpenFrame(shape.width, shape.height);
  ASSERT_TRUE(frame);
  World world;
  LoadFixture(world, "boxes.json");
  const Picture pic = Draw(*frame, world);
  const glm::ivec2 size = pic.size;
  ASSERT_EQ(size, glm::ivec2(shape.width, shape.height));
  const std::string out = "/tmp/diner-render-" + std::string(shape.name) + ".png";
  std::string error;
  WritePng(out, pic, error);  // kept for a look when a check fails

  // Not blank: many different colours.
  std::set<int> colours;
  for (int y = 0; y < size.y; y += 4)
    for (int x = 0; x < size.x; x += 4) {
      const auto c = pic.At(x, y);
      colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
    }
  EXPECT_GT(colours.size(), 25u) << out;

  const auto& r = frame->renderer;
  const glm::ivec2 red = Project(r, {-1.6f, 0.6f, -0.6f}, size);   // the middle of its front face
  const glm::ivec2 blue = Project(r, {1.6f, 0.6f, 0.0f}, size);
  EXPECT_LT(red.x, size.x / 2) << "the red box stands at -X: left on screen";
  EXPECT_GT(blue.x, size.x / 2);
  const auto redPx = pic.At(red.x, red.y);
  EXPECT_TRUE(redPx.r > 90 && redPx.r > 2 * redPx.g && redPx.r > 2 * redPx.b) << Describe(redPx) << " in " << out;
  const auto bluePx = pic.At(blue.x, blue.y);
  EXPECT_TRUE(bluePx.b > 70 && bluePx.b > bluePx.r + 40 && bluePx.b > bluePx.g + 20) << Describe(bluePx) << " in " << out;

  const auto on = pic.At(Project(r, {-0.5f, 2.2f, 1.0f}, size).x, Project(r, {-0.5f, 2.2f, 1.0f}, size).y);
  const auto off = pic.At(Project(r, {0.5f, 2.2f, 1.0f}, size).x, Project(r, {0.5f, 2.2f, 1.0f}, size).y);
  EXPECT_GT(Luma(on), Luma(off) + 60.0f) << "emission on " << Describe(on) << ", off " << Describe(off);

  const glm::ivec2 hidden = Project(r, {0.0f, 1.8f, -2.0f}, size);  // where the hidden wall would be, above the floor
  const auto hiddenPx = pic.At(hidden.x, hidden.y);
  EXPECT_FALSE(hiddenPx.r > 2 * hiddenPx.b && hiddenPx.r > 90) << "a hidden object was drawn: " << Describe(hiddenPx);

  // The button: its own green inside its rectangle (away from the label), the scene just outside.
  const auto button = ScreenRect(*world.Find("Canvas/ActionButton"), glm::vec2(size));
  ASSERT_TRUE(button);
  const glm::vec2 inside = button->min + button->size * glm::vec2(0.2f, 0.2f);
  const auto green = pic.At(static_cast<int>(inside.x), static_cast<int>(inside.y));
  EXPECT_NEAR(green.r, 0x20, 24) << Describe(green);
  EXPECT_NEAR(green.g, 0xc0, 24) << Describe(green);
  EXPECT_NEAR(green.b, 0x40, 24) << Describe(green);
  const auto beside = pic.At(static_cast<int>(button->min.x) - 6, static_cast<int>(button->center().y));
  EXPECT_FALSE(beside.g > 150 && beside.r < 80) << "green outside the button: " << Describe(beside);
  EXPECT_GT(button->min.x, size.x * 0.5f) << "anchored to the lower right";
  EXPECT_GT(button->min.y, size.y * 0.5f);

  // The cash text: white glyphs inside its rectangle over the dark background.
  const auto text = ScreenRect(*world.Find("Canvas/CashText"), glm::vec2(size));
  ASSERT_TRUE(text);
  int white = 0;
  for (int y = static_cast<int>(text->min.y); y < static_cast<int>(text->max().y); ++y)
    for (int x = static_cast<int>(text->min.x); x < static_cast<int>(text->max().x); ++x) {
      const auto c = pic.At(x, y);
      white += c.r > 215 && c.g > 215 && c.b > 215;
    }
  EXPECT_GT(white, 40) << "no text drawn in " << out;
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, FixtureSceneTest,
                         ::testing::Values(Shape{"landscape", 640, 360}, Shape{"portrait", 360, 640}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stain is drawn through its painted mask: what the spray erased shows the wall behind, and the
// mask's u runs along the object's +X (as the painting counts it).
TEST(RenderMaskTest, ErasedPartOfAStainShowsTheWallBehind) {
  auto frame = OpenFrame(320, 240);
  ASSERT_TRUE(frame);
  World world;
  auto& materials = MaterialLibrary::Of(world);
  Material wall;
  wall.name = "wall";
  wall.color = Color{0.95f, 0.95f, 0.95f, 1.0f};
  materials.Register(wall);
  Material dirt;
  dirt.name = "dirt";
  dirt.color = Color{0.2f, 0.12f, 0.05f, 1.0f};
  materials.Register(dirt);

  SceneObject* cam = world.CreateObject("Camera");
  cam->SetPosition({0, 0, -2});
  cam->AddComponent<Camera>();
  world.CreateObject("Light")->AddComponent<Light>()->type = LightType::Ambient;
  SceneObject* w = world.CreateObject("Wall");
  w->SetPosition({0, 0, 0.3f});
  auto* wallRenderer = w->AddComponent<MeshRenderer>();
  wallRenderer->size = {4, 4, 0.1f};
  wallRenderer->materials = {materials.Ref("wall")};
  SceneObject* stain = world.CreateObject("Stain");
  auto* quad = stain->AddComponent<MeshRenderer>();
  quad->shape = MeshShape::Quad;
  quad->materials = {materials.Ref("dirt")};
  auto* mask = stain->AddComponent<PaintableTexture>();
  mask->width = mask->height = 32;
  world.Step(1.0f / 60.0f);
  mask->Erase({0.25f, 0.5f}, {0.26f, 0.6f});  // the half at -X

  const Picture pic = Draw(*frame, world);
  const auto& r = frame->renderer;
  const glm::ivec2 cleared = Project(r, {-0.25f, 0.0f, 0.0f}, pic.size);
  const glm::ivec2 dirty = Project(r, {0.25f, 0.0f, 0.0f}, pic.size);
  EXPECT_LT(cleared.x, dirty.x);
  EXPECT_GT(Luma(pic.At(cleared.x, cleared.y)), 150.0f) << Describe(pic.At(cleared.x, cleared.y));
  EXPECT_LT(Luma(pic.At(dirty.x, dirty.y)), 90.0f) << Describe(pic.At(dirty.x, dirty.y));

  // Painting more is seen on the next frame.
  mask->Erase({0.75f, 0.5f}, {0.26f, 0.6f});
  const Picture after = Draw(*frame, world);
  EXPECT_GT(Luma(after.At(dirty.x, dirty.y)), 150.0f) << Describe(after.At(dirty.x, dirty.y));
}

// A scene without a camera, lights or materials is still drawn (from a default view, plainly lit)
// and says once that the camera is missing.
TEST(RenderFallbackTest, SceneWithoutCameraOrLightsStillShowsItsShapes) {
  auto frame = OpenFrame(320, 240);
  ASSERT_TRUE(frame);
  World world;
  SceneObject* box = world.CreateObject("Box");
  box->SetPosition({0, 1.6f, 0});
  auto* mr = box->AddComponent<MeshRenderer>();
  mr->materials.push_back(MaterialRef());  // a slot naming no material: the warning colour
  mr->materials.front().name = "no_such_material";
  world.Step(1.0f / 60.0f);
  const Picture pic = Draw(*frame, world);
  const auto c = pic.At(pic.size.x / 2, pic.size.y / 2);
  EXPECT_TRUE(c.r > 120 && c.b > 120 && c.g < 60) << "missing material drawn as magenta, got " << Describe(c);
}

// A model stands on its origin in its file's own colours; a renderer's slot re-colours the parts of
// that glTF material only; a model that cannot be had is drawn as the box of its size.
TEST(RenderModelTest, ModelsShowTheirColoursWhereTheyStandAndMissingOnesTheirBox) {
  auto frame = OpenFrame(320, 240);
  ASSERT_TRUE(frame);
  World world;
  world.SetResourceRoot(DINER_TEST_FIXTURES);  // its models/ holds the model fixtures
  Material green;
  green.name = "green";
  green.color = Color{0.1f, 0.8f, 0.1f, 1.0f};
  const MaterialRef greenRef(MaterialLibrary::Of(world).Register(green));
  SceneObject* cam = world.CreateObject("Camera");
  cam->SetPosition({0, 0.75f, -4});
  cam->AddComponent<Camera>();
  auto place = [&](const char* name, glm::vec3 at, const char* model) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(at);
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->shape = MeshShape::Model;
    mr->model = model;
    return mr;
  };
  place("Own", {-1.3f, 0, 0}, "good");
  place("Recoloured", {0, 0, 0}, "good")->materials = {MaterialRef(), greenRef};  // glTF material 1 is "Red"
  place("Missing", {1.3f, 0.5f, 0}, "nowhere")->size = glm::vec3(0.6f);
  world.Step(1.0f / 60.0f);
  const Picture pic = Draw(*frame, world);
  std::string error;
  WritePng("/tmp/diner-render-models.png", pic, error);  // kept for a look when a check fails
  const auto& r = frame->renderer;
  auto at = [&](glm::vec3 p) { const glm::ivec2 px = Project(r, p, pic.size); return pic.At(px.x, px.y); };
  const auto background = pic.At(2, 2);
  auto isBackground = [&](glm::u8vec4 c) {
    return std::abs(c.r - background.r) < 8 && std::abs(c.g - background.g) < 8 && std::abs(c.b - background.b) < 8;
  };
  struct Probe {
    const char* what;
    glm::vec3 point;
    std::function<bool(glm::u8vec4)> expect;
  };
  auto red = [](glm::u8vec4 c) { return c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b; };
  auto blue = [](glm::u8vec4 c) { return c.b > 90 && c.b > 2 * c.r && c.b > 2 * c.g; };
  auto greenish = [](glm::u8vec4 c) { return c.g > 90 && c.g > 2 * c.r && c.g > 2 * c.b; };
  auto grey = [&](glm::u8vec4 c) { return !isBackground(c) && std::abs(c.r - c.g) < 12 && std::abs(c.g - c.b) < 12; };
  const Probe probes[] = {
      {"the body, on the side facing the camera", {-1.3f, 0.5f, -0.5f}, red},
      {"the lid, on the body towards the model's left", {-1.55f, 1.25f, -0.25f}, blue},
      {"beside the lid, over the body's other half", {-1.05f, 1.25f, -0.25f}, isBackground},
      {"below the origin the model stands on", {-1.3f, -0.2f, -0.5f}, isBackground},
      {"the re-coloured body", {0, 0.5f, -0.5f}, greenish},
      {"the re-coloured model's own lid", {-0.25f, 1.25f, -0.25f}, blue},
      {"the missing model's box", {1.3f, 0.5f, -0.3f}, grey},
      {"above the box of its size", {1.3f, 0.95f, -0.3f}, isBackground},
  };
  for (const Probe& p : probes) {
    const auto c = at(p.point);
    EXPECT_TRUE(p.expect(c)) << p.what << ": " << Describe(c) << " in /tmp/diner-render-models.png";
  }
}

}  // namespace
}  // namespace platform::render
