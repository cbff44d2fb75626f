// The main menu, headless on the real menu scene with the local ad network scripted.
#include <gtest/gtest.h>

#include <string>

#include "ads/ads_mediation_manager.h"
#include "core/career.h"
#include "core/game_manager.h"
#include "fixtures/game/game_test_env.h"
#include "persistence/player_data.h"
#include "platform/ads/local_ad_network.h"
#include "platform/harness/harness.h"
#include "platform/scene/world.h"
#include "platform/storage/settings.h"
#include "ui/main_menu.h"

namespace {

using namespace game;
using platform::ads::AdKind;
using platform::ads::FillBehaviour;
using platform::ads::LocalAdNetwork;

// Fixture for tests that drive the menu by pressing buttons at their scene paths and reading back
// labels, cash, stored settings and analytics events. A test sets whatever must be in place at
// load time, such as fill or stored settings, and then calls Open.
class MainMenuTest : public ::testing::Test {
 protected:
  // The script is filled in before the scene loads, because the networks start up and fetch their
  // first adverts during the stepping below. Start-up takes 0.2 s and a load 0.5 s, so the 2 s
  // wait at the end covers both with room to spare.
  void Open(platform::ads::ConsentScript consent = platform::ads::ConsentScript::Granted) {
    LocalAdNetwork& n = net();
    n.script().consent = consent;
    n.script().initSeconds = 0.2f;
    n.script().loadSeconds = 0.5f;
    n.script().advertSeconds = 3.0f;
    world().SetSceneList({{"MainMenu", "scenes/main_menu.json"}, {"Gameplay", "scenes/gameplay.json"}});
    ASSERT_TRUE(world().LoadSceneNow(0));
    ASSERT_TRUE(harness.StepUntil([] { return GameManager::instance && GameManager::instance->isDataLoaded; }, 2.0f));
    harness.StepSeconds(2.0f);  // the menu shows the cash; the networks load their first adverts
    ASSERT_TRUE(AdsMediationManager::instance);
  }
  platform::World& world() { return harness.world(); }
  // Looks the network up by the harness's world, so it can be scripted before Open has loaded a
  // scene.
  LocalAdNetwork& net() { return LocalAdNetwork::Of(world()); }

  // Declared ahead of the harness, so the environment is built first and destroyed last.
  gametest::GameTestEnv env;
  // Each frame lasts 0.1 s, so StepSeconds(1.0f) is about ten frames and a bare Step() moves time
  // on by 0.1 s.
  platform::Harness harness{platform::Harness::Options::AtFrameTime(0.1f)};
};

TEST_F(MainMenuTest, AWatchedVideoAddsFiftyCashAndAnEarlyCloseNothing) {
  Open();
  EXPECT_EQ(harness.ReadText("Menu/Cash/Cash Text"), "600");

  ASSERT_TRUE(harness.PressButton("Menu/Free Cash"));
  harness.Step();
  ASSERT_TRUE(net().advertShowing());
  harness.StepSeconds(1.0f);
  ASSERT_TRUE(harness.PressButton("Close Advert"));
  // Leaves time for the next rewarded advert, which takes 0.5 s to load, before the button is
  // pressed again.
  harness.StepSeconds(2.0f);
  EXPECT_EQ(PlayerData::instance->GetPlayerCash(), 600);
  EXPECT_TRUE(env.analytics().Contains("RvBtn_Grantedfail"));

  ASSERT_TRUE(harness.PressButton("Menu/Free Cash"));
  // Longer than the scripted 3 s advert, so this one has run to its end when it is closed; the
  // first was closed after about 1.1 s. Only this one pays: 600 + 50 = 650.
  harness.StepSeconds(3.5f);
  ASSERT_TRUE(harness.PressButton("Close Advert"));
  harness.StepSeconds(2.0f);
  EXPECT_EQ(PlayerData::instance->GetPlayerCash(), 650);
  EXPECT_EQ(harness.ReadText("Menu/Cash/Cash Text"), "650");
  EXPECT_TRUE(env.analytics().Contains("RvBtn_RvGranted"));
}

// With no video to show (adverts declined, or neither network has one) the menu says so, for
// a moment, and the cash stays as it was.
struct NoVideoCase {
  const char* name;
  platform::ads::ConsentScript consent;
  FillBehaviour fill;
};

class MainMenuNoVideoTest : public MainMenuTest, public ::testing::WithParamInterface<NoVideoCase> {};

TEST_P(MainMenuNoVideoTest, TheCashButtonSaysAdNotLoaded) {
  // Both networks get the same fill, so neither can stand in for the other. This comes before Open
  // because adverts are requested there, and Open itself changes only the consent and the timings.
  for (auto network : {platform::ads::Network::Direct, platform::ads::Network::Mediation})
    net().script().Set(network, AdKind::Rewarded, GetParam().fill);
  Open(GetParam().consent);
  // One body serves both cases, so the form is answered only if it is up.
  if (harness.IsShown("Consent Form")) {
    ASSERT_TRUE(harness.PressButton("Decline Adverts"));
  }
  harness.StepSeconds(1.0f);
  // Hidden before the press, so the message seen afterwards comes from the button.
  EXPECT_FALSE(harness.IsShown("Menu/Message"));

  ASSERT_TRUE(harness.PressButton("Menu/Free Cash"));
  harness.Step();
  EXPECT_FALSE(net().advertShowing());
  EXPECT_TRUE(harness.IsShown("Menu/Message"));
  EXPECT_EQ(harness.ReadText("Menu/Message"), "Ad not loaded");
  // Waits for the menu's own display time plus two frames, so the check follows that constant if
  // it changes.
  harness.StepSeconds(MainMenu::kMessageShowSeconds + 0.2f);
  EXPECT_FALSE(harness.IsShown("Menu/Message"));
  EXPECT_EQ(PlayerData::instance->GetPlayerCash(), 600);
  EXPECT_EQ(harness.ReadText("Menu/Cash/Cash Text"), "600");
}

// Each case blocks adverts in one way only: Declined keeps adverts available, NoFill keeps consent
// granted. The name becomes the test's suffix, so it must be unique and use only characters
// GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(MainMenu, MainMenuNoVideoTest,
                         ::testing::Values(NoVideoCase{"Declined", platform::ads::ConsentScript::Declined, FillBehaviour::Fill},
                                           NoVideoCase{"NoFill", platform::ads::ConsentScript::Granted, FillBehaviour::NoFill}),
                         [](const auto& info) { return std::string(info.param.name); });

// ShowCount adds up over the whole test, so the expected totals are 0, 1 and 2. One settingsTwice
// call takes about 4.2 s, so its second opening falls well inside the 90 s spacing, and each 90 s
// wait allows one more advert.
TEST_F(MainMenuTest, SettingsOpenedTwiceWithinNinetySecondsRequestsOneInterstitial) {
  Open();
  AdsMediationManager::instance->interstitialAdDelay = 0.0f;  // only the menu's own spacing counts here
  auto settingsTwice = [&] {
    for (int i = 0; i < 2; ++i) {
      ASSERT_TRUE(harness.PressButton("Menu/Settings"));
      EXPECT_TRUE(harness.IsShown("Menu/Settings Panel"));
      harness.Step();
      // Runs on every pass, whether or not an advert came up, so none is left showing when the
      // panel's Close button is pressed.
      net().CloseAdvert();
      harness.StepSeconds(2.0f);  // the next interstitial loads
      ASSERT_TRUE(harness.PressButton("Menu/Settings Panel/Close"));
    }
  };
  settingsTwice();  // within 90 s of the menu's start: none
  EXPECT_EQ(net().ShowCount(AdKind::Interstitial), 0);
  harness.StepSeconds(90.0f);
  settingsTwice();
  EXPECT_EQ(net().ShowCount(AdKind::Interstitial), 1);
  harness.StepSeconds(90.0f);
  settingsTwice();
  EXPECT_EQ(net().ShowCount(AdKind::Interstitial), 2);
}

TEST_F(MainMenuTest, AStoredSoundOffOpensSilentAndTheToggleFlipsIt) {
  // Stored before Open, so the menu finds the value when it loads.
  platform::storage::Settings::Shared().SetInt("Sound", 0);
  Open();
  EXPECT_EQ(harness.ReadText("Menu/Settings Panel/Sound/Label"), "OFF");
  ASSERT_TRUE(harness.PressButton("Menu/Settings"));
  ASSERT_TRUE(harness.PressButton("Menu/Settings Panel/Sound"));
  EXPECT_EQ(harness.ReadText("Menu/Settings Panel/Sound/Label"), "ON");
  // The -1 default tells a missing key from a stored 0.
  EXPECT_EQ(platform::storage::Settings::Shared().GetInt("Sound", -1), 1);
}

// The way to play is chosen before play: a save made before the choice existed opens in Classic,
// the button switches and the choice is kept for the next start.
TEST_F(MainMenuTest, TheGameModeStartsClassicSwitchesToCareerAndIsKept) {
  Open();
  EXPECT_EQ(harness.ReadText("Menu/Game Mode/Label"), "MODE: CLASSIC");
  EXPECT_EQ(career::CurrentMode(), GameMode::Classic);
  ASSERT_TRUE(harness.PressButton("Menu/Game Mode"));
  EXPECT_EQ(harness.ReadText("Menu/Game Mode/Label"), "MODE: CAREER");
  // A missing hint reads as empty text here, so it fails the check just as a blank one does.
  EXPECT_NE(harness.ReadText("Menu/Game Mode Hint").value_or(""), "");
  EXPECT_EQ(platform::storage::Settings::Shared().GetInt(career::kGameModeKey, -1), 1);
  EXPECT_EQ(career::CurrentMode(), GameMode::Career);

  // Loading the menu scene again stands for the next start: the new menu has to take its label
  // from the stored mode. Career is stored as 1 and Classic as 0, as the last press confirms.
  ASSERT_TRUE(world().LoadSceneNow(0));
  harness.StepSeconds(0.5f);
  EXPECT_EQ(harness.ReadText("Menu/Game Mode/Label"), "MODE: CAREER");
  ASSERT_TRUE(harness.PressButton("Menu/Game Mode"));
  EXPECT_EQ(platform::storage::Settings::Shared().GetInt(career::kGameModeKey, -1), 0);
}

TEST_F(MainMenuTest, QuitAsksFirst) {
  Open();
  ASSERT_TRUE(harness.PressButton("Menu/Quit"));
  EXPECT_TRUE(harness.IsShown("Menu/Quit Panel"));
  ASSERT_TRUE(harness.PressButton("Menu/Quit Panel/No"));
  EXPECT_FALSE(harness.IsShown("Menu/Quit Panel"));
  EXPECT_FALSE(world().quitRequested());
  // The panel is opened a second time after No, which shows that refusing leaves the button
  // working and that only Yes requests the quit.
  ASSERT_TRUE(harness.PressButton("Menu/Quit"));
  ASSERT_TRUE(harness.PressButton("Menu/Quit Panel/Yes"));
  EXPECT_TRUE(world().quitRequested());
  EXPECT_TRUE(env.analytics().Contains("MainMenu_QuitGame"));
}

TEST_F(MainMenuTest, OnlyAWebAddressIsHandedToTheBrowser) {
  Open();
  MainMenu* menu = world().FindObjectOfType<MainMenu>();
  ASSERT_NE(menu, nullptr);
  struct Case {
    const char* address;
    bool opened;
  };
  // Two addresses pass, one with its scheme in capitals. The refused ones cover an empty string,
  // other schemes, leading option text, a missing host, a space, a line break and non-ASCII bytes.
  for (const Case& c : {Case{"https://example.com/games?from=diner", true}, Case{"HTTP://example.com", true},
                        Case{"", false}, Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
                        Case{"--new-window https://example.com", false}, Case{"https://", false},
                        Case{"https:///path", false}, Case{"https://example.com/a b", false},
                        Case{"https://example.com/\n--flag", false}, Case{"https://ex\xc3\xa4mple.com", false},
                        Case{"ftp://example.com", false}}) {
    // The list of opened addresses grows across the loop, so each case is measured against the
    // size just before its own press.
    const std::size_t before = world().openedUrls().size();
    menu->moreGamesAddress = c.address;
    ASSERT_TRUE(harness.PressButton("Menu/More Games"));
    EXPECT_EQ(world().openedUrls().size(), before + (c.opened ? 1 : 0)) << c.address;
    if (c.opened) {
      // The address must arrive unchanged, so the capital HTTP stays as written.
      EXPECT_EQ(world().openedUrls().back(), c.address);
    }
  }
}

}  // namespace
