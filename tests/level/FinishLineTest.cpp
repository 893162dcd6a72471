// The finish through a real level load and the real car driven into the gate: slow motion, the
// completion reward paid once, the next level unlocked and saved, the panel 0.35 s of game time
// later with its summary, best times kept only when better and never after a checkpoint restart.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "level/FinishLine.h"
#include "level/FinishPanelManager.h"
#include "level/FinishRewardUI.h"
#include "level/LapTimeUI.h"
#include "level/LevelCompletedRewards.h"
#include "level/TimerManager.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"
#include "platform/services/Culture.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/SaveSystem.h"
#include "support/TimingLevel.h"
#include "vehicle/CarEngineSound.h"
#include "vehicle/RunReporter.h"

using namespace cr;
using testutil::StraightCourse;
using testutil::TimingLevel;

namespace {

StraightCourse coinAside() {
  StraightCourse c;
  c.coinX = 2;  // out of the car's way: these runs never collect it
  return c;
}

struct Finish : ::testing::Test {
  TimingLevel level{"LevelHard7", coinAside()};
  void SetUp() override {
    ASSERT_TRUE(level.start());
    level.frames(1);
  }
  FinishLine& finish() { return *level.find<FinishLine>(names::FinishLine); }
  FinishRewardUI& summary() { return *level.world().findObjectOfType<FinishRewardUI>(true); }
  GameObject& panel() { return summary().gameObject(); }
  float endedLapTime() { return level.world().findObjectOfType<LapTimeUI>()->EndedLapTime; }
  void driveToFinish() {
    ASSERT_TRUE(level.driveUntil([&] { return finish().IsFinished; })) << "the car never reached the finish";
  }
  // Drives into the gate and waits for the panel.
  void finishRun() {
    driveToFinish();
    ASSERT_TRUE(level.game->runUntil([&] { return panel().activeInHierarchy(); }, 400));
    level.frames(1);
  }
  void restart(bool fromCheckpoint) {
    level.level().RestartLevel(fromCheckpoint);
    level.frames(2);
  }
  float record() { return level.store().HardRecords.get(7); }
  std::string format(float t) { return Culture::invariant().formatFloat(t, "00.000"); }
};

}  // namespace

TEST_F(Finish, FirstFinishInSlowMotionPaysOnceUnlocksAndSaves) {
  MainLevelManager& store = level.store();
  ASSERT_EQ(store.HardLevels.get(7), 0);
  const int coins = store.Coins;
  driveToFinish();
  TimerManager& timer = *level.find<TimerManager>(names::TimerManager);
  EXPECT_FLOAT_EQ(level.world().time().timeScale, FinishLine::kSlowMotion);
  EXPECT_TRUE(timer.IsFinished);
  EXPECT_EQ(timer.LapTime, timer.Timer);
  EXPECT_TRUE(finish().IsCollectingCoin);
  EXPECT_EQ(level.find<CarEngineSound>(names::EngineAudio)->CarPitchDivide, FinishLine::kEnginePitchDivide);
  EXPECT_FALSE(level.world().find("BonusCoin"));  // the in-level widgets are hidden
  int confetti = 0;
  for (ParticleEmitter* e : level.world().findObjectsOfType<ParticleEmitter>())
    if (e->gameObject().name() == "Confetti" && e->aliveCount() > 0) ++confetti;
  EXPECT_EQ(confetti, 2);  // one from each side of the gate
  EXPECT_EQ(store.Coins, coins + 3);
  EXPECT_EQ(store.HardLevels.get(7), 1);  // level 8 open
  Preferences& prefs = level.game->prefs();
  EXPECT_EQ(prefs.getString("ButtonHardPressed"), "8");
  EXPECT_GE(prefs.getInt("Hard"), 8);
  auto saved = SaveSystem::LoadPlayer(level.data.path());
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->Coins, coins + 3);
  EXPECT_EQ(saved->HardLevels.get(7), 1);

  // The panel opens 0.35 s of game time later: 1.75 s of real time in slow motion.
  const float lap = timer.LapTime;
  level.frames(100);
  EXPECT_FALSE(panel().activeInHierarchy());
  EXPECT_EQ(timer.Timer, lap);  // the clock stands still after the finish
  level.frames(10);
  ASSERT_TRUE(panel().activeInHierarchy());
  FinishRewardUI& s = summary();
  EXPECT_EQ(s._levelCompletedNumber->text, "Level 7/42 Completed!");
  EXPECT_EQ(s._valueCompletedLevel->text, "$3");
  EXPECT_FALSE(s._line->activeSelf());
  EXPECT_EQ(s._totalRewards->text, "3");
  EXPECT_EQ(s._valueExtraCoin->text, "-");
  EXPECT_EQ(s._coinsDisplayTxt->text, std::to_string(coins + 3));

  // Finishing the same level again pays nothing and keeps the level select on this level.
  restart(false);
  finishRun();
  EXPECT_FALSE(finish().IsCollectingCoin);
  EXPECT_EQ(store.Coins, coins + 3);
  EXPECT_EQ(prefs.getString("ButtonHardPressed"), "7");
  EXPECT_TRUE(summary()._line->activeSelf());
  EXPECT_EQ(summary()._totalRewards->text, "-");
  EXPECT_EQ(summary()._valueCompletedLevel->color, summary()._completedTextColor);
}

// The completion reward on a balance at the top of the 32-bit range: held there, never wrapped.
TEST_F(Finish, TheRewardOnABalanceAtTheTopStaysAtTheTop) {
  level.store().Coins = 2147483647;
  driveToFinish();
  EXPECT_TRUE(finish().IsCollectingCoin);
  EXPECT_EQ(level.store().Coins, 2147483647);
  EXPECT_EQ(SaveSystem::LoadPlayer(level.data.path())->Coins, 2147483647);
}

TEST_F(Finish, BestTimeKeptOnlyWhenBetter) {
  struct Case {
    float before;   // the stored record going into the run (0: none)
    bool replaced;  // the run's time is stored
  };
  const Case cases[] = {{0, true}, {0.5f, false}, {100, true}};
  for (const Case& c : cases) {
    level.store().HardRecords.set(7, c.before);
    finishRun();
    const float t = endedLapTime();
    ASSERT_GT(t, 0.5f);
    ASSERT_LT(t, 100.f);
    EXPECT_EQ(record(), c.replaced ? t : c.before) << c.before;
    EXPECT_EQ(summary()._bestTime->text, format(record()));
    ASSERT_TRUE(summary()._runTime);
    EXPECT_EQ(summary()._runTime->text, format(t)) << c.before << ": this run's time, record or not";
    EXPECT_EQ(summary()._newRecordInfo->activeSelf(), c.replaced) << c.before;
    EXPECT_EQ(SaveSystem::LoadPlayer(level.data.path())->HardRecords.get(7), record());
    restart(false);
  }
  // A run equal to the record to the last bit shows the notice though nothing new is stored.
  driveToFinish();
  level.frames(2);  // the official time is fixed; the panel is still to come
  const float same = endedLapTime();
  level.store().HardRecords.set(7, same);
  ASSERT_TRUE(level.game->runUntil([&] { return panel().activeInHierarchy(); }, 400));
  level.frames(1);
  EXPECT_TRUE(summary()._newRecordInfo->activeSelf());
  EXPECT_EQ(record(), same);
}

TEST_F(Finish, CheckpointRestartNeverSetsARecord) {
  struct Case {
    float before;
    const char* shown;
  };
  const Case cases[] = {{0, "NO TIME"}, {1.0f, "NO TIME"}, {3.25f, "03.250"}};
  for (const Case& c : cases) {
    level.store().HardRecords.set(7, c.before);
    restart(true);
    finishRun();
    EXPECT_EQ(endedLapTime(), LapTimeUI::kNoTime);
    EXPECT_EQ(record(), c.before);
    EXPECT_EQ(summary()._bestTime->text, c.shown);
    EXPECT_EQ(summary()._runTime->text, "NO TIME");
    EXPECT_FALSE(summary()._newRecordInfo->activeSelf());
    EXPECT_FALSE(level.store().CheckpointActive);
  }
}

TEST_F(Finish, RunReportHasTheFinishAndThePanel) {
  const std::string path = level.data.path() + "/report.jsonl";
  float lap = 0;
  {
    RunReporter reporter(path);
    level.world().addSystem(&reporter);
    finishRun();
    lap = level.find<TimerManager>(names::TimerManager)->LapTime;
    restart(true);
    finishRun();
    level.world().removeSystem(&reporter);
  }  // closed: every line is in the file
  std::ifstream in(path);
  std::vector<nlohmann::json> events;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    if (j.contains("event") && j["event"] != "restart") events.push_back(j);
  }
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["event"], "finish");
  EXPECT_EQ(events[0]["lapMs"], int(lap * 1000.f));
  EXPECT_EQ(events[1]["event"], "panel");
  EXPECT_EQ(events[1]["name"], "finish");
  EXPECT_EQ(events[2]["event"], "finish");
  EXPECT_TRUE(events[2]["lapMs"].is_null());  // a checkpoint restart has no time
  EXPECT_EQ(events[3]["name"], "finish");
}

TEST_F(Finish, SimpleRewardDisplayShowsWhatThisFinishEarned) {
  // Collected on an earlier run: the bonus coin's "earned" label; paid now: the reward's.
  level.store().HardLevelsExtraCoins.set(7, true);
  driveToFinish();
  World& w = level.world();
  GameObject* holder = w.createObject("Rewards");
  Text* labels[5];
  for (Text*& t : labels) t = w.createObject("Label", holder)->addComponent<Text>();
  LogCapture log;
  auto* r = holder->addComponent<LevelCompletedRewards>();
  r->_rewardedCoins = labels[0];
  r->_rewardedCoinsCompleted = labels[1];
  r->_rewardedExtraCoins = labels[2];
  r->_rewardedExtraCoinsCompleted = labels[3];
  r->_coinsDisplayTxt = labels[4];
  level.frames(1);
  const bool shown[4] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(labels[i]->gameObject().activeSelf(), shown[i]) << i;
  EXPECT_EQ(labels[4]->text, std::to_string(level.store().Coins));
  EXPECT_TRUE(log.contains("Co pokazuje level 7"));
}

TEST(FinishSummary, BonusCoinRowAndTotal) {
  TimingLevel level("LevelEasy5");  // the coin lies on the car's way
  ASSERT_TRUE(level.start());
  level.frames(1);
  auto run = [&]() -> FinishRewardUI& {
    FinishLine& finish = *level.find<FinishLine>(names::FinishLine);  // this run's scene
    EXPECT_TRUE(level.driveUntil([&] { return finish.IsFinished; }));
    FinishRewardUI& s = *level.world().findObjectOfType<FinishRewardUI>(true);
    EXPECT_TRUE(level.game->runUntil([&] { return s.gameObject().activeInHierarchy(); }, 400));
    level.frames(1);
    return s;
  };
  // Collected on this first finish: completion 2 + coin 5.
  FinishRewardUI& first = run();
  EXPECT_EQ(first._valueExtraCoin->text, "$5");
  EXPECT_EQ(first._iconExtraCoin->sprite, first._SpriteExtraCoinCollected);
  EXPECT_FALSE(first._extraCoinLine->activeSelf());
  EXPECT_EQ(first._totalRewards->text, "7");
  // Collected before, no completion reward either: both rows crossed out, nothing earned.
  level.level().RestartLevel(false);
  level.frames(2);
  FinishRewardUI& second = run();
  EXPECT_EQ(second._valueExtraCoin->text, "$5");
  EXPECT_TRUE(second._extraCoinLine->activeSelf());
  EXPECT_EQ(second._labelExtraCoin->color, second._completedTextColor);
  EXPECT_TRUE(second._line->activeSelf());
  EXPECT_EQ(second._totalRewards->text, "-");
}

// The finish panel of a real level: Next goes on in build order, Restart reloads the level, Menu
// leaves for the main menu.
TEST(FinishPanel, ButtonsLeaveARealLevel) {
  struct Case {
    const char* button;
    const char* scene;
  };
  const Case cases[] = {{"NextButton", "LevelEasy2"}, {"RestartButton", "LevelEasy1"}, {"MenuButton", "MainMenu1"}};
  for (const Case& c : cases) {
    testutil::TempFolder data;
    GameOptions o;
    o.memoryPrefs = true;
    o.offline = true;
    o.dataDir = data.path();
    o.startScene = "LevelEasy1";
    Game game(o);
    ASSERT_TRUE(game.start());
    game.runFrames(2);
    GameObject* manager = game.world().find(names::FinishPanelManager);
    ASSERT_TRUE(manager);
    manager->getComponent<FinishPanelManager>()->FinishPanelActivator();
    game.runFrames(1);
    GameObject* panel =
        game.world().findObjectOfType<FinishRewardUI>()->gameObject().findByPath(std::string("Card/") + c.button);
    ASSERT_TRUE(panel) << c.button;
    GameObject* oldSceneManager = game.world().find(names::SceneManager);
    panel->getComponent<Button>()->press();
    game.runFrames(2);
    EXPECT_EQ(game.world().activeSceneName(), c.scene) << c.button;
    EXPECT_NE(game.world().find(names::SceneManager), oldSceneManager) << c.button << ": the scene was not reloaded";
  }
}

// The finish panel of a room's level 42 goes on to the next room; that of the last level of the
// build order shows the end-of-game banner, which stops the game and silences the engine, and its
// Next goes back to the menu. Its simple reward tags show one variant each.
TEST(FinishPanel, TheLastLevelOfTheGameEndsIt) {
  struct Case {
    const char* level;
    bool last;
    const char* next;
  };
  for (const Case& c : {Case{"LevelEasy42", false, "LevelMedium1"}, Case{"LevelUltraHard42", true, "MainMenu1"}}) {
    SCOPED_TRACE(c.level);
    testutil::TempFolder data;
    GameOptions o;
    o.memoryPrefs = true;
    o.offline = true;
    o.dataDir = data.path();
    o.startScene = c.level;
    Game game(o);
    ASSERT_TRUE(game.start());
    game.runFrames(2);
    game.world().find(names::FinishPanelManager)->getComponent<FinishPanelManager>()->FinishPanelActivator();
    game.runFrames(2);
    GameObject& panel = game.world().findObjectOfType<FinishRewardUI>()->gameObject();
    GameObject* banner = panel.findByPath("Card/EndOfGame");
    ASSERT_TRUE(banner);
    EXPECT_EQ(banner->activeInHierarchy(), c.last);
    GameObject* engine = game.world().find(names::Player)->findByPath("Car/EngineAudio");
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->activeSelf());
    if (c.last) {
      EXPECT_EQ(game.world().time().timeScale, 0.f);
    } else {
      EXPECT_GT(game.world().time().timeScale, 0.f);
    }
    for (const char* row : {"Card/CompletedRow/", "Card/ExtraCoinRow/"}) {
      const std::string r(row);
      const bool a =
          panel.findByPath(r + (r.find("Extra") != std::string::npos ? "BonusFound" : "RewardNew"))->activeSelf();
      const bool b =
          panel.findByPath(r + (r.find("Extra") != std::string::npos ? "BonusMissed" : "RewardBefore"))->activeSelf();
      EXPECT_NE(a, b) << row;
    }
    panel.findByPath("Card/NextButton")->getComponent<Button>()->press();
    game.runFrames(2);
    EXPECT_EQ(game.world().activeSceneName(), c.next);
  }
}
