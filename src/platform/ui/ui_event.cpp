/*
 * Carries out one call authored in a scene file by looking up the target's components in order and
 * running the named operation on the first that matches.
 */
#include "platform/ui/ui_event.h"

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_object.h"

namespace platform {

bool PersistentCall::Invoke(const std::string& source) const {
  SceneObject* o = target.get();
  if (!o) {
    log::Warn(source + ": the target of the call '" + method + "' is missing or destroyed");
    return false;
  }
  const ComponentRegistry& registry = ComponentRegistry::Shared();
  for (const auto& c : o->components()) {
    // Skipped, so that a later component with the operation can still take the call.
    if (c->destroyPending()) continue;
    const ComponentType* type = registry.TypeOf(*c);
    if (!type || (!component.empty() && type->name != component)) continue;
    if (const auto* op = type->FindMethod(method)) {
      (*op)(*c);
      // Stops here: two matching components still give one call.
      return true;
    }
  }
  log::Warn(source + ": '" + o->path() + "' has no " + (component.empty() ? std::string("component") : "'" + component + "'") +
            " with the operation '" + method + "'");
  return false;
}

}  // namespace platform
