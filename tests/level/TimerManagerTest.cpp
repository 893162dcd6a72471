// The run's clock and its label through a real level load: game time with time-scale changes,
// the interstitial flag, the official time cut to whole milliseconds, "NO TIME" after a
// checkpoint restart; and the wall clock's hands.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ObjectNames.h"
#include "level/ClockAnalog.h"
#include "level/FinishLine.h"
#include "level/LapTimeUI.h"
#include "level/TimerManager.h"
#include "platform/core/Tween.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "support/TimingLevel.h"

using namespace cr;
using testutil::TimingLevel;

namespace {

struct Timing : ::testing::Test {
  TimingLevel level{"LevelHard7"};
  void SetUp() override {
    ASSERT_TRUE(level.start());
    level.frames(1);  // every component has started
  }
  TimerManager& timer() { return *level.find<TimerManager>(names::TimerManager); }
  LapTimeUI& lapUi() { return *level.world().findObjectOfType<LapTimeUI>(); }
  std::string label() { return level.world().findObjectOfType<LapTimeUI>()->_currentTime->text; }
};

}  // namespace

TEST_F(Timing, CountsGameTimeThroughTimeScaleChanges) {
  World& w = level.world();
  const float before = timer().Timer;
  double expected = before;
  const float scales[] = {1.f, 0.f, 0.2f, 1.f};
  for (float s : scales) {
    w.time().timeScale = s;
    for (int i = 0; i < 30; ++i) {
      level.frames(1);
      expected += w.time().deltaTime;
    }
  }
  w.time().timeScale = 1;
  // 30 frames at 1, none at 0, 30 at a fifth, 30 at 1: 1.1 s of game time.
  EXPECT_NEAR(timer().Timer - before, 1.1f, 1e-4f);
  EXPECT_NEAR(timer().Timer, float(expected), 1e-4f);
  EXPECT_EQ(label(), Culture::invariant().formatFloat(timer().Timer, "00.000"));
}

TEST_F(Timing, InterstitialFlagOnceAfterSecondsToAdUnlessFinishedFirst) {
  timer()._secondsToAd = 1;
  Preferences& p = level.game->prefs();
  p.setInt("InterstitialAd", 0);
  level.frames(50);  // under a second
  EXPECT_EQ(p.getInt("InterstitialAd"), 0);
  level.frames(20);
  EXPECT_EQ(p.getInt("InterstitialAd"), 1);
  EXPECT_TRUE(timer().IsStarted);
  p.setInt("InterstitialAd", 0);
  level.frames(30);
  EXPECT_EQ(p.getInt("InterstitialAd"), 0);  // raised once per level
}

TEST_F(Timing, OfficialTimeIsCutToWholeMilliseconds) {
  struct Case {
    float lapTime, ended;
    const char* text;
  };
  const Case cases[] = {{12.34567f, 12.345f, "12.345"}, {5.0004f, 5.0f, "05.000"}, {9.9999f, 9.999f, "09.999"}};
  FinishLine* finish = level.find<FinishLine>(names::FinishLine);
  finish->IsFinished = true;
  timer().IsFinished = true;
  for (const Case& c : cases) {
    timer().Timer = c.lapTime;
    level.frames(1);
    EXPECT_EQ(lapUi().EndedLapTime, c.ended) << c.lapTime;
    EXPECT_EQ(label(), c.text);
  }
}

TEST_F(Timing, CheckpointRestartRunHasNoTime) {
  level.level().RestartLevel(true);
  level.frames(3);
  level.frames(30);
  EXPECT_EQ(label(), "NO TIME");
  EXPECT_EQ(lapUi().EndedLapTime, LapTimeUI::kNoTime);
  EXPECT_GT(timer().Timer, 0.4f);  // the clock itself still runs
}

TEST(ClockAnalog, HandsTurnToTheDeviceTime) {
  World w;
  Tweens tweens;
  w.addSystem(&tweens);
  ManualClock clock({2026, 12, 24, 15, 30, 45, 0}, 60);  // local 15:30:45, UTC 14:30:45
  w.services().clock = &clock;
  GameObject* s = w.createObject("Second");
  GameObject* m = w.createObject("Minute");
  GameObject* h = w.createObject("Hour");
  auto* c = w.createObject("Clock")->addComponent<ClockAnalog>();
  c->_secondHand = s;
  c->_minuteHand = m;
  c->_hourHand = h;
  for (int i = 0; i < 90; ++i) w.step(1.f / 60.f);  // the 1 s turns have ended
  auto yaw = [](GameObject* o) {
    const Vec3 f = o->transform().forward();
    float deg = std::atan2(f.x, f.z) * 180.f / 3.14159265f;
    return deg < 0 ? deg + 360.f : deg;
  };
  EXPECT_NEAR(yaw(s), 270.f, 0.5f);
  EXPECT_NEAR(yaw(m), 180.f, 0.5f);
  EXPECT_NEAR(yaw(h), 105.f, 0.5f);
  EXPECT_EQ(c->oldSeconds, "45");
  w.removeSystem(&tweens);
}
