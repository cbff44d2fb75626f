// Navigation mesh builds and the crowd of customers.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_surface.h"
#include "platform/navigation/navigation_service.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// A 20 m x 20 m floor with 30 obstacles (tables, counters, pillars) spread over it.
std::vector<SceneObject*> BuildFloor(World& world) {
  SceneObject* floor = world.CreateObject("Floor");
  // Half the 0.2 m thickness below zero puts the floor's top at y = 0, the height the agents start
  // at.
  floor->SetPosition({0, -0.1f, 0});
  floor->AddComponent<BoxCollider>()->size = {20, 0.2f, 20};
  floor->AddComponent<NavMeshSurface>();
  std::vector<SceneObject*> obstacles;
  // The fixed seed lays out the same floor for each benchmark that calls this, so their figures
  // share one scene.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> across(-8.5f, 8.5f);
  std::uniform_real_distribution<float> size(0.6f, 2.0f);
  for (int i = 0; i < 30; ++i) {
    SceneObject* o = world.CreateObject("Obstacle" + std::to_string(i));
    // Centres stay within 8.5 m, and half the diagonal of a 2 m square is about 1.41 m, so even a
    // turned obstacle ends inside the floor's edge at 10 m.
    o->SetPosition({across(rng), 0.5f, across(rng)});
    o->SetEulerAngles({0, across(rng) * 10.0f, 0});
    o->AddComponent<BoxCollider>()->size = {size(rng), 1.0f, size(rng)};
    obstacles.push_back(o);
  }
  return obstacles;
}

void BM_NavMeshBuild20x20With30Obstacles(benchmark::State& state) {
  World world;
  BuildFloor(world);
  NavigationService& nav = NavigationService::Of(world);
  for (auto _ : state) benchmark::DoNotOptimize(nav.Build());
  state.counters["tiles"] = nav.lastBuild().tileCount;
  state.counters["polygons"] = nav.lastBuild().polygons;
}
BENCHMARK(BM_NavMeshBuild20x20With30Obstacles)->Unit(benchmark::kMillisecond);

// Placing one table: the tiles under it are rebuilt (the frame in which furniture lands).
void BM_NavMeshObstacleMoved(benchmark::State& state) {
  World world;
  std::vector<SceneObject*> obstacles = BuildFloor(world);
  NavigationService& nav = NavigationService::Of(world);
  // The full build stays outside the timing, so the loop measures the refresh alone.
  nav.Build();
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  int i = 0;
  for (auto _ : state) {
    // x is -3 for even i and 3 for odd i, so the obstacle changes place on each pass and the
    // refresh has something to rebuild.
    obstacles[0]->SetPosition({(i++ % 2) ? 3.0f : -3.0f, 0.5f, 0.0f});
    // No world step runs in this loop, so the move is synced to physics by hand before the mesh is
    // refreshed.
    physics.SyncTransforms();
    nav.Refresh();
  }
  state.counters["tiles rebuilt"] = nav.lastBuild().tilesBuilt;
}
BENCHMARK(BM_NavMeshObstacleMoved)->Unit(benchmark::kMillisecond);

// 40 agents crossing the floor for one second of game time (60 frames), timed per second.
void BM_FortyAgentsForOneSecond(benchmark::State& state) {
  World world;
  BuildFloor(world);
  NavigationService& nav = NavigationService::Of(world);
  nav.Build();
  std::vector<NavMeshAgent*> agents;
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> across(-9.0f, 9.0f);
  for (int i = 0; i < 40; ++i) {
    SceneObject* o = world.CreateObject("Customer" + std::to_string(i));
    o->SetPosition({across(rng), 0.0f, across(rng)});
    agents.push_back(o->AddComponent<NavMeshAgent>());
  }
  // Holds rng by reference, so each call carries the sequence on and draws 40 new destinations.
  auto sendAll = [&] {
    for (NavMeshAgent* a : agents) a->SetDestination({across(rng), 0.0f, across(rng)});
  };
  sendAll();
  for (auto _ : state) {
    for (int f = 0; f < 60; ++f) world.Step(1.0f / 60.0f);
    // Choosing destinations is kept out of the timed second. Agents still under way get a new
    // target too.
    state.PauseTiming();
    sendAll();
    state.ResumeTiming();
  }
  int placed = 0;
  // A count under 40 tells that some agents were off the mesh when the run ended.
  for (NavMeshAgent* a : agents) placed += a->isOnNavMesh() ? 1 : 0;
  state.counters["agents on mesh"] = placed;
}
BENCHMARK(BM_FortyAgentsForOneSecond)->Unit(benchmark::kMillisecond);

}  // namespace
