#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "ads/rewarded_video_response.h"

namespace platform {
class Component;
}

namespace game {

// What the two network controllers share in running their ad slots (one loaded full-screen ad of
// one kind each): the front end's rules they honour, the back-off after a failed load, the one
// answer a rewarded request gets, and the ad unit ids taken from the settings.

// The player bought the removal of ads: no interstitials and no banners (rewarded ads still show).
bool AdsRemoved();
// A full-screen ad came up (or, on the mediation network, a rewarded ad loaded): the front end's
// interstitial delay starts again.
void RestartInterstitialDelay();

// The wait before retrying a load: 2^min(attempt, cap) seconds.
float RetryDelaySeconds(int attempt, int cap);
// A slot's load failed: counts the failure and runs the slot's loader, an operation registered by
// name with the owner's type, again after the back-off for that count.
void RetryLoadLater(platform::Component& owner, int& retryAttempt, const char* loader, int cap);

// Sets each field to its setting "<prefix><name>" (ads.json) where one is given.
void ApplyAdUnitSettings(std::string_view prefix, std::initializer_list<std::pair<const char*, std::string*>> fields);

// The answers to the current request of one rewarded slot. They are the controller's own fields;
// this is a view of them for one step. A request gets at most one answer, once.
class RewardedAnswers {
 public:
  RewardedAnswers(RewardedVieoResponse& success, RewardedVieoResponse& failure, bool& rewardReceived)
      : success_(success), failure_(failure), rewardReceived_(rewardReceived) {}

  // A new request and its two answers.
  void Expect(RewardedVieoResponse success, RewardedVieoResponse failure);
  // The request ends here without a reward (no ad to show, or the show failed): both answers are
  // forgotten and the failure is told `message`.
  void Fail(const std::string& message);
  // The check a moment after the ad closed: a reward received by then is a success (`earned`),
  // none a failure (`notEarned`). The flag is cleared and both answers forgotten.
  void Settle(const std::string& earned, const std::string& notEarned);

 private:
  RewardedVieoResponse& success_;
  RewardedVieoResponse& failure_;
  bool& rewardReceived_;
};

}  // namespace game
