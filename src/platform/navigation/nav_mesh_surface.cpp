/*
 * Tells the navigation service when floor or ignored objects may have changed, and registers the
 * navigation components. Enabling or disabling one just leaves a mark; no mesh is built here.
 * Templates are passed over, as they are no part of the scene's geometry.
 */
#include "platform/navigation/nav_mesh_surface.h"

#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation_service.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/world.h"

namespace platform {

namespace {
// A world that has no navigation service is left as it is: there is no mesh to bring up to date.
void SourcesChanged(Component& c) {
  if (c.object() && !c.object()->isTemplate())
    if (auto* nav = c.world().GetService<NavigationService>()) nav->MarkSourcesChanged();
}
}  // namespace

void NavMeshSurface::OnEnable() {
  // Goes through Of, whose result is used without a null check, where the other three callbacks
  // accept that there is no service.
  if (object() && !object()->isTemplate()) NavigationService::Of(world()).MarkSourcesChanged();
}
void NavMeshSurface::OnDisable() { SourcesChanged(*this); }
void NavMeshModifier::OnEnable() { SourcesChanged(*this); }
void NavMeshModifier::OnDisable() { SourcesChanged(*this); }

void RegisterNavMeshSurfaceComponents(ComponentRegistry& registry) {
  registry.Register<NavMeshSurface>("NavMeshSurface").Field("includeChildren", &NavMeshSurface::includeChildren);
  registry.Register<NavMeshModifier>("NavMeshModifier").Field("ignoreFromBuild", &NavMeshModifier::ignoreFromBuild);
}

void RegisterNavigationComponents(ComponentRegistry& registry) {
  RegisterNavMeshSurfaceComponents(registry);
  registry.Register<NavMeshAgent>("NavMeshAgent")
      .Field("speed", &NavMeshAgent::speed)
      .Field("angularSpeed", &NavMeshAgent::angularSpeed)
      .Field("acceleration", &NavMeshAgent::acceleration)
      .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
      .Field("radius", &NavMeshAgent::radius)
      .Field("height", &NavMeshAgent::height)
      .Field("updateRotation", &NavMeshAgent::updateRotation)
      .Method("ResetPath", &NavMeshAgent::ResetPath);
}

}  // namespace platform
