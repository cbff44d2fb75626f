#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/physics/particle_system.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

class HitLog : public Component {
 public:
  std::vector<SceneObject*> emitters;
  void OnParticleCollision(SceneObject* emitter) override { emitters.push_back(emitter); }
};

// A wall 3 m ahead of an emitter held by a "player" whose own box surrounds the nozzle.
struct Range {
  explicit Range(World& world, bool collides) {
    wall = world.CreateObject("Wall");
    wall->SetPosition({0, 1, 3});
    wall->AddComponent<BoxCollider>()->size = {4, 4, 0.2f};
    log = wall->AddComponent<HitLog>();
    player = world.CreateObject("Player");
    player->SetPosition({0, 1, 0});
    player->AddComponent<BoxCollider>()->size = {1, 2, 1};
    emitter = world.CreateObject("Spray", player);
    emitter->SetLocalPosition({0, 0, 0.2f});
    spray = emitter->AddComponent<ParticleSystem>();
    spray->playOnAwake = false;
    spray->collides = collides;
    spray->emissionRate = 100.0f;
    spray->startSpeed = 10.0f;
    spray->startLifetime = 2.0f;
    spray->spreadAngle = 5.0f;
  }
  SceneObject* wall;
  SceneObject* player;
  SceneObject* emitter;
  ParticleSystem* spray;
  HitLog* log;
};

void Advance(World& world, int frames) {
  for (int i = 0; i < frames; ++i) world.Step(0.02f);
}

TEST(ParticleTest, CollidingParticlesReachTheWallAndDieThere) {
  World world;
  Range range(world, true);
  range.spray->Play();
  Advance(world, 50);
  ASSERT_FALSE(range.log->emitters.empty());
  for (SceneObject* e : range.log->emitters) EXPECT_EQ(e, range.emitter);
  // Once per step at most, though many particles hit.
  EXPECT_LE(range.log->emitters.size(), 50u);
  EXPECT_GT(range.spray->hitCount(), range.log->emitters.size());
  for (const Particle& p : range.spray->particles()) EXPECT_LT(p.position.z, 2.95f);

  // Stopped, the spray runs dry: the last particles still arrive, then nothing.
  range.spray->Stop();
  EXPECT_FALSE(range.spray->isPlaying());
  Advance(world, 30);
  const std::size_t calls = range.log->emitters.size();
  EXPECT_FALSE(range.spray->IsAlive());
  Advance(world, 10);
  EXPECT_EQ(range.log->emitters.size(), calls);
}

TEST(ParticleTest, SmokeDoesNotCollideAndLivesItsLifetime) {
  World world;
  Range range(world, false);
  range.spray->startLifetime = 0.5f;
  range.spray->gravityModifier = -0.2f;  // drifts up
  range.spray->Play();
  Advance(world, 100);
  EXPECT_TRUE(range.log->emitters.empty());
  ASSERT_FALSE(range.spray->particles().empty());
  for (const Particle& p : range.spray->particles()) {
    EXPECT_LT(p.age, 0.5f);
    EXPECT_GT(p.position.z, 0.1f);
  }
  // Hiding the emitter ends it.
  range.emitter->SetActive(false);
  EXPECT_FALSE(range.spray->IsAlive());
}

TEST(ParticleTest, AnEmitterFillsUpToItsCapHoweverFastItIsAuthoredToEmit) {
  struct Case {
    float emissionRate;
    int maxParticles;
    std::size_t live;  // after one step
  };
  const Case cases[] = {
      {1000.0f, 5, 5},
      {1e30f, 50, 50},  // more a step than an int holds
      {1e30f, INT_MAX, ParticleSystem::kParticleCeiling},  // the cap is held to the ceiling
      {1e30f, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxParticles);
    World world;
    Range range(world, false);
    range.spray->emissionRate = c.emissionRate;
    range.spray->maxParticles = c.maxParticles;
    range.spray->Play();
    Advance(world, 1);
    EXPECT_EQ(range.spray->particles().size(), c.live);
  }
}

}  // namespace

namespace {

// Straight particles against a wall placed where a step ends exactly on its face, and a wall
// moved after its collider was made: neither may let a particle through.
TEST(ParticleTest, NoParticlePassesAWallWhoseFaceAStepEndsOnOrThatWasMovedIntoPlace) {
  struct Case {
    const char* name;
    float wallZ;          // centre of a 0.2 m wall; the emitter fires from z 0.2 at 0.2 m a step
    bool movedAfterwards;  // the wall's collider is made at the origin, then the wall is moved
  };
  for (const Case c : {Case{"face on a step", 2.3f, false}, Case{"face between steps", 2.35f, false},
                       Case{"moved into place", 2.35f, true}}) {
    SCOPED_TRACE(c.name);
    World world;
    Range range(world, true);
    range.spray->spreadAngle = 0.0f;
    if (c.movedAfterwards) {
      range.wall->SetPosition({0, 1, 0});
      world.Step(0.02f);
      range.wall->SetPosition({0, 1, c.wallZ});
    } else {
      range.wall->SetPosition({0, 1, c.wallZ});
    }
    range.spray->Play();
    Advance(world, 40);
    EXPECT_GT(range.spray->hitCount(), 0u);
    for (const Particle& p : range.spray->particles()) EXPECT_LT(p.position.z, c.wallZ - 0.1f + 1e-3f);
  }
}

}  // namespace
