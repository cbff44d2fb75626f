/*
 * Makes the ad front end and the two network controllers known to the component registry under
 * fixed names. Registered fields can be filled in by name from authored data, and registered
 * methods can be run by name later. The strings are therefore a contract: renaming a member in C++
 * is harmless, but changing its string breaks whatever refers to it.
 */
#include "ads/ads_mediation_manager.h"
#include "ads/direct_ads_controller.h"
#include "ads/mediation_ads_controller.h"
#include "platform/scene/registry.h"

namespace game {

void RegisterAdsComponents(platform::ComponentRegistry& registry) {
  // Only the delay is authored; the countdown, the ad-removal flag and the links to the
  // controllers are set up when the component wakes.
  registry.Register<AdsMediationManager>("AdsMediationManager")
      .Field("interstitialAdDelay", &AdsMediationManager::interstitialAdDelay);
  // The two loaders are registered because RetryLoadLater invokes a loader by its name; a name
  // passed there must match one of these strings exactly.
  registry.Register<DirectAdsController>("DirectAdsController")
      .Field("androidBannerId", &DirectAdsController::androidBannerId)
      .Field("androidInterstitialId", &DirectAdsController::androidInterstitialId)
      .Field("androidRewardedVideoId", &DirectAdsController::androidRewardedVideoId)
      .Field("iosBannerId", &DirectAdsController::iosBannerId)
      .Field("iosInterstitialId", &DirectAdsController::iosInterstitialId)
      .Field("iosRewardedVideoId", &DirectAdsController::iosRewardedVideoId)
      .Method("RequestAndLoadInterstitialAd", &DirectAdsController::RequestAndLoadInterstitialAd)
      .Method("RequestAndLoadRewardedAd", &DirectAdsController::RequestAndLoadRewardedAd);
  // Five kinds of ad unit per platform, but loaders for only the three full-screen kinds; the
  // banner and MRec units have none to invoke by name.
  registry.Register<MediationAdsController>("MediationAdsController")
      .Field("sdkKey", &MediationAdsController::sdkKey)
      .Field("iosInterstitialAdUnitId", &MediationAdsController::iosInterstitialAdUnitId)
      .Field("iosRewardedAdUnitId", &MediationAdsController::iosRewardedAdUnitId)
      .Field("iosRewardedInterstitialAdUnitId", &MediationAdsController::iosRewardedInterstitialAdUnitId)
      .Field("iosBannerAdUnitId", &MediationAdsController::iosBannerAdUnitId)
      .Field("iosMRecAdUnitId", &MediationAdsController::iosMRecAdUnitId)
      .Field("androidInterstitialAdUnitId", &MediationAdsController::androidInterstitialAdUnitId)
      .Field("androidRewardedAdUnitId", &MediationAdsController::androidRewardedAdUnitId)
      .Field("androidRewardedInterstitialAdUnitId", &MediationAdsController::androidRewardedInterstitialAdUnitId)
      .Field("androidBannerAdUnitId", &MediationAdsController::androidBannerAdUnitId)
      .Field("androidMRecAdUnitId", &MediationAdsController::androidMRecAdUnitId)
      .Method("LoadInterstitial", &MediationAdsController::LoadInterstitial)
      .Method("LoadRewardedAd", &MediationAdsController::LoadRewardedAd)
      .Method("LoadRewardedInterstitialAd", &MediationAdsController::LoadRewardedInterstitialAd);
}

}  // namespace game
