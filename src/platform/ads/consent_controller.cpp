/*
 * Forwards consent calls to the world's consent facility; with no object attached, CanRequestAds
 * answers false and GatherConsent returns without ever calling `done`.
 */
#include "platform/ads/consent_controller.h"

#include "platform/scene/registry.h"
#include "platform/scene/world.h"

namespace platform::ads {

bool ConsentController::CanRequestAds() const { return object() && Consent(world()).CanRequestAds(); }

void ConsentController::GatherConsent(ConsentInformation::Done done) {
  if (object()) Consent(world()).GatherConsent(std::move(done));
}

void RegisterAdComponents(ComponentRegistry& registry) { registry.Register<ConsentController>("ConsentController"); }

}  // namespace platform::ads
