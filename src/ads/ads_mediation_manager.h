#pragma once

#include "ads/rewarded_video_response.h"
#include "core/interstitial_ads.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace platform {
class ComponentRegistry;
namespace ads {
class ConsentController;
}
}  // namespace platform

namespace game {

class DirectAdsController;
class MediationAdsController;

// The one front door to advertising. It lives, with the two network controllers and the consent
// component, on an object kept across scene loads. It settles consent before either network
// starts, spaces interstitials by interstitialAdDelay, picks the network that serves each request
// (interstitials from the mediation network first, rewarded videos from the direct network first)
// and honours "RemoveAds" (no interstitials or banners; rewarded videos still show).
class AdsMediationManager : public platform::Component, public InterstitialAds {
 public:
  static inline platform::ObjectRef<AdsMediationManager> instance;
  static constexpr const char* kRemoveAdsKey = "RemoveAds";
  static constexpr const char* kAdNotLoaded = "Ad not loaded";

  bool isAdsRemoved = false;
  float interstitialAdDelay = 30.0f;
  platform::ObjectRef<platform::ads::ConsentController> consentController;
  platform::ObjectRef<DirectAdsController> directAds;
  platform::ObjectRef<MediationAdsController> mediationAds;
  float interAdDelayTimer = 0.0f;

  AdsMediationManager() = default;
  AdsMediationManager(const AdsMediationManager& other);
  ~AdsMediationManager() override;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  bool CanShowInterstitial() override;
  void ShowInterstitial() override;
  // False when no network has a video ready: the gameplay HUD, if there is one, has said "Ad not
  // loaded"; elsewhere (the main menu) the caller tells the player.
  bool ShowRewardedVideo(RewardedVieoResponse _success, RewardedVieoResponse _failure);
  void ResetInterstitialTimer() { interAdDelayTimer = interstitialAdDelay; }
  void OnRemoveAds();
  void CheckForConsent();
  void InitializeAds();

 private:
  void FindParts();
};

void RegisterAdsComponents(platform::ComponentRegistry& registry);

}  // namespace game
