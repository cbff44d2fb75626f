// The renderer's shortcuts (point lights picked per draw by their range, pattern noise read from
// baked textures) must not change the picture: each scene is drawn with a shortcut on and off and
// the two pictures compared pixel by pixel. Two-sided quads, drawn as two one-sided draws, too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/looks/material_library.h"
#include "platform/looks/mesh_renderer.h"
#include "platform/looks/view_components.h"
#include "platform/scene/world.h"
#include "render_frame.h"

namespace platform::render {
namespace {

using test_frame::Draw;
using test_frame::OpenFrame;

struct Difference {
  int largest = 0;       // on any channel of any pixel
  double mean = 0.0;     // per channel
  double changed = 0.0;  // the share of pixels that differ by more than 2 on a channel
};

Difference Compare(const Picture& a, const Picture& b) {
  Difference d;
  const int n = a.size.x * a.size.y;
  long long sum = 0, changed = 0;
  for (int y = 0; y < a.size.y; ++y)
    for (int x = 0; x < a.size.x; ++x) {
      const auto p = a.At(x, y), q = b.At(x, y);
      int most = 0;
      for (int c = 0; c < 3; ++c) {
        const int diff = std::abs(static_cast<int>(p[c]) - static_cast<int>(q[c]));
        sum += diff;
        most = std::max(most, diff);
      }
      d.largest = std::max(d.largest, most);
      changed += most > 2 ? 1 : 0;
    }
  d.mean = static_cast<double>(sum) / (3.0 * n);
  d.changed = static_cast<double>(changed) / n;
  return d;
}

Picture DrawWith(test_frame::Frame& frame, const World& world, SceneRenderer::Options options) {
  frame.renderer.SetOptions(options);
  return Draw(frame, world);
}

SceneObject* Place(World& world, const char* name, MeshShape shape, glm::vec3 at, glm::vec3 size, glm::vec3 turn,
                   const MaterialRef& material) {
  SceneObject* o = world.CreateObject(name);
  o->SetPosition(at);
  o->SetRotation(glm::quat(glm::radians(turn)));
  auto* mr = o->AddComponent<MeshRenderer>();
  mr->shape = shape;
  mr->size = size;
  mr->materials = {material};
  return o;
}

MaterialRef Patterned(World& world, const char* name, ProceduralTexture pattern, glm::vec2 scale, Color color, Color second) {
  Material m;
  m.name = name;
  m.texture = pattern;
  m.textureScale = scale;
  m.color = color;
  m.textureColor = second;
  return MaterialRef(MaterialLibrary::Of(world).Register(m));
}

SceneObject* AddLight(World& world, LightType type, float intensity) {
  SceneObject* o = world.CreateObject("Light");
  auto* light = o->AddComponent<Light>();
  light->type = type;
  light->color = Color{1, 1, 1, 1};
  light->intensity = intensity;
  return o;
}

// A lamp: a point light at `at`.
void AddLamp(World& world, glm::vec3 at, Color color, float intensity, float range) {
  SceneObject* o = AddLight(world, LightType::Point, intensity);
  o->SetPosition(at);
  auto* light = o->GetComponent<Light>();
  light->color = color;
  light->range = range;
}

SceneObject* AddCamera(World& world, glm::vec3 at, glm::vec3 turn) {
  SceneObject* cam = world.CreateObject("Camera");
  cam->SetPosition(at);
  cam->SetRotation(glm::quat(glm::radians(turn)));
  cam->AddComponent<Camera>()->fieldOfView = 60.0f;
  return cam;
}

// Plaster and grime as the diner has them (walls and floors at their authored scales, small
// turned props, a wall too large for the baked square that goes on computing its noise), seen
// from near and far: the baked noise is the computed one up to texture filtering.
TEST(RenderShortcutsTest, BakedPatternsLookLikeComputedOnes) {
  auto frame = OpenFrame(480, 320);
  ASSERT_TRUE(frame);
  World world;
  const MaterialRef plaster = Patterned(world, "plaster", ProceduralTexture::Plaster, {1, 1}, Color{0.61f, 0.59f, 0.54f, 1},
                                        Color{0.45f, 0.42f, 0.36f, 1});
  const MaterialRef wallGrime = Patterned(world, "wall grime", ProceduralTexture::Grime, {1.5f, 1.5f}, Color{0.56f, 0.52f, 0.45f, 1},
                                          Color{0.35f, 0.3f, 0.22f, 1});
  const MaterialRef floorGrime = Patterned(world, "floor grime", ProceduralTexture::Grime, {2, 2}, Color{0.43f, 0.39f, 0.34f, 1},
                                           Color{0.25f, 0.2f, 0.15f, 1});
  const MaterialRef bigGrime = Patterned(world, "big grime", ProceduralTexture::Grime, {3, 3}, Color{0.56f, 0.52f, 0.45f, 1},
                                         Color{0.35f, 0.3f, 0.22f, 1});
  AddLight(world, LightType::Ambient, 0.35f);
  AddLight(world, LightType::Bounce, 0.5f);
  SceneObject* sun = AddLight(world, LightType::Directional, 0.6f);
  sun->SetRotation(glm::quat(glm::radians(glm::vec3(50, 30, 0))));
  Place(world, "Floor", MeshShape::Box, {0, -0.05f, 2}, {3, 0.1f, 5}, {0, 0, 0}, floorGrime);
  Place(world, "Ceiling", MeshShape::Box, {0, 2.05f, 2}, {3, 0.1f, 5}, {0, 0, 0}, plaster);
  Place(world, "Left Wall", MeshShape::Box, {-1.5f, 1, 2}, {0.2f, 3, 5}, {0, 0, 0}, wallGrime);
  Place(world, "Back Wall", MeshShape::Box, {0, 1, 4.5f}, {4.6f, 3, 0.2f}, {0, 0, 0}, wallGrime);
  Place(world, "Right Wall", MeshShape::Box, {1.5f, 1, 2}, {0.2f, 3, 5}, {0, 0, 0}, bigGrime);  // beyond the square
  Place(world, "Crate", MeshShape::Box, {-0.4f, 0.3f, 1.2f}, {0.5f, 0.6f, 0.4f}, {10, 35, 0}, wallGrime);
  Place(world, "Bin", MeshShape::Cylinder, {0.6f, 0.35f, 2.0f}, {0.5f, 0.7f, 0.5f}, {0, 20, 0}, plaster);
  SceneObject* camera = AddCamera(world, {}, {12, 5, 0});
  for (glm::vec3 eye : {glm::vec3(0, 1.2f, -0.3f), glm::vec3(0.3f, 0.6f, 1.0f)}) {
    camera->SetPosition(eye);
    world.Step(1.0f / 60.0f);
    const Picture baked = DrawWith(*frame, world, {});
    const Picture computed = DrawWith(*frame, world, {.bakedPatterns = false});
    const Difference d = Compare(baked, computed);
    std::string error;
    WritePng("/tmp/diner-render-baked-patterns.png", baked, error);  // kept for a look when a check fails
    EXPECT_LE(d.largest, 3) << "from " << eye.x << ", " << eye.y << ", " << eye.z;
    EXPECT_LT(d.mean, 0.1);
    EXPECT_LT(d.changed, 0.001);
  }
}

// Coloured point lights of short range among turned, scaled boxes and spheres: lighting each
// draw by the lights that reach its bounds shows what lighting every draw by every light shows.
TEST(RenderShortcutsTest, LightsPickedByRangeLightWhatAllLightsLight) {
  auto frame = OpenFrame(480, 320);
  ASSERT_TRUE(frame);
  World world;
  Material grey;
  grey.name = "grey";
  grey.color = Color{0.7f, 0.7f, 0.7f, 1};
  grey.smoothness = 0.6f;
  const MaterialRef greyRef(MaterialLibrary::Of(world).Register(grey));
  AddLight(world, LightType::Ambient, 0.2f);
  struct Lamp {
    glm::vec3 at;
    Color color;
    float range;
  };
  for (const Lamp& l : {Lamp{{-2.5f, 0.6f, 1}, Color{1, 0.2f, 0.2f, 1}, 2.2f}, Lamp{{2.4f, 1.5f, 2}, Color{0.2f, 1, 0.3f, 1}, 2.5f},
                        Lamp{{0, 2.6f, 4.5f}, Color{0.3f, 0.4f, 1, 1}, 3.0f}, Lamp{{0.2f, 0.4f, -0.2f}, Color{1, 1, 0.6f, 1}, 1.6f}}) {
    AddLamp(world, l.at, l.color, 1.2f, l.range);
  }
  Place(world, "Floor", MeshShape::Box, {0, -0.05f, 2}, {8, 0.1f, 8}, {0, 0, 0}, greyRef);
  Place(world, "Long Box", MeshShape::Box, {-1.6f, 0.5f, 2.5f}, {0.4f, 1, 3}, {0, 50, 0}, greyRef);
  Place(world, "Tilted Box", MeshShape::Box, {1.5f, 0.6f, 1.2f}, {1, 0.3f, 0.6f}, {30, -20, 15}, greyRef);
  Place(world, "Ball", MeshShape::Sphere, {0.3f, 0.5f, 3.5f}, {0.8f, 0.8f, 0.8f}, {0, 0, 0}, greyRef);
  Place(world, "Post", MeshShape::Capsule, {-0.6f, 0.9f, 0.6f}, {0.3f, 1.8f, 0.3f}, {0, 0, 10}, greyRef);
  AddCamera(world, {0, 2.2f, -2.5f}, {25, 0, 0});
  world.Step(1.0f / 60.0f);
  const Picture picked = DrawWith(*frame, world, {});
  const Picture all = DrawWith(*frame, world, {.lightsByRange = false});
  const Difference d = Compare(picked, all);
  std::string error;
  WritePng("/tmp/diner-render-picked-lights.png", picked, error);  // kept for a look when a check fails
  EXPECT_LE(d.largest, 1);
  EXPECT_LT(d.mean, 0.005);
}

// Boxes and quads lit per vertex where the eye does not matter, and lights of one colour summed
// as one: a room of turned, scaled and patterned boxes, a two-sided quad and spheres, under the
// sun, the bounce light and lamps of one colour at several strengths beside a lamp of a colour
// of its own (so that some draws share a colour and some do not), drawn with each shortcut and
// without it, from above and from below.
TEST(RenderShortcutsTest, FlatFacesAndOneLightColourLookLikeTheLongWay) {
  auto frame = OpenFrame(480, 320);
  ASSERT_TRUE(frame);
  World world;
  const MaterialRef tiles = Patterned(world, "tiles", ProceduralTexture::Tiles, {3, 3}, Color{0.85f, 0.82f, 0.77f, 1}, Color{0.7f, 0.68f, 0.62f, 1});
  const MaterialRef plaster = Patterned(world, "plaster", ProceduralTexture::Plaster, {1, 1}, Color{0.97f, 0.97f, 0.96f, 1}, Color{0.8f, 0.8f, 0.8f, 1});
  const MaterialRef paint = Patterned(world, "paint", ProceduralTexture::Paint, {1, 1}, Color{0.66f, 0.86f, 0.75f, 1}, Color{0.8f, 0.8f, 0.8f, 1});
  const MaterialRef planks = Patterned(world, "planks", ProceduralTexture::Wood, {1, 1}, Color{0.73f, 0.54f, 0.34f, 1}, Color{0.5f, 0.35f, 0.2f, 1});
  const MaterialRef metal = Patterned(world, "metal", ProceduralTexture::Metal, {1, 1}, Color{0.77f, 0.78f, 0.8f, 1}, Color{0.6f, 0.62f, 0.65f, 1});
  Material shiny;  // brushed and shiny: patterned, so that a two-sided quad of it takes the flat-face program
  shiny.name = "shiny";
  shiny.color = Color{0.6f, 0.2f, 0.2f, 1};
  shiny.texture = ProceduralTexture::Metal;
  shiny.textureColor = Color{0.5f, 0.15f, 0.15f, 1};
  shiny.smoothness = 0.7f;
  const MaterialRef shinyRef(MaterialLibrary::Of(world).Register(shiny));
  AddLight(world, LightType::Ambient, 0.35f);
  AddLight(world, LightType::Bounce, 0.5f);
  AddLight(world, LightType::Directional, 0.7f)->SetRotation(glm::quat(glm::radians(glm::vec3(50, 150, 0))));
  struct Lamp {
    glm::vec3 at;
    Color color;
    float intensity, range;
  };
  const Color warm{1, 0.9f, 0.75f, 1};
  for (const Lamp& l : {Lamp{{-1.2f, 1.7f, 1.5f}, warm, 1.2f, 4.0f}, Lamp{{1.3f, 1.6f, 2.5f}, warm, 0.6f, 3.5f},
                        Lamp{{0.2f, 1.8f, 3.8f}, warm, 0.9f, 5.0f}, Lamp{{-1.4f, 0.4f, 4.2f}, Color{0.3f, 0.5f, 1, 1}, 1.0f, 1.8f}}) {
    AddLamp(world, l.at, l.color, l.intensity, l.range);
  }
  Place(world, "Floor", MeshShape::Box, {0, -0.05f, 2.5f}, {4, 0.1f, 6}, {0, 0, 0}, tiles);
  Place(world, "Ceiling", MeshShape::Box, {0, 2.45f, 2.5f}, {4, 0.1f, 6}, {0, 0, 0}, plaster);
  Place(world, "Back Wall", MeshShape::Box, {0, 1.2f, 5.5f}, {4, 2.5f, 0.2f}, {0, 0, 0}, paint);
  Place(world, "Left Wall", MeshShape::Box, {-2, 1.2f, 2.5f}, {0.2f, 2.5f, 6}, {0, 0, 0}, paint);
  Place(world, "Counter", MeshShape::Box, {0.6f, 0.5f, 3.2f}, {1.8f, 1, 0.5f}, {0, -25, 0}, planks);
  Place(world, "Crate", MeshShape::Box, {-0.8f, 0.8f, 2.0f}, {0.5f, 0.3f, 0.9f}, {35, 20, 15}, metal);  // its underside in view from below
  Place(world, "Sign", MeshShape::Quad, {1.2f, 1.3f, 1.6f}, {0.8f, 0.5f, 1}, {0, 140, 0}, shinyRef);     // both sides in view
  Place(world, "Ball", MeshShape::Sphere, {-0.2f, 0.35f, 1.4f}, {0.6f, 0.6f, 0.6f}, {0, 0, 0}, shinyRef);
  Material plain;
  plain.name = "plain";
  plain.color = Color{0.5f, 0.45f, 0.4f, 1};
  Place(world, "Stool", MeshShape::Box, {1.0f, 0.25f, 1.0f}, {0.35f, 0.5f, 0.35f}, {0, 30, 0},
        MaterialRef(MaterialLibrary::Of(world).Register(plain)));  // plain: drawn by the models' program
  SceneObject* camera = AddCamera(world, {}, {0, 0, 0});
  struct Case {
    const char* shortcut;
    SceneRenderer::Options without;
  };
  for (const Case& c : {Case{"flat faces", {.flatFaces = false}}, Case{"one light colour", {.oneLightColor = false}}}) {
    for (const auto& [eye, turn] : {std::pair{glm::vec3(0, 1.4f, -0.6f), glm::vec3(15, 5, 0)}, std::pair{glm::vec3(0.2f, 0.3f, 0.2f), glm::vec3(-20, -10, 0)}}) {
      camera->SetPosition(eye);
      camera->SetRotation(glm::quat(glm::radians(turn)));
      world.Step(1.0f / 60.0f);
      const Picture shortcut = DrawWith(*frame, world, {});
      const Picture longWay = DrawWith(*frame, world, c.without);
      const Difference d = Compare(shortcut, longWay);
      std::string error;
      WritePng("/tmp/diner-render-flat-one-colour.png", shortcut, error);  // kept for a look when a check fails
      EXPECT_LE(d.largest, 1) << c.shortcut << " from " << eye.x << ", " << eye.y << ", " << eye.z;
      EXPECT_LT(d.mean, 0.01) << c.shortcut;
    }
  }
}

// A quad shows both sides, each lit from its own side: one seen from the front and one turned
// round, under the same light from the camera's side, look alike.
TEST(RenderShortcutsTest, QuadsShowBothSidesLitFromTheirOwnSide) {
  auto frame = OpenFrame(320, 240);
  ASSERT_TRUE(frame);
  World world;
  Material white;
  white.name = "white";
  white.color = Color{0.8f, 0.8f, 0.8f, 1};
  const MaterialRef whiteRef(MaterialLibrary::Of(world).Register(white));
  AddLight(world, LightType::Ambient, 0.1f);
  SceneObject* lamp = AddLight(world, LightType::Point, 1.0f);
  lamp->SetPosition({0, 0, -1.5f});
  lamp->GetComponent<Light>()->range = 4.0f;
  Place(world, "Front", MeshShape::Quad, {-0.7f, 0, 0}, {1, 1, 1}, {0, 0, 0}, whiteRef);
  Place(world, "Back", MeshShape::Quad, {0.7f, 0, 0}, {1, 1, 1}, {0, 180, 0}, whiteRef);
  AddCamera(world, {0, 0, -2.5f}, {0, 0, 0});
  world.Step(1.0f / 60.0f);
  const Picture pic = Draw(*frame, world);
  std::string error;
  WritePng("/tmp/diner-render-quad-sides.png", pic, error);  // kept for a look when a check fails
  const auto front = pic.At(pic.size.x / 2 - pic.size.x / 5, pic.size.y / 2);
  const auto back = pic.At(pic.size.x / 2 + pic.size.x / 5, pic.size.y / 2);
  EXPECT_GT(front.g, 60) << "the front is lit";
  EXPECT_NEAR(front.g, back.g, 3) << "the back, seen from the light's side, is lit alike";
}

}  // namespace
}  // namespace platform::render
