/*
 * Passes one registry through four modules' registration functions in turn, so that a caller gets
 * all their component types with a single call.
 */
#include "platform/physics/simulation_components.h"

#include "platform/input/first_person_controller.h"
#include "platform/navigation/navigation_service.h"
#include "platform/paint/paintable.h"
#include "platform/physics/physics_world.h"

namespace platform {

void RegisterSimulationComponents(ComponentRegistry& registry) {
  RegisterPhysicsComponents(registry);
  RegisterNavigationComponents(registry);
  RegisterPaintComponents(registry);
  RegisterInputComponents(registry);
}

}  // namespace platform
