/*
 * Gathers the component registration of the engine's modules behind one call that passes the same
 * registry to each module's function.
 */
#include "platform/input/first_person_controller.h"
#include "platform/navigation/navigation_service.h"
#include "platform/paint/paintable.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/registry.h"

namespace platform {

// These declarations must match the definitions in the modules, namespace included; a different
// signature would only show up as a link error.
void RegisterUiComponents(ComponentRegistry& registry);
void RegisterAnimationComponents(ComponentRegistry& registry);
void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterLooksComponents(ComponentRegistry& registry);
void RegisterViewComponents(ComponentRegistry& registry);
namespace ads {
void RegisterAdComponents(ComponentRegistry& registry);
}

// Each engine module's components, registered in one place so that scene files can name them.
void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterUiComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterAudioComponents(registry);
  RegisterLooksComponents(registry);
  RegisterPhysicsComponents(registry);
  RegisterNavigationComponents(registry);
  RegisterPaintComponents(registry);
  // Registers the touch controls as well, so they need no call of their own here.
  RegisterInputComponents(registry);
  RegisterViewComponents(registry);
  ads::RegisterAdComponents(registry);
}

}  // namespace platform
