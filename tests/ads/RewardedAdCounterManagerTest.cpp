// The prize advert's cool-down: kept in the preferences across restarts of the game, measured
// against the clock (moved by the test), and shown on the button's label.
#include <gtest/gtest.h>

#include <memory>

#include "ads/RewardedAdCounterManager.h"
#include "ads/RewardedAds.h"
#include "ads/TimerRewaredAd.h"
#include "game/ObjectNames.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"

using namespace cr;

namespace {

const DateTime kStart{2026, 12, 24, 9, 30, 0, 0};

// One run of the game's menu: a new world on the same preferences and clock, holding the prize
// button (with its label) and the cool-down object. A new Menu is a restart of the game.
struct Menu {
  World world;
  Button* button = nullptr;
  Text* label = nullptr;
  RewardedAdCounterManager* counter = nullptr;

  Menu(Preferences& prefs, Clock& clock, const Culture& culture = Culture::invariant()) {
    world.services().prefs = &prefs;
    world.services().clock = &clock;
    world.services().culture = &culture;
    GameObject* b = world.createObject(std::string(names::RewardedAdButton));
    button = b->addComponent<Button>();
    label = b->addComponent<Text>();
    b->addComponent<TimerRewaredAd>();
    counter =
        world.createObject(std::string(names::RewardedAdCounterManager))->addComponent<RewardedAdCounterManager>();
    world.step(0);  // the first frame: starts, no time passes
  }
};

struct CoolDown : ::testing::Test {
  MemoryPreferences prefs;
  ManualClock clock{kStart};
};

}  // namespace

TEST_F(CoolDown, ARestartResumesTheCoolDownMeasuredFromItsStart) {
  struct Case {
    double secondsLater;
    bool running;
    float left;
  };
  const Case cases[] = {
      {200, true, 100},   {299, true, 1},     {300, false, 300},  // over: idle with a full length for the next one
      {7200, false, 300}, {-3600, true, 300},  // the clock was set back: just started, never longer than its length
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondsLater);
    prefs = {};
    clock.set(kStart);
    {
      Menu first(prefs, clock);
      EXPECT_FALSE(first.counter->CounterDownActive);
      EXPECT_TRUE(first.button->interactable);
      first.counter->CounterDownStart();
    }
    clock.advance(c.secondsLater);
    Menu again(prefs, clock);
    EXPECT_EQ(again.counter->CounterDownActive, c.running);
    EXPECT_NEAR(again.counter->TimeRemaining, c.left, 0.01);
    EXPECT_EQ(prefs.getInt("CounterDownActive"), c.running ? 1 : 0);
    EXPECT_EQ(again.button->interactable, !c.running);
  }
}

TEST_F(CoolDown, RunsDownWithTheFramesAndFreesTheButtonOnlyWithALoadedAdvert) {
  for (bool loaded : {true, false}) {
    SCOPED_TRACE(loaded);
    prefs = {};
    Menu m(prefs, clock);
    RewardedAds ad;  // never attached: only IsLoaded is read
    ad.IsLoaded = loaded;
    m.counter->_rewardedAds = &ad;
    m.counter->TimeRemainingNext = 1;
    m.counter->CounterDownStart();
    for (int i = 0; i < 5; ++i) m.world.step(0.1f);
    EXPECT_FALSE(m.button->interactable);
    EXPECT_TRUE(m.counter->CounterDownActive);
    m.world.step(0.2f);
    m.world.step(0.21f);  // 0.09 s left: within the end threshold
    EXPECT_FALSE(m.counter->CounterDownActive);
    EXPECT_EQ(prefs.getInt("CounterDownActive"), 0);
    EXPECT_FLOAT_EQ(m.counter->TimeRemaining, 1);
    EXPECT_EQ(m.button->interactable, loaded);
    m.counter->_rewardedAds = nullptr;
  }
}

TEST_F(CoolDown, TimeOutsideTheAppCountsWhenItRegainsFocus) {
  Menu m(prefs, clock);
  m.counter->CounterDownStart();
  m.world.setApplicationFocus(false);
  clock.advance(250);
  m.world.setApplicationFocus(true);
  EXPECT_NEAR(m.counter->TimeRemaining, 50, 0.01);
  clock.advance(60);
  m.world.setApplicationFocus(true);
  EXPECT_FALSE(m.counter->CounterDownActive);
}

TEST_F(CoolDown, AnUnreadableStartTimeEndsTheCoolDownAndIsReplaced) {
  const Culture& german = *Culture::byName("de-DE");
  const Culture& american = *Culture::byName("en-US");
  struct Case {
    const char* why;
    std::string stored;
  };
  const Case cases[] = {
      {"damaged", "not a time"},
      {"written in another culture", german.formatDateTime(DateTime{2026, 12, 24, 9, 29, 0, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    prefs = {};
    prefs.setInt("CounterDownActive", 1);
    prefs.setString("CounterDownTime", c.stored);
    LogCapture log;
    Menu m(prefs, clock, american);
    EXPECT_FALSE(m.counter->CounterDownActive);
    EXPECT_EQ(prefs.getInt("CounterDownActive"), 0);
    EXPECT_EQ(american.parseDateTime(prefs.getString("CounterDownTime")), clock.nowLocal());
    EXPECT_EQ(log.count("unreadable CounterDownTime"), 1);
    EXPECT_TRUE(m.button->interactable);
  }
}

TEST_F(CoolDown, FirstRunWritesItsKeysAndKeepsAnExistingRestartCounter) {
  {
    Menu m(prefs, clock);
    EXPECT_EQ(prefs.getInt("CounterDownActive", -1), 0);
    EXPECT_EQ(prefs.getString("LastDate"), "20261224");
    EXPECT_EQ(prefs.getString("CounterDownTime"), Culture::invariant().formatDateTime(kStart));
    EXPECT_EQ(prefs.getInt("RestartsToAd"), 10);
  }
  prefs.setInt("RestartsToAd", 2);
  prefs.setString("LastDate", "20000101");
  Menu m(prefs, clock);
  EXPECT_EQ(prefs.getInt("RestartsToAd"), 2);
  EXPECT_EQ(prefs.getString("LastDate"), "20000101");
}

TEST_F(CoolDown, TheLabelShowsMinutesAndSecondsLeft) {
  struct Case {
    bool running;
    float left;
    const char* text;
  };
  const Case cases[] = {
      {false, 300, "Tap to Spin"}, {true, 61.5f, "01:01"}, {true, 299.99f, "04:59"},
      {true, 5, "00:05"},          {true, 0.2f, "00:00"},
  };
  Menu m(prefs, clock);
  m.world.time().timeScale = 0;  // frames without game time: the cool-down stays where it is set
  for (const Case& c : cases) {
    m.counter->CounterDownActive = c.running;
    m.counter->TimeRemaining = c.left;
    m.world.step(1.f / 60.f);
    EXPECT_EQ(m.label->text, c.text) << c.left;
  }
}
