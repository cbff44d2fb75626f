/*
 * Checks that spheres erased in world space clear the right texels of a stain's texture, and that
 * the counter reports how many remain. The early tests call EraseSphere directly; the later ones
 * let a particle spray strike a wall just behind the stain and step the world until the paint is
 * gone. Texture, mesh and counter sit on one object, so an erase through the mesh shows up both in
 * AlphaAt and in CountA. Expected texels follow from local position: (local + 0.5) * 64 on the
 * unit quad.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/log/log.h"
#include "platform/paint/paintable.h"
#include "platform/scene/scene_loader.h"
#include "platform/physics/particle_system.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Plain pointers into one stain object, for use only while that object and its World live.
struct Stain {
  SceneObject* object;
  PaintableMesh* mesh;
  PaintableTexture* texture;
  ChannelCounter* counter;
};

// A 1 m x 1 m stain facing -Z (its quad in the local X/Y plane), 64 x 64 texels.
Stain MakeStain(World& world, const glm::vec3& at, const glm::quat& rotation = glm::quat(1, 0, 0, 0),
                const glm::vec3& scale = glm::vec3(1.0f)) {
  SceneObject* o = world.CreateObject("Stain");
  o->SetPositionAndRotation(at, rotation);
  o->SetLocalScale(scale);
  // Size, resolution and threshold are left at the components' defaults; the texel numbers in the
  // tests depend on them.
  auto* texture = o->AddComponent<PaintableTexture>();
  auto* mesh = o->AddComponent<PaintableMesh>();
  auto* counter = o->AddComponent<ChannelCounter>();
  return {o, mesh, texture, counter};
}

TEST(PaintTest, ClearingHalfTheStainReportsAboutHalf) {
  World world;
  Stain s = MakeStain(world, {0, 1, 2});
  EXPECT_EQ(s.counter->Total(), 64 * 64);
  EXPECT_EQ(s.counter->CountA(), 64 * 64);
  // Wipe the left half (local x < 0) with small sprays.
  for (float x = -0.48f; x < -0.02f; x += 0.04f)
    for (float y = -0.52f; y <= 0.52f; y += 0.04f) s.mesh->EraseSphere({x, 1 + y, 2}, 0.03f);
  // The wipe's columns run from x = -0.48 to -0.04, and 0.03 m spheres on a 0.04 m grid overlap
  // even diagonally (half diagonal 0.028), so the cleared area ends near x = -0.01. The casts
  // avoid an integer division.
  const float share = static_cast<float>(s.counter->CountA()) / static_cast<float>(s.counter->Total());
  EXPECT_NEAR(share, 0.5f, 0.05f);
  EXPECT_EQ(s.texture->AlphaAt(60, 32), 255);  // the right half is untouched
  EXPECT_EQ(s.texture->AlphaAt(4, 32), 0);
}

TEST(PaintTest, AWorldPointFallsOnTheTexelUnderIt) {
  World world;
  struct Case {
    const char* what;
    glm::quat rotation;
    glm::vec3 scale;
    glm::vec3 point;   // relative to the stain's centre
    float radius;
    int texelX, texelY;  // -1: nothing painted
  };
  // Turns local x onto world -Z, so a point at z -0.25 lies at local x +0.25: (0.25 + 0.5) * 64 =
  // texel 48.
  const glm::quat facingX = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  const Case cases[] = {
      {"centre", glm::quat(1, 0, 0, 0), glm::vec3(1), {0, 0, 0}, 0.05f, 32, 32},
      {"upper right corner", glm::quat(1, 0, 0, 0), glm::vec3(1), {0.45f, 0.45f, 0}, 0.05f, 60, 60},
      {"in front of the wall, within reach", glm::quat(1, 0, 0, 0), glm::vec3(1), {-0.25f, 0, -0.03f}, 0.05f, 16, 32},
      {"too far in front", glm::quat(1, 0, 0, 0), glm::vec3(1), {0, 0, -0.2f}, 0.05f, -1, -1},
      {"beside the quad", glm::quat(1, 0, 0, 0), glm::vec3(1), {0.8f, 0, 0}, 0.05f, -1, -1},
      {"turned to face +X (local x runs along -Z)", facingX, glm::vec3(1), {0, 0, -0.25f}, 0.05f, 48, 32},
      {"scaled twice as wide", glm::quat(1, 0, 0, 0), glm::vec3(2, 1, 1), {0.5f, 0, 0}, 0.05f, 48, 32},
  };
  for (const Case& c : cases) {
    Stain s = MakeStain(world, {0, 1, 2}, c.rotation, c.scale);
    const int changed = s.mesh->EraseSphere(glm::vec3(0, 1, 2) + c.point, c.radius);
    if (c.texelX < 0) {
      EXPECT_EQ(changed, 0) << c.what;
    } else {
      EXPECT_GT(changed, 0) << c.what;
      EXPECT_EQ(s.texture->AlphaAt(c.texelX, c.texelY), 0) << c.what;
      // A control texel half a texture away sideways, wrapped to stay in range: (60, 60) gives
      // (28, 16). It catches an erase that clears everything.
      EXPECT_EQ(s.texture->AlphaAt((c.texelX + 32) % 64, (c.texelY + 20) % 64), 255) << c.what;
    }
    // All cases share one world and one spot, so the old stain has to go before the next is made.
    world.Destroy(s.object);
    world.Step(0.02f);
  }
}

TEST(PaintTest, CounterCountsOnlyWhenAskedAndWhileEnabled) {
  World world;
  Stain s = MakeStain(world, {0, 0, 0});
  s.counter->SetEnabled(false);
  EXPECT_EQ(s.counter->Total(), 0);  // nothing counted yet: the share is undefined
  s.counter->SetEnabled(true);
  EXPECT_EQ(s.counter->CountA(), 4096);
  s.mesh->EraseSphere({0, 0, 0}, 0.2f);
  s.counter->SetEnabled(false);
  // Still the full count although texels were erased: no count was asked for between the erase and
  // the switch-off.
  EXPECT_EQ(s.counter->CountA(), 4096);  // the last count
  s.counter->SetEnabled(true);
  EXPECT_LT(s.counter->CountA(), 4096);

  // A half-cleared texel counts by the threshold.
  s.texture->Reset();
  s.mesh->EraseSphere({0, 0, 0}, 0.2f, 0.6f);  // alpha 255 -> 102
  s.counter->threshold = 0.5f;
  const int above = s.counter->CountA();
  // Alpha 102 is 0.4 of full, below 0.5 but above 0.3. The texture has not changed since the last
  // count, so a new threshold alone must alter the result.
  s.counter->threshold = 0.3f;
  EXPECT_GT(s.counter->CountA(), above);
  EXPECT_EQ(s.counter->Total(), 4096);
}

TEST(PaintTest, SprayParticlesWashAStainWhoseColliderIsOff) {
  World world;
  SceneObject* wall = world.CreateObject("Wall");
  wall->SetPosition({0, 1, 2.05f});
  wall->AddComponent<BoxCollider>()->size = {4, 3, 0.1f};
  // The wall's front face is at z = 2.0, so hits land 1 cm behind the stain, well within the
  // spray's 0.08 m radius.
  Stain s = MakeStain(world, {0, 1, 1.99f});
  auto* ownCollider = s.object->AddComponent<BoxCollider>();
  ownCollider->size = {1, 1, 0.02f};
  ownCollider->SetEnabled(false);  // washing has begun
  s.mesh->SetEnabled(true);

  SceneObject* nozzle = world.CreateObject("Nozzle");
  nozzle->SetPosition({-0.25f, 1, 0});
  auto* spray = nozzle->AddComponent<ParticleSystem>();
  spray->collides = true;
  spray->startSpeed = 8.0f;
  spray->emissionRate = 200.0f;
  spray->spreadAngle = 2.0f;
  auto* paint = nozzle->AddComponent<PaintSpray>();
  paint->radius = 0.08f;
  // One second in all; at 8 m/s the first particles need about 0.25 s to cover the 2 m.
  for (int i = 0; i < 50; ++i) world.Step(0.02f);
  EXPECT_GT(spray->hitCount(), 0u);
  EXPECT_EQ(s.texture->AlphaAt(16, 32), 0);     // where it aimed
  EXPECT_EQ(s.texture->AlphaAt(56, 32), 255);   // the other side
  EXPECT_LT(s.counter->CountA(), s.counter->Total());

  // A paintable that is switched off is not painted.
  s.texture->Reset();
  s.mesh->SetEnabled(false);
  // 0.4 s outlasts the flight time, so particles emitted after the switch-off arrive too.
  for (int i = 0; i < 20; ++i) world.Step(0.02f);
  EXPECT_EQ(s.counter->CountA(), s.counter->Total());
}

TEST(PaintTest, ASceneFileAuthorsAStainAndASpray) {
  World world;
  const Json scene = Json::parse(R"({"objects": [
    {"name": "Wall", "position": [0, 1, 2.1], "components": [{"type": "BoxCollider", "size": [4, 3, 0.2]}]},
    {"name": "Stain", "position": [0, 1, 1.99], "scale": [2, 2, 1], "components": [
      {"type": "PaintableTexture", "width": 32, "height": 16, "color": [0.4, 0.2, 0.1, 1]},
      {"type": "PaintableMesh", "size": [0.5, 0.25]},
      {"type": "ChannelCounter", "threshold": 0.25}]},
    {"name": "Hose", "position": [0, 1, 0], "components": [
      {"type": "ParticleSystem", "collides": true, "startSpeed": 10, "emissionRate": 100, "spreadAngle": 1},
      {"type": "PaintSpray", "radius": 0.1}]}
  ]})");
  log::ScopedCapture capture;
  LoadSceneJson(world, scene, "stain scene");
  // The message is evaluated only on failure, so front() is not called on an empty list.
  ASSERT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  auto* counter = world.Find("Stain")->GetComponent<ChannelCounter>();
  EXPECT_EQ(counter->Total(), 32 * 16);
  EXPECT_EQ(counter->CountA(), 32 * 16);
  for (int i = 0; i < 30; ++i) world.Step(0.02f);
  // The stain is 1 m x 0.5 m in the world; a 0.1 m spray in its middle clears a patch of it.
  const float share = counter->RatioA();
  // One 0.1 m disc is about 0.031 of 0.5 square metres, leaving some 94%; the lower bound leaves
  // room for the spread.
  EXPECT_LT(share, 0.99f);
  EXPECT_GT(share, 0.8f);
}

}  // namespace
