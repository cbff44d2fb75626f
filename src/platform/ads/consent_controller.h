#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ads/ad_sdk.h"
#include "platform/scene/component.h"

namespace platform {
class ComponentRegistry;
}

namespace platform::ads {

// The direct network's consent-gathering component: it sits on the object of the ad front end and
// answers whether ads may be requested, and settles consent (the form asks once; the answer is
// remembered in the settings store).
class ConsentController : public Component {
 public:
  bool CanRequestAds() const;
  void GatherConsent(ConsentInformation::Done done);
};

void RegisterAdComponents(ComponentRegistry& registry);

}  // namespace platform::ads
