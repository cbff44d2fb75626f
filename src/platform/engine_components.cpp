#include "platform/scene/registry.h"

namespace platform {

// Each engine module registers its components here, so that scene files can name them.
void RegisterEngineComponents(ComponentRegistry& /*registry*/) {}

}  // namespace platform
