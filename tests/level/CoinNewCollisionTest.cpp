// The bonus coin through a real level load and the real car: paid and saved at once, once per
// level for good, absent after a checkpoint restart, gone when its time runs out.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "game/ObjectNames.h"
#include "level/CoinNewCollision.h"
#include "level/ExtraCoinManager.h"
#include "platform/audio/Audio.h"
#include "platform/core/Animation.h"
#include "platform/render/Render.h"
#include "platform/ui/UiGraphics.h"
#include "progress/SaveSystem.h"
#include "support/TimingLevel.h"
#include "vehicle/RunReporter.h"

using namespace cr;
using testutil::StraightCourse;
using testutil::TimingLevel;

namespace {

// Wraps a level with a bonus coin. The helpers look their objects up on each call because a
// restart replaces the scene, so a pointer kept across RestartLevel() or a second start() would
// belong to the old one. start() must succeed before the helpers are used.
struct Coin {
  TimingLevel level;
  explicit Coin(StraightCourse c = {}) : level("LevelEasy5", c) {}
  bool start() {
    if (!level.start()) return false;
    level.frames(1);
    return true;
  }
  // The true argument also finds a deactivated coin, which the tests need once it is gone.
  CoinNewCollision* coin() { return level.world().findObjectOfType<CoinNewCollision>(true); }
  ExtraCoinManager& countdown() { return *level.find<ExtraCoinManager>(names::ExtraCoinManager); }
  bool flag() { return level.store().EasyLevelsExtraCoins.get(5); }
  std::string countdownText() { return countdown()._bonusCoinTime->text; }
  float ring() { return countdown()._backroundECTimer->fillAmount; }
  // Drives down the course past the coin's place and stops.
  void drivePastCoin() {
    level.driveUntil([&] { return level.car()->rb->gameObject().transform().position().z > 1.3f; }, 600);
    level.key("space", true);
    level.frames(30);
    level.key("space", false);
  }
};

}  // namespace

TEST(CoinOnTheTrack, PaidSavedAndGoneForGood) {
  Coin t;
  ASSERT_TRUE(t.start());
  const int coins = t.level.store().Coins;
  EXPECT_TRUE(t.coin()->gameObject().activeInHierarchy());
  const std::string path = t.level.data.path() + "/report.jsonl";
  {
    // The world is given the reporter's address, so the reporter is taken out before the block
    // destroys it; the report is read back only after that.
    RunReporter reporter(path);
    t.level.world().addSystem(&reporter);
    // Stops on the frame of the pickup, so the checks below see what that frame itself has done.
    ASSERT_TRUE(t.level.driveUntil([&] { return t.coin()->CollectedThisTime; }, 600));
    t.level.world().removeSystem(&reporter);
  }
  // At once: balance, flag and save file.
  EXPECT_EQ(t.level.store().Coins, coins + 5);
  EXPECT_TRUE(t.flag());
  auto saved = SaveSystem::LoadPlayer(t.level.data.path());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Coins, coins + 5);
  EXPECT_TRUE(saved->EasyLevelsExtraCoins.get(5));
  EXPECT_EQ(t.level.world().find(names::CoinGetText)->getComponent<Text>()->text, "+5 $");
  EXPECT_EQ(t.level.find<AudioSource>(names::ExtraCoinManager)->playCount(), 1);  // the pickup sound
  EXPECT_EQ(t.coin()->_coinNewAnimator->currentState(), "CoinDisappear");
  EXPECT_TRUE(t.coin()->gameObject().activeSelf());
  t.level.frames(1);
  EXPECT_EQ(t.countdownText(), "<size=28px><voffset=-0.2em>Bonus Coins Collected");
  // With the frame above this makes 15, or 0.25 s at 60 frames a second: just past the 0.21 s the
  // coin takes to disappear.
  t.level.frames(14);  // 0.21 s of game time
  EXPECT_FALSE(t.coin()->gameObject().activeSelf());
  // The pickup effect outlives the coin under the obstacles.
  GameObject* sparkle = t.level.world().find(names::Obstacles)->findChild("CoinSparkle");
  ASSERT_TRUE(sparkle);
  EXPECT_GT(sparkle->getComponent<ParticleEmitter>()->aliveCount(), 0);
  EXPECT_EQ(t.countdownText(), "<size=28px><voffset=-0.2em>Bonus Coins Collected");
  std::ifstream in(path);
  int coinEvents = 0;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j.value("event", "") == "coin") {
      ++coinEvents;
      EXPECT_EQ(j["value"], 5);
    }
  }
  EXPECT_EQ(coinEvents, 1);

  // Later runs, also after the app restarts: no coin on the track, nothing more paid.
  for (bool newApp : {false, true}) {
    // The first pass reloads the scene in the running game; the second starts up again on the same
    // data folder, so the collected flag has to survive there.
    if (newApp) {
      ASSERT_TRUE(t.start());
    } else {
      t.level.level().RestartLevel(false);
      t.level.frames(2);
    }
    EXPECT_FALSE(t.coin()->gameObject().activeSelf()) << newApp;
    EXPECT_EQ(t.countdownText(), "<size=28px><voffset=-0.2em>Collected");
    EXPECT_EQ(t.ring(), 0.f);
    EXPECT_EQ(t.countdown()._foreground->sprite, t.countdown()._collected);
    t.drivePastCoin();
    // The balance in coins was read before the first pickup, so +5 here means one payment over all
    // the runs.
    EXPECT_EQ(t.level.store().Coins, coins + 5);
    EXPECT_FALSE(t.coin()->CollectedThisTime);
  }
}

TEST(CoinOnTheTrack, CheckpointRestartHasNoCoin) {
  Coin t;
  ASSERT_TRUE(t.start());
  const int coins = t.level.store().Coins;
  t.level.level().RestartLevel(true);
  t.level.frames(2);
  EXPECT_FALSE(t.coin()->gameObject().activeSelf());
  EXPECT_EQ(t.ring(), 0.f);
  // The ring is empty as after a pickup, but the coin was not taken, so the sprite has to be the
  // other one.
  EXPECT_EQ(t.countdown()._foreground->sprite, t.countdown()._notCollected);
  t.drivePastCoin();
  EXPECT_EQ(t.level.store().Coins, coins);
  EXPECT_FALSE(t.flag());
}

TEST(CoinOnTheTrack, GoneWhenItsTimeRunsOut) {
  StraightCourse c;
  c.timeToCoinDisappear = 1;
  Coin t(c);
  ASSERT_TRUE(t.start());
  const int coins = t.level.store().Coins;
  const std::string path = t.level.data.path() + "/report.jsonl";
  RunReporter* reporter = new RunReporter(path);
  t.level.world().addSystem(reporter);
  // start() has already run one frame, so 30 have passed: 30 / 60 = 0.5 s, half of the 1 s limit,
  // which leaves the ring half full.
  t.level.frames(29);  // 0.5 s of game time in all
  EXPECT_NEAR(t.ring(), 0.5f, 0.02f);
  EXPECT_EQ(t.countdownText(), "<size=36px>0.5");
  t.level.world().time().timeScale = 0;  // a pause stops the countdown
  // At 60 frames a second these would use up the whole limit if the countdown ran on real time.
  t.level.frames(60);
  EXPECT_NEAR(t.ring(), 0.5f, 0.02f);
  t.level.world().time().timeScale = 1;
  // That makes 50 unpaused frames, about 0.83 s: the animation starts at 1 - 0.21 = 0.79 s, while
  // the coin stays active until the full second.
  t.level.frames(20);
  EXPECT_EQ(t.coin()->_coinNewAnimator->currentState(), "CoinDisappear");  // its last 0.21 s
  EXPECT_TRUE(t.coin()->gameObject().activeSelf());
  // Now 70 unpaused frames, about 1.17 s, so the limit has passed.
  t.level.frames(20);
  EXPECT_FALSE(t.coin()->gameObject().activeSelf());
  EXPECT_EQ(t.countdownText(), "<size=28px><voffset=-0.2em>Disappeared");
  EXPECT_EQ(t.ring(), 0.f);
  EXPECT_EQ(t.countdown()._foreground->sprite, t.countdown()._notCollected);
  t.level.world().removeSystem(reporter);
  delete reporter;
  t.drivePastCoin();
  EXPECT_EQ(t.level.store().Coins, coins);
  EXPECT_FALSE(t.flag());
  std::ifstream in(path);
  int expired = 0;
  for (std::string line; std::getline(in, line);)
    if (nlohmann::json::parse(line).value("event", "") == "coinExpired") ++expired;
  EXPECT_EQ(expired, 1);
}

// A balance at the top of the 32-bit range stays there: it never wraps to a negative balance.
TEST(CoinOnTheTrack, ABalanceAtTheTopStaysAtTheTop) {
  Coin t;
  ASSERT_TRUE(t.start());
  t.level.store().Coins = 2147483647 - 2;
  ASSERT_TRUE(t.level.driveUntil([&] { return t.coin()->CollectedThisTime; }, 600));
  EXPECT_EQ(t.level.store().Coins, 2147483647);
  EXPECT_EQ(SaveSystem::LoadPlayer(t.level.data.path())->Coins, 2147483647);
}
