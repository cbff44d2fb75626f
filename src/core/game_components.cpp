/*
 * Registers the core, player data, renovation, guidance and interface components with the shared
 * registry, in that order; the static's initialiser does so on the first call and later calls skip
 * it.
 */
#include "core/game_components.h"

#include "core/game_manager.h"
#include "guidance/instruction_task_manager.h"
#include "persistence/player_data.h"
#include "platform/scene/registry.h"
#include "renovation/restaurant_manager.h"
#include "ui/ui_controller.h"

namespace game {

void RegisterGameComponents() {
  static const bool registered = [] {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Shared();
    RegisterCoreComponents(registry);
    RegisterPlayerData(registry);
    RegisterRenovationComponents(registry);
    RegisterGuidanceComponents(registry);
    RegisterUiGameComponents(registry);
    return true;
  }();
  (void)registered;
}

}  // namespace game
