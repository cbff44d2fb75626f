#include "platform/navigation/navigation_service.h"

#include <algorithm>

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_impl.h"
#include "platform/physics/physics_world.h"

// The service's own round: the mesh brought up to date and the crowd moved each frame. Building
// the mesh, the crowd and the queries each have a file of their own beside this one.

namespace platform {

NavigationService::Impl::~Impl() { Free(); }

void NavigationService::Impl::Free() {
  dtFreeCrowd(crowd);
  crowd = nullptr;
  dtFreeNavMeshQuery(query);
  query = nullptr;
  dtFreeNavMesh(nav);
  nav = nullptr;
}

// ---------------------------------------------------------------- NavigationService

NavigationService::NavigationService(World& world) : world_(&world), impl_(std::make_unique<Impl>(*this)) {
  PhysicsWorld::Of(world);  // the mesh is made from the physics colliders, which are synced first
}

NavigationService::~NavigationService() {
  for (NavMeshAgent* a : impl_->agents) {
    a->service_ = nullptr;
    a->crowdIndex_ = -1;
  }
}

NavigationService& NavigationService::Of(World& world) { return world.EnsureService<NavigationService>(world); }

void NavigationService::SetSettings(const NavMeshSettings& settings) { settings_ = settings; }

bool NavigationService::Build() {
  impl_->Refresh(true);
  return ready();
}

void NavigationService::Refresh() { impl_->Refresh(false); }

bool NavigationService::ready() const {
  if (impl_->refreshSkipped) impl_->Refresh(false);
  return impl_->nav && lastBuild_.polygons > 0;
}

const NavMeshBuildStats& NavigationService::lastBuild() const {
  if (impl_->refreshSkipped) impl_->Refresh(false);
  return lastBuild_;
}

std::uint64_t NavigationService::buildCount() const {
  if (impl_->refreshSkipped) impl_->Refresh(false);
  return buildCount_;
}

void NavigationService::OnSceneLoaded() { impl_->Refresh(false); }

void NavigationService::BeforeUpdate() {
  // With nobody walking, obstacles that come and go (trash bagged, a stain washed off, a table
  // put down) are built into the mesh in one go when it is next asked for, not one by one.
  if (impl_->agents.empty()) {
    impl_->refreshSkipped = true;
    return;
  }
  impl_->Refresh(false);
  Simulate(world_->deltaTime());
}

void NavigationService::Simulate(float seconds) {
  // Long frames are cut into steps the steering copes with.
  while (seconds > 0.0f) {
    const float step = std::min(seconds, 0.05f);
    impl_->Simulate(step);
    seconds -= step;
  }
}

}  // namespace platform
