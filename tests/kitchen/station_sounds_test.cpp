// The kitchen's running sounds: the stove sizzles while it is on, the fryer's oil while it is on
// and the basket while the fries fry; the sound setting silences each and brings it back.
#include <gtest/gtest.h>

#include <string>

#include "fixtures/game/sounds_heard.h"
#include "kitchen/basket.h"
#include "kitchen/fryer.h"
#include "kitchen/stove.h"
#include "kitchen_fixture.h"

namespace kitchentest {
namespace {

// Opens the diner, sets one station going and compares what its audio source reports with how
// often the harness counted its clip as played. The parameterised test runs each of the three
// sounds twice, switched on with the sound setting on or off, then turns the setting off and on
// again; the second test lets the frying run out by itself. Stations are reached through static
// instances, so both tests call OpenDiner before touching one.
enum class Station { Stove, FryerOil, Frying };

struct Case {
  const char* name;
  Station station;
  bool soundOnWhenSwitched;
};

class StationSoundsTest : public KitchenTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The pointer is borrowed from the station that owns the source. The null after the switch
  // covers a value outside the enum.
  static platform::AudioSource* Source(Station s) {
    switch (s) {
      case Station::Stove: return game::Stove::instance->stoveSound.get();
      case Station::FryerOil: return game::Fryer::instance->oilSound.get();
      case Station::Frying: return game::Basket::basket->fryerSound.get();
    }
    return nullptr;
  }

  // Both fryer cases tap the fryer; only Frying goes on to start the basket. It returns void
  // because ASSERT_TRUE needs that.
  void SwitchOn(Station s) {
    if (s == Station::Stove) {
      ASSERT_TRUE(Tap(std::string(kStations) + "/Stove"));
      return;
    }
    ASSERT_TRUE(Tap(std::string(kStations) + "/Fryer"));
    if (s == Station::Frying) game::Basket::basket->StartCooking();
  }

  // Counts by clip name, not by source.
  int Plays(const platform::AudioSource& source) { return gametest::TimesPlayed(harness, source.clip.name); }
};

TEST_P(StationSoundsTest, ItsSoundRunsWhileItWorksAndOnlyWhileTheSoundIsOn) {
  const Case& c = GetParam();
  OpenDiner();
  platform::AudioSource* source = Source(c.station);
  ASSERT_NE(source, nullptr) << "no sound authored";
  ASSERT_TRUE(source->clip) << source->clip.name;
  gametest::SetSound(c.soundOnWhenSwitched);
  SwitchOn(c.station);
  harness.Step(30);
  EXPECT_EQ(source->isPlaying(), c.soundOnWhenSwitched);
  // One play that goes on, not one a frame.
  EXPECT_EQ(Plays(*source), c.soundOnWhenSwitched ? 1 : 0);

  // No step comes between the setting and the check: the sound has to stop at once. The 30 steps
  // after it show that a working station does not start it again.
  gametest::SetSound(false);
  EXPECT_FALSE(source->isPlaying());
  harness.Step(30);
  EXPECT_FALSE(source->isPlaying());

  gametest::SetSound(true);
  harness.Step();
  EXPECT_TRUE(source->isPlaying());
  // Switched on with sound: one play, then a second when the setting returns. Switched on in
  // silence: none, then the first.
  EXPECT_EQ(Plays(*source), c.soundOnWhenSwitched ? 2 : 1);
}

// The names become part of the test names, so each must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Stations, StationSoundsTest,
                         ::testing::Values(Case{"StoveSwitchedOnWithSound", Station::Stove, true},
                                           Case{"StoveSwitchedOnInSilence", Station::Stove, false},
                                           Case{"FryerOilWithSound", Station::FryerOil, true},
                                           Case{"FryerOilInSilence", Station::FryerOil, false},
                                           Case{"FryingWithSound", Station::Frying, true},
                                           Case{"FryingInSilence", Station::Frying, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With a frying time of 2 s, the checks fall at 1.9 s (still frying), 2.1 s (just over) and 3.1 s
// (not started again).
TEST_F(KitchenTest, TheFryingSoundEndsWithTheFryingAndTheOilGoesOn) {
  OpenDiner();
  ASSERT_TRUE(Tap(std::string(kStations) + "/Fryer"));
  game::Basket& basket = *game::Basket::basket;
  basket.fryingTime = 2.0f;
  basket.StartCooking();
  harness.StepSeconds(1.9f);
  EXPECT_TRUE(basket.fryerSound->isPlaying());
  harness.StepSeconds(0.2f);
  EXPECT_FALSE(basket.fryerSound->isPlaying());
  harness.StepSeconds(1.0f);
  EXPECT_FALSE(basket.fryerSound->isPlaying());
  EXPECT_TRUE(game::Fryer::instance->oilSound->isPlaying());
}

}  // namespace
}  // namespace kitchentest
