#include "platform/scene/registry.h"

namespace platform {

void RegisterUiComponents(ComponentRegistry& registry);
void RegisterAnimationComponents(ComponentRegistry& registry);
void RegisterAudioComponents(ComponentRegistry& registry);
void RegisterLooksComponents(ComponentRegistry& registry);
void RegisterSimulationComponents(ComponentRegistry& registry);
void RegisterViewComponents(ComponentRegistry& registry);
namespace ads {
void RegisterAdComponents(ComponentRegistry& registry);
}

// Each engine module registers its components here, so that scene files can name them.
void RegisterEngineComponents(ComponentRegistry& registry) {
  RegisterUiComponents(registry);
  RegisterAnimationComponents(registry);
  RegisterAudioComponents(registry);
  RegisterLooksComponents(registry);
  RegisterSimulationComponents(registry);
  RegisterViewComponents(registry);
  ads::RegisterAdComponents(registry);
}

}  // namespace platform
