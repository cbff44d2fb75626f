/*
 * Forwards both interstitial requests through one unowned global pointer, tested on every call
 * because it starts out null.
 */
#include "core/interstitial_ads.h"

namespace game {
namespace {
InterstitialAds* installed = nullptr;
}

void SetInterstitialAds(InterstitialAds* ads) { installed = ads; }
InterstitialAds* GetInterstitialAds() { return installed; }

bool CanShowInterstitial() { return installed && installed->CanShowInterstitial(); }

void ShowInterstitial() {
  if (installed) installed->ShowInterstitial();
}

}  // namespace game
