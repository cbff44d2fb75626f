/*
 * Fills and empties three slots of the direct network: an interstitial, a rewarded ad and a
 * banner. InitializeAds starts the SDK, and its completion requests the first rewarded ad and
 * interstitial. A finished full-screen load goes through TakeLoadedAd, which fills the slot or
 * schedules a retry, and a close or a failed show leads to a new load. For a rewarded ad the
 * answers are stored before the show, the reward callback sets rvRewardReceived, and the check
 * after the close turns that flag into the answer.
 */
#include "ads/direct_ads_controller.h"

#include <utility>

#include "ads/ad_slot.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace game {
namespace {

using platform::ads::AdError;
using platform::ads::FullScreenAd;

void LogEvent(const std::string& what) { platform::log::Diag("direct network: " + what); }

// The rewarded slot's answers, as the controller holds them.
RewardedAnswers RewardedSlot(DirectAdsController& c) { return {c.rvSuccessEvent, c.rvFailEvent, c.rvRewardReceived}; }

// The events of a loaded ad that only go to the log.
void LogAdEvents(FullScreenAd& ad, const std::string& label) {
  // The handlers outlive this call, so each captures its own copy of the label.
  ad.opened.Subscribe([label] { LogEvent(label + " opened"); });
  ad.impression.Subscribe([label] { LogEvent(label + " impression"); });
  ad.clicked.Subscribe([label] { LogEvent(label + " clicked"); });
  // The amount is logged in micros as it comes: 2500000 with currency USD ends the line with "paid
  // 2500000 USD".
  ad.paid.Subscribe([label](const platform::ads::AdValue& v) {
    LogEvent(label + " paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
  });
}

}  // namespace

// The qualifier is needed: inside the class a plain RetryDelaySeconds would find this member and
// call itself without end.
float DirectAdsController::RetryDelaySeconds(int attempt, int cap) { return game::RetryDelaySeconds(attempt, cap); }

void DirectAdsController::Awake() { ApplySettings(); }

void DirectAdsController::ApplySettings() {
  // Both Awake and InitializeAds come here, so the ids are in place whichever runs first, and the
  // flag keeps the second call from applying them again.
  if (settingsApplied_) return;
  settingsApplied_ = true;
  ApplyAdUnitSettings(kSettingPrefix, {{"androidBannerId", &androidBannerId},
                                       {"androidInterstitialId", &androidInterstitialId},
                                       {"androidRewardedVideoId", &androidRewardedVideoId},
                                       {"iosBannerId", &iosBannerId},
                                       {"iosInterstitialId", &iosInterstitialId},
                                       {"iosRewardedVideoId", &iosRewardedVideoId}});
}

platform::ads::DirectAdSdk& DirectAdsController::Sdk() const { return platform::ads::DirectSdk(world()); }

void DirectAdsController::InitializeAds() {
  ApplySettings();
  // initializing_ covers the time between the request and its completion, isInitialized the time
  // after it, so repeated calls do not start the SDK twice.
  if (isInitialized || initializing_) return;
  initializing_ = true;
  platform::ads::DirectAdSdk& sdk = Sdk();
  sdk.SetRequestConfiguration({});
  // The completion can run after the controller is gone. The reference is therefore resolved
  // inside the callback, and a null result ends it.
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

bool DirectAdsController::TakeLoadedAd(std::shared_ptr<FullScreenAd>& slot, int& retryAttempt, const char* label,
                                       const char* loader, const std::shared_ptr<FullScreenAd>& ad,
                                       const std::optional<AdError>& error) {
  // A load that reports neither an error nor an ad counts as a failure too, so the slot is retried
  // instead of staying empty.
  if (error || !ad) {
    LogEvent(std::string(label) + " failed to load: " +
             (error ? error->message : std::string("no advert and no error")));
    // The loader is passed by name and runs again after the back-off. With kRetryCap at 7 the wait
    // stops growing at 2^7 = 128 seconds.
    RetryLoadLater(*this, retryAttempt, loader, kRetryCap);
    return false;
  }
  // Two loads can overlap, for example a delayed retry and a direct request. The later ad then
  // replaces the earlier one, which is destroyed first; the comparison keeps an ad that is
  // delivered twice from being destroyed while it is in use.
  if (slot && slot != ad) slot->Destroy();
  slot = ad;
  return true;
}

void DirectAdsController::RequestAndLoadInterstitialAd() {
  // Retries and reloads after a close pass this test as well, so once ads are removed the next
  // attempt ends the chain of loads.
  if (androidInterstitialId.empty() || AdsRemoved()) return;
  DestroyInterstitialAd();
  const platform::ObjectRef<DirectAdsController> self(this);
  Sdk().LoadInterstitial(androidInterstitialId, CreateAdRequest(),
                         [self](std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error) {
    DirectAdsController* c = self.get();
    if (!c || !c->TakeLoadedAd(c->interstitialAd, c->interRetryAttempt, "interstitial",
                               "RequestAndLoadInterstitialAd", ad, error))
      return;
    // Handlers are attached per ad object, so every newly loaded ad needs its own set.
    ad->closed.Subscribe([self] {
      LogEvent("interstitial closed");
      if (DirectAdsController* c = self.get()) c->RequestAndLoadInterstitialAd();
      RestartInterstitialDelay();
    });
    // Unlike a close, a failed show does not restart the interstitial delay here; it just loads a
    // replacement.
    ad->failedToShow.Subscribe([self](const AdError& e) {
      LogEvent("interstitial failed to show: " + e.message);
      if (DirectAdsController* c = self.get()) c->RequestAndLoadInterstitialAd();
    });
    LogAdEvents(*ad, "interstitial");
  });
}

void DirectAdsController::ShowInterstitialAd() {
  if (interstitialAd && interstitialAd->CanShowAd()) interstitialAd->Show();
}

void DirectAdsController::DestroyInterstitialAd() {
  if (interstitialAd) interstitialAd->Destroy();
  // Dropping the pointer makes the readiness checks report no ad until a new load arrives, and
  // lets a second call pass without effect.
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
    if (!c || !c->TakeLoadedAd(c->rewardedAd, c->rvRetryAttempt, "rewarded ad", "RequestAndLoadRewardedAd", ad, error))
      return;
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
      RewardedSlot(*c).Fail("Failed To Show Ad!");
      c->RequestAndLoadRewardedAd();
    });
    LogAdEvents(*ad, "rewarded ad");
  });
}

void DirectAdsController::ShowRewardedAd(RewardedVieoResponse _successAction, RewardedVieoResponse _failureAction) {
  // The answers are stored before the readiness test because the Fail below needs them when no ad
  // can be shown.
  RewardedSlot(*this).Expect(std::move(_successAction), std::move(_failureAction));
  // Clears the flag of an earlier ad, which would otherwise turn an early close of this one into a
  // success.
  rvRewardReceived = false;
  if (rewardedAd && rewardedAd->CanShowAd()) {
    const platform::ObjectRef<DirectAdsController> self(this);
    // The reward is just noted here. The caller gets its answer from CheckForRewardEarned, which
    // starts when the ad closes.
    rewardedAd->Show([self](const platform::ads::DirectReward& reward) {
      LogEvent("reward granted: " + reward.type);
      if (DirectAdsController* c = self.get()) c->rvRewardReceived = true;
    });
    return;
  }
  RewardedSlot(*this).Fail("Failed To Load Ad!");
}

platform::Routine DirectAdsController::CheckForRewardEarned() {
  // A reward that the network sends just after the close still counts.
  co_await platform::Seconds{kRewardCheckSeconds};
  // The request is settled before the next load begins, and that load first destroys the ad that
  // was just watched.
  RewardedSlot(*this).Settle("Reward Earned!", "Reward Failed!");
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
  // The handlers go on before LoadAd, so that no event of this first load is missed.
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
