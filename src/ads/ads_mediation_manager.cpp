/*
 * Acts as the game's one front end for adverts over two networks, kept alive across scenes. Awake
 * claims the shared instance, reads the ad-removal flag and starts the consent check; the networks
 * are initialised only once consent allows requests. Interstitials are held back by ad removal and
 * by a countdown that Update runs down and a shown ad restarts, while rewarded videos pass both
 * gates. Interstitials prefer the mediation network, rewarded videos the direct one.
 */
#include "ads/ads_mediation_manager.h"

#include "ads/direct_ads_controller.h"
#include "ads/mediation_ads_controller.h"
#include "core/hud.h"
#include "platform/ads/consent_controller.h"
#include "platform/log/log.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"

namespace game {

// Copies only the authored delay. The cached controllers are not carried over, so a copy looks up
// those on its own object.
AdsMediationManager::AdsMediationManager(const AdsMediationManager& other)
    : platform::Component(other), InterstitialAds(other), interstitialAdDelay(other.interstitialAdDelay) {}

AdsMediationManager::~AdsMediationManager() {
  // A world torn down without its hooks still must not leave the gameplay timer a dangling front end.
  if (GetInterstitialAds() == this) SetInterstitialAds(nullptr);
}

void AdsMediationManager::Awake() {
  if (!instance || instance.get() == this) {
    instance = this;
    world().DontDestroyOnLoad(object());
    FindParts();
    // The countdown starts full: with a delay of 30, no interstitial can show in the first 30
    // seconds.
    interAdDelayTimer = interstitialAdDelay;
    isAdsRemoved = platform::storage::Settings::Shared().GetInt(kRemoveAdsKey, 0) == 1;
    SetInterstitialAds(this);
  } else {
    // A later scene's copy: the first front end goes on, and settles consent again.
    platform::Destroy(object());
  }
  instance->CheckForConsent();
}

void AdsMediationManager::OnDestroy() {
  // The comparison matters when a duplicate is destroyed: it must not unhook the front end that is
  // still in use.
  if (GetInterstitialAds() == this) SetInterstitialAds(nullptr);
}

// Parts already found are kept, so calling this again only fills the gaps.
void AdsMediationManager::FindParts() {
  if (!consentController) consentController = GetComponent<platform::ads::ConsentController>();
  if (!directAds) directAds = GetComponent<DirectAdsController>();
  if (!mediationAds) mediationAds = GetComponent<MediationAdsController>();
}

void AdsMediationManager::Update() { interAdDelayTimer -= world().deltaTime(); }

// Runs again whenever a later scene brings its own copy, so InitializeAds can reach the
// controllers more than once.
void AdsMediationManager::CheckForConsent() {
  FindParts();
  if (!consentController) {
    platform::log::Warn(object()->name() + ": no ConsentController beside the ad front end; adverts stay off");
    return;
  }
  if (consentController->CanRequestAds()) {
    InitializeAds();
    return;
  }
  // The answer may arrive after this component is gone, so the callback holds an ObjectRef and
  // checks it instead of capturing this. An error is only logged; CanRequestAds alone decides
  // whether the networks start.
  const platform::ObjectRef<AdsMediationManager> self(this);
  consentController->GatherConsent([self](const std::optional<std::string>& error) {
    if (error) platform::log::Diag("consent: " + *error);
    AdsMediationManager* manager = self.get();
    if (!manager || !manager->consentController) return;
    if (manager->consentController->CanRequestAds()) manager->InitializeAds();
  });
}

void AdsMediationManager::InitializeAds() {
  FindParts();
  if (directAds) directAds->InitializeAds();
  if (mediationAds) mediationAds->InitializeAds();
}

bool AdsMediationManager::CanShowInterstitial() {
  if (isAdsRemoved || interAdDelayTimer > 0.0f) return false;
  if (mediationAds && mediationAds->IsInterstitialLoaded()) return true;
  return directAds && directAds->IsInterstitialLoaded();
}

void AdsMediationManager::ShowInterstitial() {
  if (interAdDelayTimer > 0.0f || isAdsRemoved) return;
  if (mediationAds && mediationAds->IsInterstitialLoaded()) {
    mediationAds->ShowInterstitial();
  } else if (directAds && directAds->IsInterstitialLoaded()) {
    directAds->ShowInterstitialAd();
  } else {
    // Nothing was shown, so the countdown is left alone and a later call can succeed as soon as an
    // ad has loaded.
    return;
  }
  interAdDelayTimer = interstitialAdDelay;
}

// On true the callbacks now belong to the chosen network. On false neither is called, so the
// caller must act on the return value.
bool AdsMediationManager::ShowRewardedVideo(RewardedVieoResponse _success, RewardedVieoResponse _failure) {
  if (directAds && directAds->CanShowRewaredVideo()) {
    directAds->ShowRewardedAd(std::move(_success), std::move(_failure));
    interAdDelayTimer = interstitialAdDelay;
    return true;
  }
  if (mediationAds && mediationAds->CanShowRewardedVideo()) {
    mediationAds->ShowRewardedAd(std::move(_success), std::move(_failure));
    interAdDelayTimer = interstitialAdDelay;
    return true;
  }
  platform::log::Diag("rewarded video requested, but no network has one ready");
  if (Hud::instance) Hud::instance->DisplayInstructions(kAdNotLoaded);
  return false;
}

// The flag closes the interstitial gates at once, and the stored 1 is what Awake looks for on the
// next run. Banners already on screen do not pass those gates, so they are taken down here.
void AdsMediationManager::OnRemoveAds() {
  isAdsRemoved = true;
  platform::storage::Settings::Shared().SetInt(kRemoveAdsKey, 1);
  if (directAds && directAds->isInitialized) directAds->DestroyBannerAd();
  if (mediationAds && mediationAds->isInitialized) mediationAds->HideBanner();
}

}  // namespace game
