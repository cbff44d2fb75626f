// Ray casts against a restaurant-sized physics scene, and the cost of one physics step.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// A 20 m x 20 m room: floor, four walls, 150 pieces of furniture and 150 small items, some on
// the "ignore ray casts" layer and some triggers, about what the restaurant holds.
void BuildRoom(World& world) {
  auto box = [&](const std::string& name, const glm::vec3& at, const glm::vec3& size) {
    SceneObject* o = world.CreateObject(name);
    o->SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  };
  box("Floor", {0, -0.1f, 0}, {20, 0.2f, 20});
  box("WallN", {0, 1.5f, 10}, {20, 3, 0.2f});
  box("WallS", {0, 1.5f, -10}, {20, 3, 0.2f});
  box("WallE", {10, 1.5f, 0}, {0.2f, 3, 20});
  box("WallW", {-10, 1.5f, 0}, {0.2f, 3, 20});
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> across(-9.0f, 9.0f);
  for (int i = 0; i < 150; ++i) box("Furniture" + std::to_string(i), {across(rng), 0.45f, across(rng)}, {0.8f, 0.9f, 0.8f});
  for (int i = 0; i < 150; ++i) {
    SceneObject* o = box("Item" + std::to_string(i), {across(rng), 0.95f, across(rng)}, {0.15f, 0.1f, 0.15f});
    if (i % 5 == 0) o->SetLayer(kIgnoreRaycastLayer);
    if (i % 7 == 0) o->GetComponent<BoxCollider>()->isTrigger = true;
  }
  world.Step(0.02f);
}

// 1,000 rays from eye height in every direction, each 3 m long (the interaction ray's reach).
void BM_ThousandRayCasts(benchmark::State& state) {
  World world;
  BuildRoom(world);
  PhysicsWorld& physics = PhysicsWorld::Of(world);
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> across(-8.0f, 8.0f);
  std::uniform_real_distribution<float> turn(-1.0f, 1.0f);
  std::vector<std::pair<glm::vec3, glm::vec3>> rays;
  for (int i = 0; i < 1000; ++i)
    rays.push_back({{across(rng), 1.6f, across(rng)}, {turn(rng), turn(rng) * 0.5f - 0.3f, turn(rng)}});
  int hits = 0;
  for (auto _ : state) {
    for (const auto& [origin, direction] : rays)
      if (physics.Raycast(origin, direction, 3.0f)) ++hits;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["hit share"] = static_cast<double>(hits) / (1000.0 * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ThousandRayCasts)->Unit(benchmark::kMillisecond);

// One frame of physics in that room with 20 bodies falling and tumbling.
void BM_PhysicsStepWithBodies(benchmark::State& state) {
  World world;
  BuildRoom(world);
  std::vector<SceneObject*> bodies;
  for (int i = 0; i < 20; ++i) {
    SceneObject* o = world.CreateObject("Thrown" + std::to_string(i));
    o->AddComponent<BoxCollider>()->size = glm::vec3(0.2f);
    o->AddComponent<RigidBody>();
    bodies.push_back(o);
  }
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 100 == 0)
      for (std::size_t i = 0; i < bodies.size(); ++i) bodies[i]->SetPosition({static_cast<float>(i) - 10.0f, 2.0f, 0.5f});
    world.Step(0.02f);
  }
}
BENCHMARK(BM_PhysicsStepWithBodies)->Unit(benchmark::kMillisecond);

}  // namespace
