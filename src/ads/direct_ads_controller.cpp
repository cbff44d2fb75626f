#include "ads/direct_ads_controller.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "ads/ads_mediation_manager.h"
#include "platform/ads/ad_settings.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace game {
namespace {

using platform::ads::AdError;
using platform::ads::FullScreenAd;

bool AdsRemoved() { return AdsMediationManager::instance && AdsMediationManager::instance->isAdsRemoved; }

void RestartInterstitialDelay() {
  if (AdsMediationManager::instance) AdsMediationManager::instance->ResetInterstitialTimer();
}

void LogEvent(const std::string& what) { platform::log::Diag("direct network: " + what); }

}  // namespace

float DirectAdsController::RetryDelaySeconds(int attempt, int cap) {
  return std::ldexp(1.0f, std::clamp(attempt, 0, cap));
}

void DirectAdsController::Awake() { ApplySettings(); }

void DirectAdsController::ApplySettings() {
  if (settingsApplied_) return;
  settingsApplied_ = true;
  const std::string prefix = kSettingPrefix;
  for (auto [name, field] : {std::pair{"androidBannerId", &androidBannerId},
                             std::pair{"androidInterstitialId", &androidInterstitialId},
                             std::pair{"androidRewardedVideoId", &androidRewardedVideoId},
                             std::pair{"iosBannerId", &iosBannerId},
                             std::pair{"iosInterstitialId", &iosInterstitialId},
                             std::pair{"iosRewardedVideoId", &iosRewardedVideoId}})
    *field = platform::ads::AdSettingOr(prefix + name, *field);
}

platform::ads::DirectAdSdk& DirectAdsController::Sdk() const { return platform::ads::DirectSdk(world()); }

void DirectAdsController::InitializeAds() {
  ApplySettings();
  if (isInitialized || initializing_) return;
  initializing_ = true;
  platform::ads::DirectAdSdk& sdk = Sdk();
  sdk.SetRequestConfiguration({});
  const platform::ObjectRef<DirectAdsController> self(this);
  platform::ads::DirectAdSdk* sdkPtr = &sdk;
  sdk.Initialize([self, sdkPtr] {
    // The completion may come from elsewhere; the controller is touched only on the main loop.
    sdkPtr->RunOnMainLoop([self] {
      DirectAdsController* c = self.get();
      if (!c) return;
      c->initializing_ = false;
      c->isInitialized = true;
      c->RequestAndLoadRewardedAd();
      c->RequestAndLoadInterstitialAd();
    });
  });
}

// ------------------------------------------------------------------------------ interstitial

void DirectAdsController::RequestAndLoadInterstitialAd() {
  if (androidInterstitialId.empty() || AdsRemoved()) return;
  DestroyInterstitialAd();
  const platform::ObjectRef<DirectAdsController> self(this);
  Sdk().LoadInterstitial(androidInterstitialId, CreateAdRequest(),
                         [self](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    DirectAdsController* c = self.get();
    if (!c) return;
    if (error || !ad) {
      LogEvent("interstitial failed to load: " + (error ? error->message : std::string("no advert and no error")));
      ++c->interRetryAttempt;
      c->Invoke("RequestAndLoadInterstitialAd", RetryDelaySeconds(c->interRetryAttempt, kRetryCap));
      return;
    }
    if (c->interstitialAd && c->interstitialAd != ad) c->interstitialAd->Destroy();
    c->interstitialAd = ad;
    ad->closed.Subscribe([self] {
      LogEvent("interstitial closed");
      if (DirectAdsController* c = self.get()) c->RequestAndLoadInterstitialAd();
      RestartInterstitialDelay();
    });
    ad->failedToShow.Subscribe([self](const AdError& e) {
      LogEvent("interstitial failed to show: " + e.message);
      if (DirectAdsController* c = self.get()) c->RequestAndLoadInterstitialAd();
    });
    ad->opened.Subscribe([] { LogEvent("interstitial opened"); });
    ad->impression.Subscribe([] { LogEvent("interstitial impression"); });
    ad->clicked.Subscribe([] { LogEvent("interstitial clicked"); });
    ad->paid.Subscribe([](const platform::ads::AdValue& v) {
      LogEvent("interstitial paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    });
  });
}

void DirectAdsController::ShowInterstitialAd() {
  if (interstitialAd && interstitialAd->CanShowAd()) interstitialAd->Show();
}

void DirectAdsController::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
  interstitialAd.reset();
}

bool DirectAdsController::IsInterstitialLoaded() const {
  return isInitialized && interstitialAd && interstitialAd->CanShowAd();
}

// ------------------------------------------------------------------------------- rewarded ad

void DirectAdsController::RequestAndLoadRewardedAd() {
  // Removed ads do not stop rewarded ads.
  if (androidRewardedVideoId.empty()) return;
  DestroyRewardedAd();
  const platform::ObjectRef<DirectAdsController> self(this);
  Sdk().LoadRewarded(androidRewardedVideoId, CreateAdRequest(),
                     [self](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    DirectAdsController* c = self.get();
    if (!c) return;
    if (error || !ad) {
      LogEvent("rewarded ad failed to load: " + (error ? error->message : std::string("no advert and no error")));
      ++c->rvRetryAttempt;
      c->Invoke("RequestAndLoadRewardedAd", RetryDelaySeconds(c->rvRetryAttempt, kRetryCap));
      return;
    }
    if (c->rewardedAd && c->rewardedAd != ad) c->rewardedAd->Destroy();
    c->rewardedAd = ad;
    ad->closed.Subscribe([self] {
      LogEvent("rewarded ad closed");
      if (DirectAdsController* c = self.get()) c->StartRoutine(c->CheckForRewardEarned());
      RestartInterstitialDelay();
    });
    ad->failedToShow.Subscribe([self](const AdError& e) {
      LogEvent("rewarded ad failed to show: " + e.message);
      DirectAdsController* c = self.get();
      if (!c) return;
      // The request ends here: its answer is given once, and the reward check will not follow.
      RewardedVieoResponse fail = std::exchange(c->rvFailEvent, {});
      c->rvSuccessEvent = {};
      if (fail) fail("Failed To Show Ad!");
      c->RequestAndLoadRewardedAd();
    });
    ad->opened.Subscribe([] { LogEvent("rewarded ad opened"); });
    ad->impression.Subscribe([] { LogEvent("rewarded ad impression"); });
    ad->clicked.Subscribe([] { LogEvent("rewarded ad clicked"); });
    ad->paid.Subscribe([](const platform::ads::AdValue& v) {
      LogEvent("rewarded ad paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
    });
  });
}

void DirectAdsController::ShowRewardedAd(RewardedVieoResponse _successAction, RewardedVieoResponse _failureAction) {
  rvSuccessEvent = std::move(_successAction);
  rvFailEvent = std::move(_failureAction);
  rvRewardReceived = false;
  if (rewardedAd && rewardedAd->CanShowAd()) {
    const platform::ObjectRef<DirectAdsController> self(this);
    rewardedAd->Show([self](const platform::ads::DirectReward& reward) {
      LogEvent("reward granted: " + reward.type);
      if (DirectAdsController* c = self.get()) c->rvRewardReceived = true;
    });
    return;
  }
  RewardedVieoResponse fail = std::exchange(rvFailEvent, {});
  rvSuccessEvent = {};
  if (fail) fail("Failed To Load Ad!");
}

platform::Routine DirectAdsController::CheckForRewardEarned() {
  // A reward that the network sends just after the close still counts.
  co_await platform::Seconds{kRewardCheckSeconds};
  RewardedVieoResponse success = std::exchange(rvSuccessEvent, {});
  RewardedVieoResponse fail = std::exchange(rvFailEvent, {});
  const bool earned = std::exchange(rvRewardReceived, false);
  if (earned) {
    if (success) success("Reward Earned!");
  } else if (fail) {
    fail("Reward Failed!");
  }
  RequestAndLoadRewardedAd();
}

bool DirectAdsController::CanShowRewaredVideo() const { return isInitialized && rewardedAd && rewardedAd->CanShowAd(); }

void DirectAdsController::DestroyRewardedAd() {
  if (rewardedAd) rewardedAd->Destroy();
  rewardedAd.reset();
}

// ------------------------------------------------------------------------------------ banner

void DirectAdsController::RequestBannerAd() {
  if (androidBannerId.empty() || AdsRemoved()) return;
  DestroyBannerAd();
  bannerView = Sdk().CreateBanner(androidBannerId, platform::ads::AdSize::Banner(), platform::ads::AdPosition::Top);
  bannerView->loaded.Subscribe([] { LogEvent("banner loaded"); });
  bannerView->loadFailed.Subscribe([](const AdError& e) { LogEvent("banner failed to load: " + e.message); });
  bannerView->impression.Subscribe([] { LogEvent("banner impression"); });
  bannerView->clicked.Subscribe([] { LogEvent("banner clicked"); });
  bannerView->opened.Subscribe([] { LogEvent("banner opened"); });
  bannerView->closed.Subscribe([] { LogEvent("banner closed"); });
  bannerView->paid.Subscribe([](const platform::ads::AdValue& v) { LogEvent("banner paid " + std::to_string(v.valueMicros)); });
  bannerView->LoadAd(CreateAdRequest());
}

void DirectAdsController::DestroyBannerAd() {
  if (bannerView) bannerView->Destroy();
  bannerView.reset();
}

}  // namespace game
