#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_slot.h"
#include "ads/rewarded_video_response.h"
#include "platform/ads/ad_sdk.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace game {

// Drives the mediation network: keeps an interstitial, a rewarded ad and a rewarded interstitial
// loaded, retries failed loads with a growing delay (reset by the next success), offers a banner
// and a medium rectangle (started by nothing in the game), and turns the rewarded events into
// exactly one success or failure answer per shown ad. It sits on the ad front end's object.
class MediationAdsController : public platform::Component {
 public:
  static constexpr int kRetryCap = 7;
  static constexpr int kRewardedInterstitialRetryCap = 6;
  static constexpr float kRewardCheckSeconds = 0.1f;
  // The settings (ads.json) that supply the key and the ids are "MediationAdsController.<field name>".
  static constexpr const char* kSettingPrefix = "MediationAdsController.";

  std::string sdkKey = "ENTER_SDK_KEY_HERE";
  std::string iosInterstitialAdUnitId = "ENTER_IOS_INTERSTITIAL_AD_UNIT_ID_HERE";
  std::string iosRewardedAdUnitId = "ENTER_IOS_REWARDED_AD_UNIT_ID_HERE";
  std::string iosRewardedInterstitialAdUnitId = "ENTER_IOS_REWARDED_INTER_AD_UNIT_ID_HERE";
  std::string iosBannerAdUnitId = "ENTER_IOS_BANNER_AD_UNIT_ID_HERE";
  std::string iosMRecAdUnitId = "ENTER_IOS_MREC_AD_UNIT_ID_HERE";
  std::string androidInterstitialAdUnitId = "ENTER_ANDROID_INTERSTITIAL_AD_UNIT_ID_HERE";
  std::string androidRewardedAdUnitId = "ENTER_ANDROID_REWARDED_AD_UNIT_ID_HERE";
  std::string androidRewardedInterstitialAdUnitId = "ENTER_ANDROID_REWARDED_INTER_AD_UNIT_ID_HERE";
  std::string androidBannerAdUnitId = "ENTER_ANDROID_BANNER_AD_UNIT_ID_HERE";
  std::string androidMRecAdUnitId = "ENTER_ANDROID_MREC_AD_UNIT_ID_HERE";
  bool isBannerShowing = false;
  bool isMRecShowing = false;
  int interstitialRetryAttempt = 0;
  int rewardedRetryAttempt = 0;
  int rewardedInterstitialRetryAttempt = 0;
  bool rewardedInterReceived = false;
  bool rvRewardReceived = false;
  bool isInitialized = false;
  RewardedVieoResponse rvSuccessResponse;
  RewardedVieoResponse rvFailureResponse;
  RewardedVieoResponse rewardedInterSuccess;
  RewardedVieoResponse rewardedInterFailure;

  void Awake() override;
  void OnDestroy() override;

  void InitializeAds();
  void ShowInterstitial();
  bool IsInterstitialLoaded() const;
  void ShowRewardedAd(RewardedVieoResponse _success, RewardedVieoResponse _failure);
  bool CanShowRewardedVideo() const;
  void ShowRewardedInterstitialAd(RewardedVieoResponse _success, RewardedVieoResponse _failure);
  void DisplayBanner();
  void HideBanner();

  // The loaders, also run by name as the delayed retries.
  void LoadInterstitial();
  void LoadRewardedAd();
  void LoadRewardedInterstitialAd();

 private:
  void ApplySettings();
  void OnSdkInitialized();
  void InitializeInterstitialAds();
  void InitializeRewardedAds();
  void InitializeRewardedInterstitialAds();
  void InitializeBannerAds();
  void InitializeMRecAds();
  void ToggleMRecVisibility();
  // Shows the rewarded ad or rewarded interstitial of `adUnitId` when one is ready; otherwise the
  // request that `answers` hold fails with `notReady`.
  void ShowRewardedKind(platform::ads::AdKind kind, const std::string& adUnitId, RewardedAnswers answers,
                        const char* notReady);
  platform::Routine CheckRVRewardReceive();
  platform::Routine CheckRewardedInterReward();
  platform::ads::MediationAdSdk& Sdk() const;
  // Subscribes a handler that runs only while this controller lives, and only for `adUnitId`.
  template <class... Args, class Handler>
  void Listen(platform::ads::SdkEvent<const std::string&, Args...>& event, const std::string* adUnitId, Handler handler);

  std::string InterstitialAdUnitId;
  std::string RewardedAdUnitId;
  std::string RewardedInterstitialAdUnitId;
  std::string BannerAdUnitId;
  std::string MRecAdUnitId;
  bool settingsApplied_ = false;
  bool initializing_ = false;
  std::vector<std::function<void()>> unsubscribe_;
};

}  // namespace game
