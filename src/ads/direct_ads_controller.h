#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ads/rewarded_video_response.h"
#include "platform/ads/ad_sdk.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace game {

// Drives the direct ad network: keeps one interstitial and one rewarded ad loaded, retries failed
// loads with a growing delay, can put up a banner, and turns the rewarded ad's events into exactly
// one success or failure answer per shown ad. It sits on the ad front end's object.
class DirectAdsController : public platform::Component {
 public:
  // Retries wait 2^min(attempt, kRetryCap) seconds.
  static constexpr int kRetryCap = 7;
  static constexpr float kRewardCheckSeconds = 0.1f;
  // The settings (ads.json) that supply the ids are "DirectAdsController.<field name>".
  static constexpr const char* kSettingPrefix = "DirectAdsController.";

  std::string androidBannerId = "ENTER_ANDROID_BANNER_AD_UNIT_ID_HERE";
  std::string androidInterstitialId = "ENTER_ANDROID_INTERSTITIAL_AD_UNIT_ID_HERE";
  std::string androidRewardedVideoId = "ENTER_ANDROID_REWARDED_AD_UNIT_ID_HERE";
  std::string iosBannerId = "ENTER_IOS_BANNER_AD_UNIT_ID_HERE";
  std::string iosInterstitialId = "ENTER_IOS_INTERSTITIAL_AD_UNIT_ID_HERE";
  std::string iosRewardedVideoId = "ENTER_IOS_REWARDED_AD_UNIT_ID_HERE";
  bool isInitialized = false;
  std::shared_ptr<platform::ads::BannerView> bannerView;
  std::shared_ptr<platform::ads::FullScreenAd> interstitialAd;
  std::shared_ptr<platform::ads::FullScreenAd> rewardedAd;
  bool rvRewardReceived = false;
  int interRetryAttempt = 0;
  int rvRetryAttempt = 0;
  RewardedVieoResponse rvSuccessEvent;
  RewardedVieoResponse rvFailEvent;

  void Awake() override;

  void InitializeAds();
  void RequestBannerAd();
  void DestroyBannerAd();
  void RequestAndLoadInterstitialAd();
  void ShowInterstitialAd();
  void DestroyInterstitialAd();
  bool IsInterstitialLoaded() const;
  void RequestAndLoadRewardedAd();
  void ShowRewardedAd(RewardedVieoResponse _successAction, RewardedVieoResponse _failureAction);
  bool CanShowRewaredVideo() const;
  void DestroyRewardedAd();

  static float RetryDelaySeconds(int attempt, int cap);

 private:
  platform::ads::AdRequest CreateAdRequest() const { return {}; }
  // A finished load for one slot (`label` names it in the log): a failure is logged and retried
  // after the back-off; an ad replaces the slot's previous one. True when an ad was taken.
  bool TakeLoadedAd(std::shared_ptr<platform::ads::FullScreenAd>& slot, int& retryAttempt, const char* label,
                    const char* loader, const std::shared_ptr<platform::ads::FullScreenAd>& ad,
                    const std::optional<platform::ads::AdError>& error);
  platform::Routine CheckForRewardEarned();
  platform::ads::DirectAdSdk& Sdk() const;
  void ApplySettings();

  bool settingsApplied_ = false;
  // Initialisation was asked for and has not reported yet: a second request is ignored.
  bool initializing_ = false;
};

}  // namespace game
