#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/log/log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_service.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"
#include "support/scene_builders.h"

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

using testsupport::Box;

// A 12 m x 12 m floor whose top is at y = 0.
SceneObject* Floor(World& world) {
  SceneObject* floor = Box(world, "Floor", {0, -0.1f, 0}, {12, 0.2f, 12});
  floor->AddComponent<NavMeshSurface>();
  return floor;
}

NavMeshAgent* Walker(World& world, const std::string& name, const glm::vec3& at) {
  SceneObject* o = world.CreateObject(name);
  o->SetPosition(at);
  return o->AddComponent<NavMeshAgent>();
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

class NavigationTest : public ::testing::Test {
 protected:
  NavigationService& nav() { return NavigationService::Of(world); }
  // Runs frames until the agent stops (or the time is up); returns the seconds it took.
  float WalkUntilReached(NavMeshAgent* agent, float limit = 20.0f, const std::function<void()>& eachFrame = {}) {
    float t = 0.0f;
    while (t < limit && !agent->reached()) {
      world.Step(kFrame);
      t += kFrame;
      if (eachFrame) eachFrame();
    }
    return t;
  }
  World world;
};

TEST_F(NavigationTest, AgentWalksAroundAWallToItsDestination) {
  Floor(world);
  Box(world, "Wall", {0, 0.75f, 0}, {8, 1.5f, 0.3f});
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Walker(world, "Customer", {0, 0, -3});
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({0, 0, 3}));
  EXPECT_GT(agent->remainingDistance(), 5.9f);

  float walked = 0.0f;
  glm::vec3 last = agent->object()->position();
  const float seconds = WalkUntilReached(agent, 20.0f, [&] {
    const glm::vec3 now = agent->object()->position();
    walked += glm::distance(now, last);
    last = now;
    // Never through the wall: crossing its line only beyond its ends.
    if (std::abs(now.z) < 0.15f) {
      EXPECT_GT(std::abs(now.x), 4.0f);
    }
  });
  EXPECT_TRUE(agent->reached()) << "still walking after " << seconds << " s";
  EXPECT_LT(FlatDistance(agent->object()->position(), {0, 0, 3}), 0.1f);
  EXPECT_NEAR(agent->object()->position().y, 0.0f, 0.1f);
  EXPECT_GT(walked, 9.0f);  // the way round, not the 6 m straight line
  EXPECT_FLOAT_EQ(agent->remainingDistance(), 0.0f);
  // It faces the way it last walked.
  EXPECT_GT(glm::dot(agent->object()->forward(), glm::vec3(0, 0, 1)), 0.0f);
}

TEST_F(NavigationTest, DestinationsOffTheMeshGoToTheNearestReachablePoint) {
  Floor(world);
  // A closed room in one corner: floor inside it, but no way in.
  Box(world, "RoomN", {4, 1, 2.5f}, {3.2f, 2, 0.2f});
  Box(world, "RoomS", {4, 1, 5.5f}, {3.2f, 2, 0.2f});
  Box(world, "RoomW", {2.5f, 1, 4}, {0.2f, 2, 3.2f});
  Box(world, "RoomE", {5.5f, 1, 4}, {0.2f, 2, 3.2f});
  Box(world, "Counter", {-3, 0.5f, 0}, {2, 1, 2});
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* agent = Walker(world, "Customer", {-4, 0, -4});

  struct Case {
    const char* what;
    glm::vec3 target;
  };
  const Case cases[] = {
      {"inside a counter", {-3, 0, 0}},
      {"far outside the floor", {0, 0, -30}},
      {"high above the floor", {0, 5, 0}},
      {"inside the closed room", {4, 0, 4}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(agent->SetDestination(c.target)) << c.what;
    const glm::vec3 chosen = agent->destination();
    EXPECT_TRUE(nav().SamplePosition(chosen, 0.05f)) << c.what << ": the destination is on the mesh";
    WalkUntilReached(agent);
    EXPECT_TRUE(agent->reached()) << c.what;
    EXPECT_LT(glm::distance(agent->object()->position(), chosen), 0.5f) << c.what;
  }
  // The room's inside is mesh too, but the agent stopped outside its wall.
  EXPECT_TRUE(nav().SamplePosition({4, 0, 4}, 0.1f));
  const glm::vec3 p = agent->object()->position();
  EXPECT_FALSE(p.x > 2.5f && p.x < 5.5f && p.z > 2.5f && p.z < 5.5f);
}

TEST_F(NavigationTest, FurniturePlacedLaterBecomesAnObstacle) {
  Floor(world);
  ASSERT_TRUE(nav().Build());
  EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 0.05f));
  const std::uint64_t builds = nav().buildCount();

  // Placed furniture is held by a kinematic body; it counts as much as a plain collider.
  SceneObject* table = Box(world, "Table", {0, 0.4f, 0}, {2, 0.8f, 2});
  table->AddComponent<RigidBody>()->isKinematic = true;
  world.Step(kFrame);
  EXPECT_GT(nav().buildCount(), builds);
  EXPECT_FALSE(nav().lastBuild().fullBuild);
  EXPECT_LT(nav().lastBuild().tilesBuilt, nav().lastBuild().tileCount);
  EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 0.5f));  // the table's footprint, kept a radius clear

  // A rug lower than a step is walked over.
  Box(world, "Rug", {3, 0.01f, 3}, {2, 0.02f, 2});
  world.Step(kFrame);
  EXPECT_TRUE(nav().SamplePosition({3, 0, 3}, 0.1f));

  table->SetPosition({-3, 0.4f, -3});
  world.Step(kFrame);
  world.Step(kFrame);
  EXPECT_TRUE(nav().SamplePosition({0, 0, 0}, 0.1f));
  EXPECT_FALSE(nav().SamplePosition({-3, 0, -3}, 0.5f));

  table->GetComponent<BoxCollider>()->SetEnabled(false);  // picked up again
  world.Step(kFrame);
  EXPECT_TRUE(nav().SamplePosition({-3, 0, -3}, 0.1f));

  // A thrown crate tumbling about is no obstacle.
  SceneObject* crate = Box(world, "Crate", {3, 0.5f, -3}, {1, 1, 1});
  crate->AddComponent<RigidBody>();
  world.Step(kFrame);
  EXPECT_TRUE(nav().SamplePosition({3, 0, -3}, 0.1f));
}

TEST_F(NavigationTest, AFloorWiderThanAMeshCoversIsOneErrorAndNoNavigationNotAStall) {
  struct Case {
    const char* what;
    float size;
    float scale;
  };
  const Case cases[] = {
      {"a kilometre wide", 1000.0f, 1.0f},
      {"more tiles than an int counts", 1e7f, 1.0f},
      {"infinite once scaled", 3e38f, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World fresh;
    SceneObject* floor = Box(fresh, "Floor", {0, -0.1f, 0}, {c.size, 0.2f, c.size});
    floor->SetLocalScale({c.scale, 1, c.scale});
    floor->AddComponent<NavMeshSurface>();
    NavMeshAgent* agent = Walker(fresh, "Customer", {0, 0, 0});
    log::ScopedCapture capture;
    EXPECT_FALSE(NavigationService::Of(fresh).Build());
    for (int i = 0; i < 3; ++i) fresh.Step(kFrame);
    EXPECT_FALSE(agent->isOnNavMesh());
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("navigation: the walkable floor spans"));
  }
}

TEST_F(NavigationTest, AnObstacleReachingFarBeyondTheMeshRebuildsTheTilesUnderIt) {
  Floor(world);
  ASSERT_TRUE(nav().Build());
  // A beam across the floor, authored absurdly long: its ends lie further out than an int counts
  // tiles. (How it carves the floor at such coordinates is up to float precision; that the rows
  // under it are rebuilt is not.)
  Box(world, "Beam", {0, 0.75f, 0}, {1e30f, 1.5f, 1});
  world.Step(kFrame);
  EXPECT_FALSE(nav().lastBuild().fullBuild);
  EXPECT_GT(nav().lastBuild().tilesBuilt, 0);
  EXPECT_LT(nav().lastBuild().tilesBuilt, nav().lastBuild().tileCount);
  EXPECT_TRUE(nav().SamplePosition({0, 0, 4}, 0.1f));
}

TEST_F(NavigationTest, AgentsSteerAroundEachOther) {
  Floor(world);
  ASSERT_TRUE(nav().Build());
  NavMeshAgent* a = Walker(world, "A", {-4, 0, 0});
  NavMeshAgent* b = Walker(world, "B", {4, 0, 0});
  ASSERT_TRUE(a->SetDestination({4, 0, 0}));
  ASSERT_TRUE(b->SetDestination({-4, 0, 0}));
  float closest = 100.0f;
  for (int i = 0; i < 600 && !(a->reached() && b->reached()); ++i) {
    world.Step(kFrame);
    closest = std::min(closest, FlatDistance(a->object()->position(), b->object()->position()));
  }
  EXPECT_TRUE(a->reached());
  EXPECT_TRUE(b->reached());
  EXPECT_GT(closest, 0.4f);
  EXPECT_LT(FlatDistance(a->object()->position(), {4, 0, 0}), 0.2f);
}

TEST_F(NavigationTest, DisabledAgentsStayPutAndSpeedIsHonoured) {
  Floor(world);
  NavMeshAgent* agent = Walker(world, "Customer", {-5, 0, 0});
  // No explicit build: the first use finds the floor.
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  agent->speed = 1.0f;
  float fastest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    world.Step(kFrame);
    fastest = std::max(fastest, glm::length(agent->velocity()));
  }
  EXPECT_LE(fastest, 1.01f);
  EXPECT_GT(fastest, 0.9f);

  agent->SetEnabled(false);
  const glm::vec3 at = agent->object()->position();
  for (int i = 0; i < 30; ++i) world.Step(kFrame);
  EXPECT_EQ(agent->object()->position(), at);
  {
    log::ScopedCapture capture;
    EXPECT_FALSE(agent->SetDestination({0, 0, 5}));
    EXPECT_TRUE(capture.contains("not enabled"));
  }

  // Placed from code while off, then switched on: it starts from there.
  agent->object()->SetPosition({2, 0, -4});
  agent->SetEnabled(true);
  EXPECT_LT(FlatDistance(agent->object()->position(), {2, 0, -4}), 0.05f);
  agent->speed = 3.0f;
  ASSERT_TRUE(agent->SetDestination({2, 0, 4}));
  WalkUntilReached(agent, 6.0f);
  EXPECT_TRUE(agent->reached());
}

TEST_F(NavigationTest, ASceneLoadBuildsTheMesh) {
  world.SetSceneList({{"walk", std::filesystem::path(DINER_TEST_FIXTURES) / "navigation" / "walk.json"}});
  log::ScopedCapture capture;
  ASSERT_TRUE(world.LoadSceneNow(0));
  EXPECT_TRUE(capture.lines().empty()) << capture.lines().front().text;
  EXPECT_TRUE(nav().ready());
  EXPECT_EQ(nav().buildCount(), 1u);
  EXPECT_FALSE(nav().SamplePosition({0, 0, 0}, 0.3f));  // the pillar
  EXPECT_TRUE(nav().SamplePosition({2, 0, 2}, 0.1f));   // the door's swing does not block
  auto* agent = world.Find("Customer")->GetComponent<NavMeshAgent>();
  ASSERT_TRUE(agent);
  EXPECT_FLOAT_EQ(agent->speed, 2.0f);
  ASSERT_TRUE(agent->SetDestination({3, 0, 3}));
  WalkUntilReached(agent);
  EXPECT_TRUE(agent->reached());
}

}  // namespace
