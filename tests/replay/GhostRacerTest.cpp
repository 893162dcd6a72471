// The ghost: a second run of a level races the first one's replay, drawn see-through without
// shadows, and the split at a checkpoint and at the finish shows the difference to it.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "autopilot/AutopilotAttacher.h"
#include "game/ObjectNames.h"
#include "level/FinishLine.h"
#include "level/TimerManager.h"
#include "platform/core/GameObject.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "progress/MainLevelManager.h"
#include "replay/GhostFiles.h"
#include "replay/GhostRacer.h"
#include "replay/ReplayRecorder.h"
#include "support/TempFolder.h"

using namespace cr;
using cr::testutil::TempFolder;

TEST(GhostRacer, SplitsAreThePlayersTimeMinusTheGhostsToTheHundredth) {
  struct Case {
    int player, ghost;
    const char* text;
  } cases[] = {{12000, 12420, "-0.42"}, {13080, 12000, "+1.08"}, {5000, 5000, "+0.00"},
               {5004, 5000, "+0.00"},   {5005, 5000, "+0.01"},   {4000, 65432, "-61.43"}};
  for (const Case& c : cases) EXPECT_EQ(GhostRacer::splitText(c.player, c.ghost), c.text) << c.player << " " << c.ghost;
}

namespace {
struct GhostRun {
  std::unique_ptr<Game> game;
  ReplayRecorder* recorder = nullptr;
  GhostRacer* ghosts = nullptr;
  FinishLine* finish = nullptr;

  explicit GhostRun(const std::string& data) {
    GameOptions o;
    o.memoryPrefs = true;
    o.dataDir = data;
    o.startScene = "LevelEasy4";
    o.lockstepServices = true;
    game = std::make_unique<Game>(o);
    game->addSystem(std::make_unique<AutopilotAttacher>());
    ReplayRecorder::Options ro;
    ro.gameVersion = programVersion();
    ro.contentDigest = [this](const std::string& l) { return game->contentDigest(l); };
    auto rec = std::make_unique<ReplayRecorder>(ro);
    recorder = rec.get();
    game->addSystem(std::move(rec));
    auto g = std::make_unique<GhostRacer>();
    ghosts = g.get();
    game->addSystem(std::move(g));
    EXPECT_TRUE(game->start());
    game->runFrames(1);
    finish = game->world().find(names::FinishLine)->getComponent<FinishLine>();
  }
  MainLevelManager& store() { return *game->world().find(names::MainLevelManager)->getComponent<MainLevelManager>(); }
};
}  // namespace

TEST(GhostRacer, ASecondRunRacesTheFirstAndShowsTheSplitsToIt) {
  TempFolder data;
  Replay first;
  {
    GhostRun run(data.path());
    EXPECT_EQ(run.ghosts->ghost(), nullptr) << "no ghost before the first finish";
    ASSERT_TRUE(run.game->runUntil([&] { return run.finish->IsFinished; }, 60 * 120));
    run.game->runFrames(2);
    first = *run.recorder->lastRun();
  }
  ASSERT_GE(first.splits.size(), 2u);
  const ReplaySplit gate = first.splits.front();
  // The same autopilot passes the gate at the same time: make the ghost 0.42 s slower there and
  // 1.08 s faster at the finish.
  Replay ghost = first;
  ghost.splits.front().ms = gate.ms + 420;
  ghost.splits.back().ms = first.lapMs - 1080;
  ASSERT_TRUE(GhostFiles::write(GhostFiles::playerGhostPath(data.path(), "LevelEasy4"), ghost));

  GhostRun run(data.path());
  GameObject* car = run.game->world().find(names::Player);
  ASSERT_NE(run.ghosts->ghost(), nullptr);
  auto renderers = run.ghosts->ghost()->getComponentsInChildren<MeshRenderer>();
  ASSERT_FALSE(renderers.empty());
  for (MeshRenderer* r : renderers) {
    EXPECT_FALSE(r->castShadows);
    for (std::size_t i = 0; i < r->materialCount(); ++i) {
      ASSERT_NE(r->drawnMaterial(i), nullptr);
      EXPECT_LT(r->drawnMaterial(i)->color.a, 0.5f);
    }
  }
  EXPECT_TRUE(run.ghosts->ghost()->getComponentsInChildren<Collider>(true).empty()) << "it does not collide";
  Text* label = run.ghosts->splitLabel();
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->gameObject().activeSelf());
  ASSERT_TRUE(run.game->runUntil([&] { return run.store().LastCheckpointName == gate.gate; }, 60 * 120));
  run.game->runFrames(1);
  EXPECT_TRUE(label->gameObject().activeInHierarchy());
  EXPECT_EQ(label->text, "-0.42");
  EXPECT_EQ(label->color.g, GhostRacer::kAhead.g);
  // Same inputs, same course: the ghost drives where the car drives.
  Vec3 d = run.ghosts->ghost()->transform().position() -
           car->getComponentInChildren<CarController>()->gameObject().transform().position();
  EXPECT_LT(d.length(), 0.2f);
  run.game->runFrames(int(GhostRacer::kSplitSeconds * 60) + 2);
  EXPECT_FALSE(label->gameObject().activeSelf()) << "two seconds, then it goes";

  ASSERT_TRUE(run.game->runUntil([&] { return run.finish->IsFinished; }, 60 * 120));
  run.game->runFrames(1);
  EXPECT_TRUE(label->gameObject().activeSelf());
  // This run started from the first one's save and preferences (its advert came at another
  // moment), so its lap may differ a little from the first one's: the split follows it.
  const int lap =
      int(std::floor(run.game->world().find(names::TimerManager)->getComponent<TimerManager>()->LapTime * 1000.f));
  EXPECT_NEAR(lap, first.lapMs, 100);
  EXPECT_EQ(label->text, GhostRacer::splitText(lap, first.lapMs - 1080));
  EXPECT_EQ(label->text[0], '+');
  EXPECT_EQ(label->color.r, GhostRacer::kBehind.r);
}

TEST(GhostRacer, MedalRacesTheShippedAutopilotLapAndOffRacesNobody) {
  for (int mode : {2, 0}) {
    TempFolder data;
    GameOptions o;
    o.memoryPrefs = true;
    o.dataDir = data.path();
    o.startScene = "LevelEasy4";
    Game game(o);
    game.prefs().setInt("GhostMode", mode);
    auto g = std::make_unique<GhostRacer>();
    GhostRacer* ghosts = g.get();
    game.addSystem(std::move(g));
    ASSERT_TRUE(game.start());
    game.runFrames(2);
    if (mode == 2) {
      ASSERT_NE(ghosts->ghost(), nullptr) << "content/ghosts/LevelEasy4.replay ships with the game";
      EXPECT_GT(ghosts->replay()->lapMs, 0);
      EXPECT_EQ(ghosts->replay()->level, "LevelEasy4");
    } else {
      EXPECT_EQ(ghosts->ghost(), nullptr);
    }
  }
}

// A run fetched from a board (raceNext) is the ghost of the next start of its level, once, whatever
// the preferences say; one of another level is dropped at the next start.
TEST(GhostRacer, ARunHandedOverIsRacedAtTheNextStartOfItsLevelOnly) {
  TempFolder data;
  auto start = [&](const std::optional<Replay>& next) {
    GameOptions o;
    o.memoryPrefs = true;
    o.dataDir = data.path();
    o.startScene = "LevelEasy4";
    auto game = std::make_unique<Game>(o);
    auto g = std::make_unique<GhostRacer>();
    GhostRacer* ghosts = g.get();
    game->addSystem(std::move(g));
    if (next) ghosts->raceNext(*next);
    EXPECT_TRUE(game->start());
    game->runFrames(1);
    return std::make_pair(std::move(game), ghosts);
  };
  Replay fetched;
  fetched.level = "LevelEasy4";
  fetched.poses = {quantisedPose(0, {0, 0, 0}, {}), quantisedPose(1000, {0, 0, 1}, {})};
  fetched.lapMs = 1000;
  {
    auto [game, ghosts] = start(fetched);
    ASSERT_NE(ghosts->ghost(), nullptr);
    ASSERT_NE(ghosts->replay(), nullptr);
    EXPECT_EQ(ghosts->replay()->lapMs, 1000);
    EXPECT_FALSE(ghosts->hasNextRace());
    game->world().loadScene("LevelEasy4");  // the same level again: the player's own ghost (none)
    game->runFrames(2);
    EXPECT_EQ(ghosts->ghost(), nullptr);
  }
  fetched.level = "LevelEasy5";
  auto [game, ghosts] = start(fetched);
  EXPECT_EQ(ghosts->ghost(), nullptr);
  EXPECT_FALSE(ghosts->hasNextRace());
}
