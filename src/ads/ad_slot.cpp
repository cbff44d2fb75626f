/*
 * Lets ad controllers consult the front end, retry failed loads after growing waits, and answer
 * each rewarded request once. With no front end present, ads count as not removed and restarting
 * the delay does nothing. RewardedAnswers works directly on its owner's callbacks and flag: Expect
 * fills them, and Fail or Settle empties them before calling one, so a callback may start a new
 * request without having it wiped afterwards.
 */
#include "ads/ad_slot.h"

#include <algorithm>
#include <cmath>

#include "ads/ads_mediation_manager.h"
#include "platform/ads/ad_settings.h"
#include "platform/scene/component.h"

namespace game {

bool AdsRemoved() { return AdsMediationManager::instance && AdsMediationManager::instance->isAdsRemoved; }

void RestartInterstitialDelay() {
  if (AdsMediationManager::instance) AdsMediationManager::instance->ResetInterstitialTimer();
}

// With a cap of 6, attempt 3 waits 8 seconds and attempt 9 waits 64; a negative attempt counts as
// 0 and waits 1.
float RetryDelaySeconds(int attempt, int cap) { return std::ldexp(1.0f, std::clamp(attempt, 0, cap)); }

void RetryLoadLater(platform::Component& owner, int& retryAttempt, const char* loader, int cap) {
  // Counted before the wait is worked out, so a first failure (0 to 1) waits 2 seconds, given a
  // cap of at least 1.
  ++retryAttempt;
  owner.Invoke(loader, RetryDelaySeconds(retryAttempt, cap));
}

void ApplyAdUnitSettings(std::string_view prefix, std::initializer_list<std::pair<const char*, std::string*>> fields) {
  // The field's present value is the fallback, so a setting that is not given leaves it unchanged.
  for (auto [name, field] : fields) *field = platform::ads::AdSettingOr(std::string(prefix) + name, *field);
}

void RewardedAnswers::Expect(RewardedVieoResponse success, RewardedVieoResponse failure) {
  success_ = std::move(success);
  failure_ = std::move(failure);
}

void RewardedAnswers::Fail(const std::string& message) {
  RewardedVieoResponse failure = std::exchange(failure_, {});
  success_ = {};
  if (failure) failure(message);
}

void RewardedAnswers::Settle(const std::string& earned, const std::string& notEarned) {
  // A second dismissal of the same ad finds nothing left to call.
  RewardedVieoResponse success = std::exchange(success_, {});
  RewardedVieoResponse failure = std::exchange(failure_, {});
  if (std::exchange(rewardReceived_, false)) {
    if (success) success(earned);
  } else if (failure) {
    failure(notEarned);
  }
}

}  // namespace game
