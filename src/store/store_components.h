#pragma once

namespace platform {
class ComponentRegistry;
}

namespace game {

// The store's components: the HUD's store part (which the HUD inherits), the furniture and
// equipment slots, the kitchen inventory and the grocery shelf's templates. Registered after the
// player's interactable base classes and before the HUD.
void RegisterStoreComponents(platform::ComponentRegistry& registry);

}  // namespace game
