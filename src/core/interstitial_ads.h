#pragma once

namespace game {

// What the gameplay controller needs of the ad front end: whether an interstitial can be shown
// now, and showing one. The ad front end installs itself here; with nothing installed no
// interstitial is ever ready and a request does nothing.
class InterstitialAds {
 public:
  virtual ~InterstitialAds() = default;
  virtual bool CanShowInterstitial() = 0;
  virtual void ShowInterstitial() = 0;
};

// The installed front end, or none. The caller keeps ownership; uninstall (nullptr) before it goes.
void SetInterstitialAds(InterstitialAds* ads);
InterstitialAds* GetInterstitialAds();

bool CanShowInterstitial();
void ShowInterstitial();

}  // namespace game
