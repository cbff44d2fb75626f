/*
 * Runs the mediation network through SDK-wide events instead of per-ad objects. InitializeAds
 * subscribes to the SDK's start event, sets the key and starts it; OnSdkInitialized then sets up
 * interstitials, rewarded ads and rewarded interstitials, each by subscribing its handlers through
 * Listen and asking for a first load. From there the events drive the cycle: a failure schedules a
 * retry, and a hidden or undisplayable ad leads to the next load. Rewarded requests store their
 * answers and received flag in the controller, where a short check after the ad is hidden settles
 * them. OnDestroy undoes the subscriptions.
 */
#include "ads/mediation_ads_controller.h"

#include <utility>

#include "ads/ad_slot.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"

namespace game {
namespace {

using platform::ads::AdInfo;
using platform::ads::AdKind;
using platform::ads::ErrorInfo;
using platform::ads::RewardInfo;

void LogEvent(const std::string& what) { platform::log::Diag("mediation network: " + what); }

// The answers of the two rewarded slots, as the controller holds them.
RewardedAnswers RewardedSlot(MediationAdsController& c) {
  // The load, reward and hidden events come at different times, so each handler builds this view
  // anew over the same three fields. The rewarded interstitial has its own three, which keeps
  // requests of the two kinds apart.
  return {c.rvSuccessResponse, c.rvFailureResponse, c.rvRewardReceived};
}
RewardedAnswers RewardedInterstitialSlot(MediationAdsController& c) {
  return {c.rewardedInterSuccess, c.rewardedInterFailure, c.rewardedInterReceived};
}

// A slot's load-failure handler: logs the failure and retries after the back-off.
auto RetryOnLoadFailure(const char* label, int MediationAdsController::*retryAttempt, const char* loader, int cap) {
  // The counter is captured as a pointer to member and applied to the controller that Listen
  // passes in, so one handler serves several slots. The label and loader are kept as bare pointers
  // and must therefore be string literals or live as long.
  return [label, retryAttempt, loader, cap](MediationAdsController& c, const ErrorInfo& error) {
    LogEvent(std::string(label) + " failed to load, code " + std::to_string(error.code));
    RetryLoadLater(c, c.*retryAttempt, loader, cap);
  };
}

}  // namespace

// The SDK raises one event for all ad units of a kind, so the wrapper drops those meant for other
// units. A null adUnitId would let every unit through. The handler gets the live controller as its
// first argument, followed by the event's data without the unit name.
template <class... Args, class Handler>
void MediationAdsController::Listen(platform::ads::SdkEvent<const std::string&, Args...>& event,
                                    const std::string* adUnitId, Handler handler) {
  const platform::ObjectRef<MediationAdsController> self(this);
  const auto token = event.Subscribe([self, adUnitId, handler](const std::string& unit, Args... args) {
    MediationAdsController* c = self.get();
    // The null test must come first: adUnitId points at a string inside the controller and is
    // valid only while that lives. The string is read at each event, so a changed id takes effect
    // without a new subscription.
    if (!c || (adUnitId && unit != *adUnitId)) return;
    handler(*c, args...);
  });
  // The event is captured by reference, so it has to outlive the controller's OnDestroy, which
  // runs this.
  unsubscribe_.push_back([&event, token] { event.Unsubscribe(token); });
}

void MediationAdsController::Awake() { ApplySettings(); }

void MediationAdsController::OnDestroy() {
  // The events belong to the SDK and outlast this component, so its handlers have to be taken off
  // them. Clearing the list keeps a second call from using the same tokens again.
  for (auto& unsubscribe : unsubscribe_) unsubscribe();
  unsubscribe_.clear();
}

void MediationAdsController::ApplySettings() {
  if (settingsApplied_) return;
  settingsApplied_ = true;
  ApplyAdUnitSettings(kSettingPrefix, {{"sdkKey", &sdkKey},
                                       {"iosInterstitialAdUnitId", &iosInterstitialAdUnitId},
                                       {"iosRewardedAdUnitId", &iosRewardedAdUnitId},
                                       {"iosRewardedInterstitialAdUnitId", &iosRewardedInterstitialAdUnitId},
                                       {"iosBannerAdUnitId", &iosBannerAdUnitId},
                                       {"iosMRecAdUnitId", &iosMRecAdUnitId},
                                       {"androidInterstitialAdUnitId", &androidInterstitialAdUnitId},
                                       {"androidRewardedAdUnitId", &androidRewardedAdUnitId},
                                       {"androidRewardedInterstitialAdUnitId", &androidRewardedInterstitialAdUnitId},
                                       {"androidBannerAdUnitId", &androidBannerAdUnitId},
                                       {"androidMRecAdUnitId", &androidMRecAdUnitId}});
  // These working ids are what the loaders, shows and event filters use. They are copied after the
  // settings are applied; copied earlier, they would keep the placeholder texts.
  InterstitialAdUnitId = androidInterstitialAdUnitId;
  RewardedAdUnitId = androidRewardedAdUnitId;
  BannerAdUnitId = androidBannerAdUnitId;
  RewardedInterstitialAdUnitId = androidRewardedInterstitialAdUnitId;
}

platform::ads::MediationAdSdk& MediationAdsController::Sdk() const { return platform::ads::MediationSdk(world()); }

void MediationAdsController::InitializeAds() {
  ApplySettings();
  if (isInitialized || initializing_) return;
  initializing_ = true;
  platform::ads::MediationAdSdk& sdk = Sdk();
  const platform::ObjectRef<MediationAdsController> self(this);
  // This event carries a configuration and no ad unit, so it cannot go through Listen and does its
  // own lookup and unsubscription.
  const auto token = sdk.sdkInitialized.Subscribe([self](const platform::ads::SdkConfiguration&) {
    if (MediationAdsController* c = self.get()) c->OnSdkInitialized();
  });
  unsubscribe_.push_back([&sdk, token] { sdk.sdkInitialized.Unsubscribe(token); });
  // The key is set before the start, and the subscription above is already in place, so a
  // completion raised during InitializeSdk is still heard.
  sdk.SetSdkKey(sdkKey);
  sdk.InitializeSdk();
}

void MediationAdsController::OnSdkInitialized() {
  // A repeated start event must not get further: the set-up calls would subscribe every handler a
  // second time, and one hidden ad would then cause two loads.
  if (isInitialized) return;
  initializing_ = false;
  isInitialized = true;
  LogEvent("initialised");
  InitializeInterstitialAds();
  InitializeRewardedAds();
  InitializeRewardedInterstitialAds();
}

// ------------------------------------------------------------------------------ interstitials

void MediationAdsController::InitializeInterstitialAds() {
  // Removed ads are tested here, before anything is subscribed or loaded. LoadInterstitial itself
  // looks at the id alone.
  if (InterstitialAdUnitId.empty() || AdsRemoved()) return;
  auto& e = Sdk().events(AdKind::Interstitial);
  const std::string* unit = &InterstitialAdUnitId;
  // A success ends the run of failures, so the next failure starts again from the shortest wait.
  Listen(e.loaded, unit, [](MediationAdsController& c, const AdInfo&) { c.interstitialRetryAttempt = 0; });
  // The loader's name is a string by which the retry finds the method, so renaming
  // LoadInterstitial means changing it here too.
  Listen(e.loadFailed, unit,
         RetryOnLoadFailure("interstitial", &MediationAdsController::interstitialRetryAttempt, "LoadInterstitial",
                            kRetryCap));
  // The delay restarts when the ad appears; the direct network's interstitial restarts it on
  // closing.
  Listen(e.displayed, unit, [](MediationAdsController&, const AdInfo&) { RestartInterstitialDelay(); });
  Listen(e.displayFailed, unit, [](MediationAdsController& c, const ErrorInfo& error, const AdInfo&) {
    LogEvent("interstitial failed to display, code " + std::to_string(error.code));
    c.LoadInterstitial();
  });
  Listen(e.hidden, unit, [](MediationAdsController& c, const AdInfo&) { c.LoadInterstitial(); });
  Listen(e.revenuePaid, unit, [](MediationAdsController& c, const AdInfo&) {
    LogEvent("interstitial revenue paid; SDK initialised: " + std::to_string(c.Sdk().GetSdkConfiguration().initialized));
  });
  // The first load comes after the subscriptions, so its result reaches the handlers above.
  LoadInterstitial();
}

void MediationAdsController::LoadInterstitial() {
  if (!InterstitialAdUnitId.empty()) Sdk().LoadAd(AdKind::Interstitial, InterstitialAdUnitId);
}

void MediationAdsController::ShowInterstitial() {
  // With no ad ready this does nothing and tells nobody, so callers should ask
  // IsInterstitialLoaded first.
  if (Sdk().IsAdReady(AdKind::Interstitial, InterstitialAdUnitId)) Sdk().ShowAd(AdKind::Interstitial, InterstitialAdUnitId);
}

bool MediationAdsController::IsInterstitialLoaded() const {
  // The order of the tests keeps the SDK from being asked before it has started or with an empty
  // id.
  return isInitialized && !InterstitialAdUnitId.empty() && Sdk().IsAdReady(AdKind::Interstitial, InterstitialAdUnitId);
}

// ------------------------------------------------------------------------------- rewarded ads

void MediationAdsController::InitializeRewardedAds() {
  // Removed ads do not stop rewarded ads.
  if (RewardedAdUnitId.empty()) return;
  auto& e = Sdk().events(AdKind::Rewarded);
  const std::string* unit = &RewardedAdUnitId;
  Listen(e.loaded, unit, [](MediationAdsController& c, const AdInfo&) {
    c.rewardedRetryAttempt = 0;
    RestartInterstitialDelay();
  });
  Listen(e.loadFailed, unit,
         RetryOnLoadFailure("rewarded ad", &MediationAdsController::rewardedRetryAttempt, "LoadRewardedAd", kRetryCap));
  Listen(e.displayed, unit, [](MediationAdsController&, const AdInfo&) { RestartInterstitialDelay(); });
  // A caller is still waiting at this point, so the request is answered with a failure before the
  // slot is filled again.
  Listen(e.displayFailed, unit, [](MediationAdsController& c, const ErrorInfo& error, const AdInfo&) {
    LogEvent("rewarded ad failed to display, code " + std::to_string(error.code));
    RewardedSlot(c).Fail("Failed To display Rewarded Ad!");
    c.LoadRewardedAd();
  });
  Listen(e.clicked, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("rewarded ad clicked"); });
  // Records the reward without answering. The success goes out after the ad is hidden, once
  // CheckRVRewardReceive has run.
  Listen(e.receivedReward, unit,
         [](MediationAdsController& c, const RewardInfo&, const AdInfo&) { c.rvRewardReceived = true; });
  // The next load need not wait for the check, because loading changes neither the stored answers
  // nor rvRewardReceived.
  Listen(e.hidden, unit, [](MediationAdsController& c, const AdInfo&) {
    c.LoadRewardedAd();
    c.StartRoutine(c.CheckRVRewardReceive());
  });
  Listen(e.revenuePaid, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("rewarded ad revenue paid"); });
  LoadRewardedAd();
}

void MediationAdsController::LoadRewardedAd() {
  if (!RewardedAdUnitId.empty()) Sdk().LoadAd(AdKind::Rewarded, RewardedAdUnitId);
}

void MediationAdsController::ShowRewardedAd(RewardedVieoResponse _success, RewardedVieoResponse _failure) {
  RewardedAnswers answers = RewardedSlot(*this);
  // The answers are stored first, so that both an immediate "not loaded" failure and the later
  // events find them.
  answers.Expect(std::move(_success), std::move(_failure));
  ShowRewardedKind(AdKind::Rewarded, RewardedAdUnitId, answers, "Rewarded Ad Not Loaded!");
}

bool MediationAdsController::CanShowRewardedVideo() const {
  return isInitialized && !RewardedAdUnitId.empty() && Sdk().IsAdReady(AdKind::Rewarded, RewardedAdUnitId);
}

platform::Routine MediationAdsController::CheckRVRewardReceive() {
  // The reward event may arrive slightly after the hidden event. The 0.1 second wait lets it set
  // the flag before the outcome is decided.
  co_await platform::Seconds{kRewardCheckSeconds};
  RewardedSlot(*this).Settle("Reward Received!", "Rewarded Video Closed Early!");
}

// ---------------------------------------------------------------------- rewarded interstitials

void MediationAdsController::InitializeRewardedInterstitialAds() {
  // As with rewarded ads, only a missing id keeps this kind off; removed ads are not tested.
  if (RewardedInterstitialAdUnitId.empty()) return;
  auto& e = Sdk().events(AdKind::RewardedInterstitial);
  const std::string* unit = &RewardedInterstitialAdUnitId;
  Listen(e.loaded, unit, [](MediationAdsController& c, const AdInfo&) { c.rewardedInterstitialRetryAttempt = 0; });
  // This kind passes its own cap, 6 against kRetryCap's 7, so its wait stops growing one step
  // sooner.
  Listen(e.loadFailed, unit,
         RetryOnLoadFailure("rewarded interstitial", &MediationAdsController::rewardedInterstitialRetryAttempt,
                            "LoadRewardedInterstitialAd", kRewardedInterstitialRetryCap));
  Listen(e.displayFailed, unit, [](MediationAdsController& c, const ErrorInfo& error, const AdInfo&) {
    LogEvent("rewarded interstitial failed to display, code " + std::to_string(error.code));
    c.LoadRewardedInterstitialAd();
    RewardedInterstitialSlot(c).Fail("Failed To Display AD!");
  });
  Listen(e.displayed, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("rewarded interstitial displayed"); });
  Listen(e.clicked, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("rewarded interstitial clicked"); });
  Listen(e.revenuePaid, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("rewarded interstitial revenue"); });
  Listen(e.receivedReward, unit,
         [](MediationAdsController& c, const RewardInfo&, const AdInfo&) { c.rewardedInterReceived = true; });
  Listen(e.hidden, unit, [](MediationAdsController& c, const AdInfo&) {
    c.LoadRewardedInterstitialAd();
    c.StartRoutine(c.CheckRewardedInterReward());
  });
  LoadRewardedInterstitialAd();
}

void MediationAdsController::LoadRewardedInterstitialAd() {
  if (!RewardedInterstitialAdUnitId.empty()) Sdk().LoadAd(AdKind::RewardedInterstitial, RewardedInterstitialAdUnitId);
}

void MediationAdsController::ShowRewardedInterstitialAd(RewardedVieoResponse _success, RewardedVieoResponse _failure) {
  RewardedAnswers answers = RewardedInterstitialSlot(*this);
  answers.Expect(std::move(_success), std::move(_failure));
  ShowRewardedKind(AdKind::RewardedInterstitial, RewardedInterstitialAdUnitId, answers, "Rewarded AD Not Readdy!");
}

void MediationAdsController::ShowRewardedKind(AdKind kind, const std::string& adUnitId, RewardedAnswers answers,
                                              const char* notReady) {
  // An empty id is handled like an ad that is not ready: the request fails at once.
  if (!adUnitId.empty() && Sdk().IsAdReady(kind, adUnitId)) {
    Sdk().ShowAd(kind, adUnitId);
    // After a show the answer is left to the display-failed and hidden handlers. Failing here as
    // well would answer the same request twice.
    return;
  }
  answers.Fail(notReady);
}

platform::Routine MediationAdsController::CheckRewardedInterReward() {
  co_await platform::Seconds{kRewardCheckSeconds};
  RewardedInterstitialSlot(*this).Settle("Reward Receive SuccessFully!", "AD Closed Early!");
}

// ------------------------------------------------------------------ banner and medium rectangle

void MediationAdsController::InitializeBannerAds() {
  if (BannerAdUnitId.empty() || AdsRemoved()) return;
  auto& e = Sdk().events(AdKind::Banner);
  const std::string* unit = &BannerAdUnitId;
  Listen(e.loaded, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("banner loaded"); });
  Listen(e.loadFailed, unit, [](MediationAdsController&, const ErrorInfo& error) {
    LogEvent("banner failed to load, code " + std::to_string(error.code));
  });
  Listen(e.clicked, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("banner clicked"); });
  Listen(e.revenuePaid, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("banner revenue paid"); });
  // The view has to exist before it can be coloured or shown, so creation comes first and
  // DisplayBanner last.
  Sdk().CreateAdView(AdKind::Banner, BannerAdUnitId, platform::ads::AdPosition::TopCenter);
  Sdk().SetAdViewBackgroundColor(AdKind::Banner, BannerAdUnitId, platform::Color{0.0f, 0.0f, 0.0f, 1.0f});
  DisplayBanner();
}

// Works as a toggle, not a plain show. isBannerShowing starts false, so the first call shows the
// banner and sets it to true, and a second call hides it and sets it back to false.
void MediationAdsController::DisplayBanner() {
  if (isBannerShowing)
    Sdk().HideAdView(AdKind::Banner, BannerAdUnitId);
  else
    Sdk().ShowAdView(AdKind::Banner, BannerAdUnitId);
  isBannerShowing = !isBannerShowing;
}

void MediationAdsController::HideBanner() {
  if (isBannerShowing) Sdk().HideAdView(AdKind::Banner, BannerAdUnitId);
}

void MediationAdsController::InitializeMRecAds() {
  // The medium rectangle's id is never given, so this kind stays off unless one is set in code.
  if (MRecAdUnitId.empty()) return;
  auto& e = Sdk().events(AdKind::MediumRectangle);
  const std::string* unit = &MRecAdUnitId;
  Listen(e.loaded, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("medium rectangle loaded"); });
  Listen(e.loadFailed, unit, [](MediationAdsController&, const ErrorInfo& error) {
    LogEvent("medium rectangle failed to load, code " + std::to_string(error.code));
  });
  Listen(e.clicked, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("medium rectangle clicked"); });
  Listen(e.revenuePaid, unit, [](MediationAdsController&, const AdInfo&) { LogEvent("medium rectangle revenue"); });
  // Creates the view without showing it; ToggleMRecVisibility does that.
  Sdk().CreateAdView(AdKind::MediumRectangle, MRecAdUnitId, platform::ads::AdPosition::BottomCenter);
}

// Flips the view on each call in the way DisplayBanner does, and relies on InitializeMRecAds
// having created it.
void MediationAdsController::ToggleMRecVisibility() {
  if (isMRecShowing)
    Sdk().HideAdView(AdKind::MediumRectangle, MRecAdUnitId);
  else
    Sdk().ShowAdView(AdKind::MediumRectangle, MRecAdUnitId);
  isMRecShowing = !isMRecShowing;
}

}  // namespace game
