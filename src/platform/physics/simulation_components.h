#pragma once

namespace platform {

class ComponentRegistry;

// Physics, particles, navigation, mesh painting and the first-person controller.
void RegisterSimulationComponents(ComponentRegistry& registry);

}  // namespace platform
