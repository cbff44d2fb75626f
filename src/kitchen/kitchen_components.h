#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

// The kitchen's registries, stations, items and slots, with their authored fields and the
// operations that are called by name after a delay.
void RegisterKitchenComponents(platform::ComponentRegistry& registry);

}  // namespace game
