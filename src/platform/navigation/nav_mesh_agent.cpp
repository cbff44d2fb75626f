/*
 * Hands the agent's calls on to the navigation service it is registered with; while `service_` is
 * null there is no registration, and each call falls back or does nothing.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include "platform/log/log.h"
#include "platform/navigation/navigation_service.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

NavMeshAgent::~NavMeshAgent() {
  if (service_) service_->Unregister(*this);
}

void NavMeshAgent::OnEnable() {
  if (!object() || object()->isTemplate()) return;
  NavigationService::Of(world()).Register(*this);
}

void NavMeshAgent::OnDisable() {
  if (service_) service_->Unregister(*this);
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  if (!service_) {
    log::Warn("navigation: SetDestination on '" + name() + "', whose agent is not enabled");
    return false;
  }
  return service_->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (service_) service_->Stop(*this);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  if (!service_) {
    // Without a service the object still moves, to the exact point and not the nearest on the
    // mesh; false tells the two apart.
    if (object()) object()->SetPosition(position);
    return false;
  }
  return service_->Warp(*this, position);
}

}  // namespace platform
