/*
 * Fills the shared component registry with the component types of the game's subsystems, once per
 * process. The work sits in the initialiser of a function-local static: the first call runs it,
 * later calls find it done, and C++ makes concurrent first calls wait for it.
 */
#include "wiring/game_components.h"

#include "ads/ads_mediation_manager.h"
#include "core/game_manager.h"
#include "customers/customer_manager.h"
#include "guidance/instruction_task_manager.h"
#include "kitchen/kitchen_components.h"
#include "persistence/player_data.h"
#include "platform/scene/registry.h"
#include "player/player_components.h"
#include "renovation/restaurant_manager.h"
#include "store/store_components.h"
#include "renovation/rv_request.h"
#include "ui/ui_controller.h"

namespace game {

void RegisterGameComponents() {
  static const bool registered = [] {
    platform::ComponentRegistry& registry = platform::ComponentRegistry::Shared();
    // Also brings in the catalogue's enumeration names, through RegisterCatalogueEnums.
    RegisterCoreComponents(registry);
    RegisterPlayerData(registry);
    // Before the subsystems whose components derive from the interactable base classes.
    RegisterPlayerComponents(registry);
    RegisterRenovationComponents(registry);
    RegisterStoreComponents(registry);
    RegisterKitchenComponents(registry);
    RegisterCustomerComponents(registry);
    RegisterGuidanceComponents(registry);
    RegisterUiGameComponents(registry);
    RegisterAdsComponents(registry);
    RegisterRvShortcutComponents(registry);
    return true;
  }();
  (void)registered;
}

}  // namespace game
