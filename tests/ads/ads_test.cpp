// The ad front end and the two network controllers, headless on the local ad network.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/ads_mediation_manager.h"
#include "ads/direct_ads_controller.h"
#include "ads/mediation_ads_controller.h"
#include "fixtures/game/game_test_env.h"
#include "platform/ads/consent_controller.h"
#include "platform/ads/local_ad_network.h"
#include "platform/harness/harness.h"
#include "platform/storage/settings.h"
#include "platform/ui/widgets.h"
#include "ui/ui_controller.h"

namespace {

using namespace game;
using platform::ads::AdKind;
using platform::ads::FillBehaviour;
using platform::ads::LocalAdNetwork;
using platform::ads::Network;

// Every answer a request got.
struct Answers {
  std::vector<std::string> success;
  std::vector<std::string> failure;
  RewardedVieoResponse OnSuccess() {
    return [this](const std::string& m) { success.push_back(m); };
  }
  RewardedVieoResponse OnFailure() {
    return [this](const std::string& m) { failure.push_back(m); };
  }
};

// The persistent ads object as the menu scene has it, put into a world of its own; returns its
// manager. The previous test's single instance is forgotten first. Without a delay given, the
// manager keeps its own interstitial pacing.
AdsMediationManager* AdoptAdsObject(platform::World& world, std::optional<float> interstitialAdDelay = std::nullopt) {
  auto tree = world.CreateDetached("Ads");
  AdsMediationManager* m = tree->AddComponent<AdsMediationManager>();
  if (interstitialAdDelay) m->interstitialAdDelay = *interstitialAdDelay;
  tree->AddComponent<platform::ads::ConsentController>();
  tree->AddComponent<DirectAdsController>();
  tree->AddComponent<MediationAdsController>();
  AdsMediationManager::instance = nullptr;
  world.Adopt(std::move(tree));
  return m;
}

class AdsTest : public ::testing::Test {
 protected:
  explicit AdsTest(float frameSeconds = 0.1f) : harness(platform::Harness::Options::AtFrameTime(frameSeconds)) {
    net().script().initSeconds = 0.2f;
    net().script().loadSeconds = 0.5f;
    net().script().advertSeconds = 3.0f;
    net().script().consent = platform::ads::ConsentScript::Granted;
  }

  LocalAdNetwork& net() { return LocalAdNetwork::Of(harness.world()); }

  // The persistent ads object as the menu scene has it; consent is settled as it is created.
  void StartAds(float interstitialAdDelay = 0.0f) {
    AdoptAdsObject(harness.world(), interstitialAdDelay);
    manager = AdsMediationManager::instance.get();
    ASSERT_TRUE(manager);
  }

  // An instruction line to read "Ad not loaded" from.
  void AddHud() {
    platform::SceneObject* hud = harness.world().CreateObject("HUD");
    UIController* ui = hud->AddComponent<UIController>();
    ui->instructionText = harness.world().CreateObject("Instruction Line", hud)->AddComponent<platform::Text>();
    harness.Step();
  }

  DirectAdsController* direct() { return manager->directAds.get(); }
  MediationAdsController* mediation() { return manager->mediationAds.get(); }

  // Gaps between the starts of consecutive loads of one kind.
  std::vector<double> LoadGaps(Network network, AdKind kind) {
    const auto loads = net().LoadsOf(network, kind);
    std::vector<double> gaps;
    for (std::size_t i = 1; i < loads.size(); ++i) gaps.push_back(loads[i].time - loads[i - 1].time);
    return gaps;
  }

  gametest::GameTestEnv env;
  platform::Harness harness;
  AdsMediationManager* manager = nullptr;
};

// Load failures wait 2^n seconds, n capped at 7 (6 for rewarded interstitials). The local network
// answers a load one frame after it is asked (load = 0), so each gap is the delay plus a frame.
TEST_F(AdsTest, FailedLoadsAreRetriedAfterTwoFourEightSecondsUpToTheirCaps) {
  net().script().loadSeconds = 0.0f;
  net().script().SetAll(FillBehaviour::FailLoad);
  StartAds();
  harness.StepSeconds(400.0f);

  struct Case {
    Network network;
    AdKind kind;
    std::vector<double> delays;
  };
  const std::vector<double> capped7{2, 4, 8, 16, 32, 64, 128, 128};
  for (const Case& c : {Case{Network::Direct, AdKind::Interstitial, capped7}, Case{Network::Direct, AdKind::Rewarded, capped7},
                        Case{Network::Mediation, AdKind::Interstitial, capped7},
                        Case{Network::Mediation, AdKind::RewardedInterstitial, {2, 4, 8, 16, 32, 64, 64, 64}}}) {
    const std::vector<double> gaps = LoadGaps(c.network, c.kind);
    ASSERT_GE(gaps.size(), c.delays.size()) << NetworkName(c.network) << " " << AdKindName(c.kind);
    for (std::size_t i = 0; i < c.delays.size(); ++i)
      EXPECT_NEAR(gaps[i], c.delays[i] + 0.1, 0.15) << NetworkName(c.network) << " " << AdKindName(c.kind) << " retry " << i;
  }
}

// The direct network never resets its count; the mediation network starts again at 2 s after a success.
TEST_F(AdsTest, ASuccessResetsTheMediationBackOffButNotTheDirectOne) {
  net().script().loadSeconds = 0.0f;
  net().script().SetAll(FillBehaviour::FailLoad);
  StartAds();
  harness.StepSeconds(15.0f);  // four failures each, retried after 2, 4, 8 s; the next waits 16 s
  net().script().SetAll(FillBehaviour::Fill);
  harness.StepSeconds(17.0f);  // the fifth load of each succeeds
  ASSERT_TRUE(manager->CanShowInterstitial());
  net().script().SetAll(FillBehaviour::FailLoad);
  // Show each network's interstitial once; its reload fails and is retried.
  mediation()->ShowInterstitial();
  harness.Step();
  net().CloseAdvert();
  direct()->ShowInterstitialAd();
  harness.Step();
  net().CloseAdvert();
  harness.StepSeconds(40.0f);

  // Loads 0 to 3 failed (the direct count is at 4), load 4 succeeded, load 5 after the show fails.
  const std::vector<double> med = LoadGaps(Network::Mediation, AdKind::Interstitial);
  const std::vector<double> dir = LoadGaps(Network::Direct, AdKind::Interstitial);
  ASSERT_GE(med.size(), 6u);
  ASSERT_GE(dir.size(), 6u);
  EXPECT_NEAR(med[5], 2.1, 0.15);
  EXPECT_NEAR(dir[5], 32.1, 0.15);
}

TEST_F(AdsTest, WithAdsRemovedNoInterstitialOrBannerLoadsButRewardedVideosShow) {
  platform::storage::Settings::Shared().SetInt(AdsMediationManager::kRemoveAdsKey, 1);
  StartAds();
  harness.StepSeconds(3.0f);
  EXPECT_TRUE(manager->isAdsRemoved);
  direct()->RequestBannerAd();
  harness.StepSeconds(2.0f);
  EXPECT_TRUE(net().LoadsOf(Network::Direct, AdKind::Interstitial).empty());
  EXPECT_TRUE(net().LoadsOf(Network::Mediation, AdKind::Interstitial).empty());
  EXPECT_TRUE(net().LoadsOf(Network::Direct, AdKind::Banner).empty());
  EXPECT_FALSE(manager->CanShowInterstitial());
  manager->ShowInterstitial();
  harness.Step();
  EXPECT_FALSE(net().advertShowing());

  Answers answers;
  manager->ShowRewardedVideo(answers.OnSuccess(), answers.OnFailure());
  harness.Step();
  EXPECT_TRUE(net().advertShowing());
  EXPECT_EQ(net().ShowCount(AdKind::Rewarded), 1);
}

TEST_F(AdsTest, RewardedVideosComeFromTheDirectNetworkAndInterstitialsFromTheMediationNetwork) {
  StartAds();
  harness.StepSeconds(3.0f);
  ASSERT_TRUE(direct()->IsInterstitialLoaded());
  ASSERT_TRUE(mediation()->CanShowRewardedVideo());
  manager->ShowInterstitial();
  harness.Step();
  EXPECT_EQ(net().ShowCount(Network::Mediation, AdKind::Interstitial), 1);
  net().CloseAdvert();
  harness.Step();
  Answers answers;
  manager->ShowRewardedVideo(answers.OnSuccess(), answers.OnFailure());
  harness.Step();
  EXPECT_EQ(net().ShowCount(Network::Direct, AdKind::Rewarded), 1);
  EXPECT_EQ(net().ShowCount(Network::Mediation, AdKind::Rewarded), 0);
  net().CloseAdvert();
  harness.StepSeconds(2.0f);

  // Each falls back to the other network when its first choice has nothing.
  platform::Harness other(platform::Harness::Options::AtFrameTime(0.1f));
  LocalAdNetwork& n = LocalAdNetwork::Of(other.world());
  n.script() = net().script();
  n.script().Set(Network::Mediation, AdKind::Interstitial, FillBehaviour::NoFill);
  n.script().Set(Network::Direct, AdKind::Rewarded, FillBehaviour::NoFill);
  AdsMediationManager* m = AdoptAdsObject(other.world(), 0.0f);
  other.StepSeconds(3.0f);
  m->ShowInterstitial();
  other.Step();
  EXPECT_EQ(n.ShowCount(Network::Direct, AdKind::Interstitial), 1);
  n.CloseAdvert();
  other.Step();
  m->ShowRewardedVideo(answers.OnSuccess(), answers.OnFailure());
  other.Step();
  EXPECT_EQ(n.ShowCount(Network::Mediation, AdKind::Rewarded), 1);
}

TEST_F(AdsTest, WithNeitherNetworkReadyTheRequesterHearsNothingAndTheLineSaysAdNotLoaded) {
  net().script().SetAll(FillBehaviour::NoFill);
  AddHud();
  StartAds();
  harness.StepSeconds(3.0f);
  Answers answers;
  manager->ShowRewardedVideo(answers.OnSuccess(), answers.OnFailure());
  EXPECT_EQ(UIController::instance->instructionText->text, "Ad not loaded");
  harness.StepSeconds(5.0f);
  EXPECT_TRUE(answers.success.empty());
  EXPECT_TRUE(answers.failure.empty());
  EXPECT_FALSE(net().advertShowing());
}

// One rewarded video each: which network serves it, how it ends, and the one answer it gets.
TEST_F(AdsTest, EachRewardedVideoGetsExactlyOneAnswer) {
  struct Case {
    const char* what;
    Network network;
    FillBehaviour fill;
    float watchSeconds;        // before the close button is pressed
    float rewardDelaySeconds;  // of a watched video, after its close
    bool success;
    const char* message;
  };
  const Case cases[] = {
      {"direct, closed early", Network::Direct, FillBehaviour::Fill, 1.0f, 0.0f, false, "Reward Failed!"},
      {"mediation, closed early", Network::Mediation, FillBehaviour::Fill, 1.0f, 0.0f, false, "Rewarded Video Closed Early!"},
      {"direct, watched", Network::Direct, FillBehaviour::Fill, 3.5f, 0.0f, true, "Reward Earned!"},
      {"direct, reward within the check", Network::Direct, FillBehaviour::Fill, 3.5f, 0.05f, true, "Reward Earned!"},
      {"mediation, reward within the check", Network::Mediation, FillBehaviour::Fill, 3.5f, 0.05f, true, "Reward Received!"},
      {"direct, reward after the check", Network::Direct, FillBehaviour::Fill, 3.5f, 0.5f, false, "Reward Failed!"},
      {"direct, fails to show", Network::Direct, FillBehaviour::FailShow, 0.0f, 0.0f, false, "Failed To Show Ad!"},
      {"mediation, fails to show", Network::Mediation, FillBehaviour::FailShow, 0.0f, 0.0f, false,
       "Failed To display Rewarded Ad!"},
  };
  for (const Case& c : cases) {
    platform::Harness h(platform::Harness::Options::AtFrameTime(0.1f));
    LocalAdNetwork& n = LocalAdNetwork::Of(h.world());
    n.script() = net().script();
    n.script().rewardDelaySeconds = c.rewardDelaySeconds;
    const Network other = c.network == Network::Direct ? Network::Mediation : Network::Direct;
    n.script().Set(other, AdKind::Rewarded, FillBehaviour::NoFill);
    n.script().Set(c.network, AdKind::Rewarded, c.fill);
    AdsMediationManager* m = AdoptAdsObject(h.world());
    h.StepSeconds(2.0f);

    Answers answers;
    m->ShowRewardedVideo(answers.OnSuccess(), answers.OnFailure());
    h.Step();
    if (c.fill == FillBehaviour::Fill) {
      ASSERT_TRUE(n.advertShowing()) << c.what;
      EXPECT_EQ(n.shows().back().network, c.network) << c.what;
      h.StepSeconds(c.watchSeconds);
      ASSERT_TRUE(h.PressButton("Close Advert")) << c.what;
    }
    h.StepSeconds(5.0f);
    const auto& got = c.success ? answers.success : answers.failure;
    const auto& none = c.success ? answers.failure : answers.success;
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0], c.message) << c.what;
    EXPECT_TRUE(none.empty()) << c.what;
  }
}

TEST_F(AdsTest, ConsentDeclinedStartsNeitherNetworkAndGrantedStartsBoth) {
  for (const bool agree : {false, true}) {
    platform::Harness h(platform::Harness::Options::AtFrameTime(0.1f));
    LocalAdNetwork& n = LocalAdNetwork::Of(h.world());
    n.script() = net().script();
    n.script().consent = platform::ads::ConsentScript::Ask;
    platform::storage::Settings::Shared().DeleteKey(platform::ads::kConsentSettingKey);
    AdsMediationManager* m = AdoptAdsObject(h.world());
    h.StepSeconds(1.0f);
    EXPECT_TRUE(n.loads().empty());
    ASSERT_TRUE(h.PressButton(agree ? "Allow Adverts" : "Decline Adverts"));
    h.StepSeconds(5.0f);
    EXPECT_EQ(m->directAds->isInitialized, agree);
    EXPECT_EQ(m->mediationAds->isInitialized, agree);
    EXPECT_EQ(n.loads().empty(), !agree);
    // A later scene's copy checks consent again; the answer is remembered, so no form shows.
    auto copy = h.world().CreateDetached("Ads");
    copy->AddComponent<AdsMediationManager>();
    copy->AddComponent<platform::ads::ConsentController>();
    h.world().Adopt(std::move(copy));
    h.StepSeconds(1.0f);
    EXPECT_FALSE(n.consentFormShowing());
    EXPECT_EQ(AdsMediationManager::instance.get(), m);
  }
}

TEST_F(AdsTest, ARewardedVideoPushesTheNextInterstitialPastTheDelay) {
  StartAds(60.0f);
  harness.StepSeconds(3.0f);
  EXPECT_FALSE(manager->CanShowInterstitial());  // the delay runs from the start
  harness.StepSeconds(58.0f);
  ASSERT_TRUE(manager->CanShowInterstitial());
  Answers answers;
  manager->ShowRewardedVideo(answers.OnSuccess(), answers.OnFailure());
  harness.StepSeconds(4.0f);
  net().CloseAdvert();
  harness.StepSeconds(57.0f);
  EXPECT_FALSE(manager->CanShowInterstitial());
  harness.StepSeconds(3.5f);  // the close is reported a frame after the button
  EXPECT_TRUE(manager->CanShowInterstitial());
}

}  // namespace
