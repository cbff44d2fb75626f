#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

// The interactable base classes, the slot base, furniture, the player's controller, the
// interaction ray and the tool bag. Registered before the subsystems whose components derive
// from them.
void RegisterPlayerComponents(platform::ComponentRegistry& registry);

}  // namespace game
