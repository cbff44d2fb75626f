// The local ad network: its script, its consent form and its test adverts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/local_ad_network.h"
#include "platform/harness/harness.h"
#include "platform/storage/data_dir.h"
#include "platform/storage/settings.h"
#include "platform/ui/selectable.h"
#include "support/temp_dir.h"

namespace {

using namespace platform::ads;

// The members are built in order, config before harness, and the constructor body then redirects
// the settings folder before its first network() call. Each test thus starts without a consent
// answer saved by another. The destructor clears the override while the temporary folder still
// exists.
class LocalAdNetworkTest : public ::testing::Test {
 protected:
  LocalAdNetworkTest() {
    platform::storage::SetConfigDirectoryOverride(config.path());
    // At the harness's 0.1 second frames a load takes about five frames. The three second advert
    // is the length that the watch times further down are measured against.
    network().script().loadSeconds = 0.5f;
    network().script().advertSeconds = 3.0f;
  }
  ~LocalAdNetworkTest() override { platform::storage::SetConfigDirectoryOverride({}); }

  LocalAdNetwork& network() { return LocalAdNetwork::Of(harness.world()); }

  testsupport::TempDir config;
  platform::Harness harness{platform::Harness::Options::AtFrameTime(0.1f)};
};

TEST(NetworkScriptTest, ScriptTextsSetWhatTheyName) {
  NetworkScript s;
  // The bare no-fill covers every network and kind, and the two qualified entries replace it for
  // one slot each. Mediation rewarded is named by no entry, so it shows that the general outcome
  // remains. The space after the first comma must be tolerated.
  EXPECT_EQ(s.Apply("no-fill, direct.rewarded=fail-show,mediation.interstitial=slow,consent=granted,load=0.25,auto-close"),
            std::nullopt);
  EXPECT_EQ(s.For(Network::Direct, AdKind::Interstitial), FillBehaviour::NoFill);
  EXPECT_EQ(s.For(Network::Direct, AdKind::Rewarded), FillBehaviour::FailShow);
  EXPECT_EQ(s.For(Network::Mediation, AdKind::Interstitial), FillBehaviour::SlowLoad);
  EXPECT_EQ(s.For(Network::Mediation, AdKind::Rewarded), FillBehaviour::NoFill);
  EXPECT_EQ(s.consent, ConsentScript::Granted);
  EXPECT_FLOAT_EQ(s.loadSeconds, 0.25f);
  EXPECT_TRUE(s.autoClose);

  // Each text breaks one rule: an unknown word, outcome, network or advert kind, a negative or
  // non-numeric time, an unknown consent answer, and a value given to a plain switch. A fresh
  // script per text keeps one failure from affecting the next.
  for (const char* bad : {"fil", "direct=maybe", "sideways=fill", "direct.popup=fill", "load=-1", "load=soon",
                          "consent=perhaps", "auto-close=yes"}) {
    NetworkScript t;
    EXPECT_NE(t.Apply(bad), std::nullopt) << bad;
  }
  // A faulty command line is refused whole and not kept.
  EXPECT_NE(SetCommandLineScript("fill,bogus"), std::nullopt);
  EXPECT_EQ(CommandLineScript(), "");
}

TEST_F(LocalAdNetworkTest, ConsentIsAskedOnceAndTheAnswerIsRemembered) {
  int answered = 0;
  network().consent().GatherConsent([&](const std::optional<std::string>& error) {
    EXPECT_FALSE(error);
    ++answered;
  });
  // The second request arrives before any frame has run, so it has to join the pending one. Both
  // callbacks must be answered by the single button press below.
  network().consent().GatherConsent([&](const std::optional<std::string>&) { ++answered; });
  harness.Step();
  EXPECT_TRUE(harness.IsShown("Consent Form"));
  EXPECT_EQ(harness.world().FindObjectsOfType<platform::Button>().size(), 2u);  // one form for both requests
  EXPECT_FALSE(network().consent().CanRequestAds());
  ASSERT_TRUE(harness.PressButton("Decline Adverts"));
  harness.Step(2);
  EXPECT_EQ(answered, 2);
  EXPECT_FALSE(harness.IsShown("Consent Form"));
  EXPECT_EQ(network().consent().status(), ConsentStatus::Declined);
  // The default of -1 tells a missing setting apart from the stored 0 that stands for a refusal.
  EXPECT_EQ(platform::storage::Settings::Shared().GetInt(kConsentSettingKey, -1), 0);

  // A later run reads the answer and shows no form.
  platform::Harness later;
  // This world never showed a form, so its answer has to come from the saved setting. The callback
  // still runs, taking the count from 2 to 3, because callers wait for it whether or not a form
  // appears.
  LocalAdNetwork::Of(later.world()).consent().GatherConsent([&](const std::optional<std::string>&) { ++answered; });
  later.Step(2);
  EXPECT_EQ(answered, 3);
  EXPECT_FALSE(later.IsShown("Consent Form"));
  EXPECT_FALSE(LocalAdNetwork::Of(later.world()).consent().CanRequestAds());
}

TEST_F(LocalAdNetworkTest, LoadsAnswerAfterTheirDelayAsScripted) {
  struct Case {
    FillBehaviour behaviour;
    bool loads;
    float seconds;
  };
  for (const Case c : {Case{FillBehaviour::Fill, true, 0.5f}, Case{FillBehaviour::NoFill, false, 0.5f},
                       Case{FillBehaviour::FailLoad, false, 0.5f}, Case{FillBehaviour::SlowLoad, true, 4.0f}}) {
    platform::Harness h{platform::Harness::Options::AtFrameTime(0.1f)};
    LocalAdNetwork& n = LocalAdNetwork::Of(h.world());
    // With no start-up delay the SDK is ready within two frames, so the time measured from LoadAd
    // contains only the load itself.
    n.script().initSeconds = 0.0f;
    n.script().loadSeconds = 0.5f;
    n.script().slowLoadSeconds = 4.0f;
    n.script().Set(Network::Mediation, c.behaviour);
    MediationAdSdk& sdk = n.mediation();
    std::optional<double> loadedAt, failedAt;
    // Both outcomes are recorded for every case, so an answer of the wrong kind is caught as well
    // as a missing one.
    sdk.events(AdKind::Interstitial).loaded.Subscribe([&](const std::string&, const AdInfo&) { loadedAt = h.world().clock().unscaledTime; });
    sdk.events(AdKind::Interstitial).loadFailed.Subscribe([&](const std::string&, const ErrorInfo&) { failedAt = h.world().clock().unscaledTime; });
    sdk.SetSdkKey("key");
    sdk.InitializeSdk();
    h.Step(2);
    ASSERT_TRUE(sdk.IsInitialized());
    const double start = h.world().clock().unscaledTime;
    sdk.LoadAd(AdKind::Interstitial, "unit");
    // The answer must fall in a window around the scripted delay. For 0.5 seconds nothing may have
    // come by about 0.35, and the answer must be there by about 0.65. The later tolerance of 0.11
    // allows for one 0.1 second frame, since answers arrive only on frames.
    h.StepSeconds(c.seconds - 0.15f);
    EXPECT_FALSE(loadedAt || failedAt) << static_cast<int>(c.behaviour);
    h.StepSeconds(0.3f);
    ASSERT_EQ(loadedAt.has_value(), c.loads) << static_cast<int>(c.behaviour);
    ASSERT_EQ(failedAt.has_value(), !c.loads);
    EXPECT_NEAR((c.loads ? *loadedAt : *failedAt) - start, c.seconds, 0.11);
    EXPECT_EQ(sdk.IsAdReady(AdKind::Interstitial, "unit"), c.loads);
  }
}

// Shows a direct rewarded advert; returns whether the reward came and whether it came before the close.
struct RewardOutcome {
  bool rewarded = false;
  bool closed = false;
  // Also false when no reward came at all, so it means something only together with rewarded.
  bool rewardAfterClose = false;
};

// Loads, shows, watches for the given time and then presses the close button. The first one second
// wait outlasts the fixture's half second load. If no advert arrives, the outcome is returned with
// every flag false, which fails the callers' check that the advert closed.
RewardOutcome WatchDirectRewarded(platform::Harness& h, float watchSeconds) {
  LocalAdNetwork& n = LocalAdNetwork::Of(h.world());
  std::shared_ptr<FullScreenAd> ad;
  n.direct().LoadRewarded("rv", {}, [&](std::shared_ptr<FullScreenAd> loaded, std::optional<AdError>) { ad = loaded; });
  h.StepSeconds(1.0f);
  RewardOutcome out;
  if (!ad) return out;
  ad->closed.Subscribe([&] { out.closed = true; });
  ad->Show([&](const DirectReward&) {
    out.rewarded = true;
    // Copies the closed flag as it is when the reward arrives, which is how the order of the two
    // events is captured.
    out.rewardAfterClose = out.closed;
  });
  h.StepSeconds(watchSeconds);
  EXPECT_TRUE(h.IsShown("Test Advert"));
  EXPECT_FALSE(ad->CanShowAd());  // used up
  h.PressButton("Close Advert");
  // The wait after closing is long enough for a reward delayed by half a second to arrive before
  // the outcome is returned.
  h.StepSeconds(1.0f);
  EXPECT_FALSE(h.IsShown("Test Advert"));
  return out;
}

TEST_F(LocalAdNetworkTest, ARewardedAdvertPaysOnlyWhenWatchedToTheEnd) {
  // Two seconds is short of the three second advert, while the 3.2 seconds used next passes its
  // end by about two frames.
  const RewardOutcome early = WatchDirectRewarded(harness, 2.0f);
  EXPECT_TRUE(early.closed);
  EXPECT_FALSE(early.rewarded);

  const RewardOutcome watched = WatchDirectRewarded(harness, 3.2f);
  EXPECT_TRUE(watched.closed);
  EXPECT_TRUE(watched.rewarded);
  EXPECT_FALSE(watched.rewardAfterClose);
  EXPECT_EQ(harness.ReadText("Advert Countdown"), std::nullopt);

  // Half a second of delay carries the reward past the close at 3.2 seconds. Callers therefore
  // can't take the close event as proof that no reward will follow.
  network().script().rewardDelaySeconds = 0.5f;
  const RewardOutcome late = WatchDirectRewarded(harness, 3.2f);
  EXPECT_TRUE(late.rewarded);
  EXPECT_TRUE(late.rewardAfterClose);

  // All three calls used the same network, so its record lists them in order, with the advert
  // closed early at index 0.
  ASSERT_EQ(network().shows().size(), 3u);
  EXPECT_FALSE(network().shows()[0].watchedToEnd);
  EXPECT_TRUE(network().shows()[1].watchedToEnd);
}

TEST_F(LocalAdNetworkTest, AFailingShowIsReportedAndPutsNothingOnScreen) {
  // This outcome lets the load succeed and fails only the show, so the advert pointer must be set
  // before the failure can be tested.
  network().script().Set(Network::Direct, FillBehaviour::FailShow);
  std::shared_ptr<FullScreenAd> ad;
  network().direct().LoadInterstitial("it", {}, [&](std::shared_ptr<FullScreenAd> a, std::optional<AdError>) { ad = a; });
  harness.StepSeconds(1.0f);
  ASSERT_TRUE(ad);
  std::optional<AdError> failure;
  bool opened = false;
  ad->failedToShow.Subscribe([&](const AdError& e) { failure = e; });
  ad->opened.Subscribe([&] { opened = true; });
  ad->Show();
  EXPECT_FALSE(failure);  // reported on the main loop, not inside the call
  harness.Step();
  ASSERT_TRUE(failure);
  EXPECT_FALSE(opened);
  EXPECT_FALSE(network().advertShowing());
  EXPECT_FALSE(harness.IsShown("Test Advert"));
}

}  // namespace
