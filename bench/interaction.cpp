// The interaction ray and the glide of 200 interactable objects, one frame at a time: the ray
// sweeps across the objects (hovering each it meets) while every object glides toward a slot.
// "budget_ratio" is the frame's cost over a 60 Hz frame (16.7 ms); read its median.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "wiring/game_components.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"
#include "player/interactable_objects.h"
#include "player/player_intraction.h"

namespace {

constexpr int kObjects = 200;
constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetSeconds = 1.0 / 60.0;

void BM_InteractionRayAndGlide(benchmark::State& state) {
  game::RegisterGameComponents();
  platform::log::SetDiagnosticsEnabled(false);
  platform::World world;
  platform::SceneObject* view = world.CreateObject("Camera");
  view->SetPosition({0, 1.6f, 0});
  world.CreateObject("Ray", view)->AddComponent<game::PlayerIntraction>()->envInteractionDistance = 6.0f;
  platform::SceneObject* ray = view->GetChild(0);

  std::vector<game::InteractableObjects*> items;
  // Two places per object, visited in turn.
  std::vector<platform::SceneObject*> slots, homes;
  for (int i = 0; i < kObjects; ++i) {
    const float angle = 6.2831853f * static_cast<float>(i) / kObjects;
    const float radius = 2.0f + static_cast<float>(i % 4);
    platform::SceneObject* o = world.CreateObject("Item " + std::to_string(i));
    o->SetPosition({radius * std::sin(angle), 1.0f + 0.1f * static_cast<float>(i % 5), radius * std::cos(angle)});
    o->AddComponent<platform::BoxCollider>()->size = glm::vec3(0.3f);
    auto* item = o->AddComponent<game::InteractableObjects>();
    item->gameObjectName = "Item";
    items.push_back(item);
    platform::SceneObject* slot = world.CreateObject("Slot " + std::to_string(i));
    slot->SetPosition(o->position() + glm::vec3(0, 0.3f, 0));
    slot->SetEulerAngles({0, 30.0f * static_cast<float>(i % 12), 0});
    slots.push_back(slot);
    platform::SceneObject* home = world.CreateObject("Home " + std::to_string(i));
    home->SetPosition(o->position());
    homes.push_back(home);
  }
  world.Step(kFrame);

  double seconds = 0.0;
  std::int64_t frames = 0;
  float yaw = 0.0f;
  for (auto _ : state) {
    // Every object that has arrived sets off again, toward its slot or back to where it was.
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i]->itemCondition == game::ItemState::ready) {
        items[i]->OnItemRightPlaced(slots[i]);
        std::swap(slots[i], homes[i]);
      }
    yaw += 3.0f;
    ray->SetLocalEulerAngles({10.0f, yaw, 0});
    const auto start = std::chrono::steady_clock::now();
    world.Step(kFrame);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ++frames;
  }
  state.counters["budget_ratio"] = frames ? seconds / static_cast<double>(frames) / kBudgetSeconds : 0.0;
  state.counters["objects"] = kObjects;
}
BENCHMARK(BM_InteractionRayAndGlide)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
