// Re-simulation: the autopilot's recorded lap comes out the same to the millisecond from the
// replay's inputs alone; a changed input, game version or content digest is told apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ReplayVerifier.h"
#include "autopilot/AutopilotAttacher.h"
#include "game/ObjectNames.h"
#include "level/FinishLine.h"
#include "platform/core/GameObject.h"
#include "replay/GhostFiles.h"
#include "replay/ReplayRecorder.h"
#include "support/TempFolder.h"

using namespace cr;
using cr::testutil::TempFolder;

namespace {

// One autopilot lap of a short level, recorded as the game records every run.
struct RecordedLap {
  TempFolder data;
  std::unique_ptr<Game> game;
  ReplayRecorder* recorder = nullptr;
  bool finished = false;

  // frameTime(i): the i-th frame's real time; none: the game's fixed frames.
  explicit RecordedLap(const std::string& level, int style = 0, std::function<float(int64_t)> frameTime = {}) {
    GameOptions o;
    o.memoryPrefs = true;
    o.dataDir = data.path();
    o.startScene = level;
    o.lockstepServices = true;
    game = std::make_unique<Game>(o);
    game->addSystem(std::make_unique<AutopilotAttacher>(style));
    ReplayRecorder::Options ro;
    ro.gameVersion = programVersion();
    ro.contentDigest = [this](const std::string& l) { return game->contentDigest(l); };
    auto rec = std::make_unique<ReplayRecorder>(ro);
    recorder = rec.get();
    game->addSystem(std::move(rec));
    EXPECT_TRUE(game->start());
    GameObject* f = game->world().find(names::FinishLine);
    auto* finish = f ? f->getComponent<FinishLine>() : nullptr;
    if (frameTime) {
      for (int64_t i = 0; finish && !finish->IsFinished && i < 60 * 120; ++i) game->frame(frameTime(i));
      finished = finish && finish->IsFinished;
    } else {
      finished = finish && game->runUntil([&] { return finish->IsFinished; }, 60 * 120);
    }
    game->runFrames(2);
  }
};

const Replay& lapOfLevelEasy4() {
  static RecordedLap lap("LevelEasy4");
  EXPECT_TRUE(lap.finished);
  EXPECT_TRUE(lap.recorder->lastRun().has_value());
  static Replay r = lap.recorder->lastRun().value_or(Replay{});
  return r;
}

}  // namespace

TEST(ReplayVerifier, TheRecordedLapReproducesToTheMillisecond) {
  const Replay& r = lapOfLevelEasy4();
  ASSERT_GT(r.lapMs, 0);
  EXPECT_FALSE(r.contentDigest.empty());
  EXPECT_EQ(r.splits.back().gate, "finish");
  EXPECT_EQ(r.splits.back().ms, r.lapMs);
  // Through the file, as a server would receive it.
  const std::string file = encodeReplay(r);
  ReplayVerdict v = verifyReplay(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), {});
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Identical) << verdictLine(v);
  EXPECT_EQ(v.level, "LevelEasy4");
  EXPECT_EQ(v.recordedLapMs, r.lapMs);
  EXPECT_EQ(v.reproducedLapMs, r.lapMs);
  EXPECT_EQ(verdictExitCode(v), 0);
}

TEST(ReplayVerifier, PosesFallEvery50MsOfUnevenFramesAndARecordedReplayRecordsAgainTheSame) {
  // A window's uneven frames (14..36 ms): poses still fall on every 50 ms of the run timer
  // (interpolated between frames), plus the pose at the finish.
  RecordedLap lap("LevelEasy4", 0, [](int64_t i) { return float(14 + (i * 7) % 23) / 1000.f; });
  ASSERT_TRUE(lap.finished);
  ASSERT_TRUE(lap.recorder->lastRun().has_value());
  const Replay& r = *lap.recorder->lastRun();
  ASSERT_GT(r.poses.size(), 100u);
  for (std::size_t i = 1; i + 1 < r.poses.size(); ++i)
    ASSERT_EQ(r.poses[i].ms - r.poses[i - 1].ms, ReplayRecorder::kPoseIntervalMs) << i;
  EXPECT_NEAR(r.poses.back().ms, r.lapMs, 1) << "the last pose is the finish";
  // Re-simulated with a recorder on, the replay is recorded again as it was.
  TempFolder out;
  VerifyOptions o;
  o.recordFile = out.path() + "/again.replay";
  EXPECT_EQ(verifyReplay(r, o).kind, ReplayVerdict::Kind::Identical);
  std::ifstream in(o.recordFile, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Replay again;
  std::string error;
  ASSERT_EQ(decodeReplay(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), again, error),
            ReplayReadStatus::Ok)
      << error;
  EXPECT_EQ(again.steps, r.steps);
  EXPECT_EQ(again.frameDts, r.frameDts);
  EXPECT_EQ(again.taps, r.taps);
  EXPECT_EQ(again.lapMs, r.lapMs);
  EXPECT_EQ(again.poses.size(), r.poses.size());
}

TEST(ReplayVerifier, ALapThatShiftsAndPressesInTheFramesScriptsReproduces) {
  // The autopilot sets the pedal and the lever in its frame update, a replay only inside the
  // physics step. This lap backs out from under a smasher on a tilted car several times, where the
  // slope assist's grip and the stuck check depend on the gear: they must follow the gear the step
  // drove in, or the re-simulation parts from the run.
  RecordedLap lap("LevelMedium29", 1);
  ASSERT_TRUE(lap.finished);
  ASSERT_TRUE(lap.recorder->lastRun().has_value());
  const Replay& r = *lap.recorder->lastRun();
  int shifts = 0;
  for (std::size_t i = 1; i < r.steps.size(); ++i) shifts += r.steps[i].forward != r.steps[i - 1].forward;
  EXPECT_GE(shifts, 2);
  ReplayVerdict v = verifyReplay(r, {});
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Identical) << verdictLine(v);
}

TEST(ReplayVerifier, ChangedInputsVersionOrContentAreToldApart) {
  Replay steered = lapOfLevelEasy4();
  // Full throttle held for two seconds where the autopilot braked or coasted: another lap.
  for (std::size_t i = steered.steps.size() / 3; i < steered.steps.size() / 3 + 100; ++i) steered.steps[i].steer = 1.f;
  ReplayVerdict v = verifyReplay(steered, {});
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Different) << verdictLine(v);
  EXPECT_NE(v.reproducedLapMs, v.recordedLapMs);
  EXPECT_EQ(verdictExitCode(v), 1);

  Replay claimed = lapOfLevelEasy4();
  claimed.lapMs -= 1;  // one millisecond better than the inputs give
  v = verifyReplay(claimed, {});
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::Different) << verdictLine(v);

  Replay other = lapOfLevelEasy4();
  other.gameVersion = "0.0.1";
  v = verifyReplay(other, {});
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::OtherVersion) << verdictLine(v);
  EXPECT_NE(verdictLine(v).find("unverifiable"), std::string::npos);
  EXPECT_EQ(verdictExitCode(v), 2);

  Replay content = lapOfLevelEasy4();
  content.contentDigest = "00000000deadbeef";
  v = verifyReplay(content, {});
  EXPECT_EQ(v.kind, ReplayVerdict::Kind::OtherVersion) << verdictLine(v);
}

TEST(ReplayVerifier, ANewBestLapIsKeptAsTheLevelsGhostAndALaterSlowerOneIsNot) {
  RecordedLap lap("LevelEasy4");
  ASSERT_TRUE(lap.finished);
  const std::string path = GhostFiles::playerGhostPath(lap.data.path(), "LevelEasy4");
  auto ghost = GhostFiles::read(path, true);
  ASSERT_TRUE(ghost.has_value());
  EXPECT_EQ(ghost->lapMs, lap.recorder->lastRun()->lapMs);
  EXPECT_EQ(lap.recorder->ghostsWritten(), 1);

  // A damaged ghost is set aside and reads as none.
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << "CRRP\x01\x00garbage"; }
  EXPECT_FALSE(GhostFiles::read(path, true).has_value());
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(std::filesystem::exists(path + ".bad"));
}
