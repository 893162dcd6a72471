// The verifier pool with real worker processes (the built carpet-rally-server): verdicts for a
// recorded lap, changed inputs, another version and garbage; several requests at once on fewer
// workers; a worker that dies mid-run answers Failed and is replaced.
#include "server/VerifierPool.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "replay/ReplayFormat.h"
#include "support/TempFolder.h"

namespace cr::server {
namespace {

// An autopilot lap of LevelEasy1 recorded by the game, as a player's game would send it.
const std::vector<uint8_t>& recordedLap() {
  static testutil::TempFolder folder;
  static std::vector<uint8_t> bytes = [] {
    std::string file = folder.path() + "/lap.replay";
    std::string cmd = std::string(CR_CARPET_EXE) + " --headless --autopilot --until-finish --scene LevelEasy1" +
                      " --frames 20000 --data-dir " + folder.path() + "/data --record " + file + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }();
  return bytes;
}

Replay decoded() {
  Replay r;
  std::string error;
  const auto& b = recordedLap();
  EXPECT_EQ(decodeReplay(std::span(b.data(), b.size()), r, error), ReplayReadStatus::Ok) << error;
  return r;
}

std::vector<uint8_t> bytesOf(const Replay& r) {
  std::string s = encodeReplay(r);
  return std::vector<uint8_t>(s.begin(), s.end());
}

VerifierPool::Options options(int workers) {
  VerifierPool::Options o;
  o.workers = workers;
  o.workerExe = CR_SERVER_EXE;
  // Generous limits: sanitizer builds on a busy machine run far slower than a server would.
  o.cpuSeconds = 120;
  o.queueWaitMs = 600000;
  return o;
}

TEST(VerifierPool, VerdictsOfRealRuns) {
  VerifierPool pool(options(2));
  Replay r = decoded();
  LapVerdict v = pool.verify(recordedLap());
  EXPECT_EQ(v.kind, LapVerdict::Kind::Identical) << v.reason;
  EXPECT_EQ(v.level, "LevelEasy1");
  EXPECT_EQ(v.recordedLapMs, r.lapMs);
  EXPECT_EQ(v.reproducedLapMs, r.lapMs);

  Replay steered = r;
  for (std::size_t i = steered.steps.size() / 3; i < steered.steps.size() / 3 + 100; ++i) steered.steps[i].steer = 1.f;
  EXPECT_EQ(pool.verify(bytesOf(steered)).kind, LapVerdict::Kind::Different);
  Replay other = r;
  other.gameVersion = "0.0.1";
  EXPECT_EQ(pool.verify(bytesOf(other)).kind, LapVerdict::Kind::OtherVersion);
  EXPECT_EQ(pool.verify({1, 2, 3}).kind, LapVerdict::Kind::Unreadable);
}

TEST(VerifierPool, ManyAtOnceOnFewerWorkers) {
  VerifierPool pool(options(2));
  std::vector<LapVerdict> out(6);
  std::vector<std::thread> ts;
  for (auto& v : out) ts.emplace_back([&] { v = pool.verify(recordedLap()); });
  for (auto& t : ts) t.join();
  for (const LapVerdict& v : out) EXPECT_EQ(v.kind, LapVerdict::Kind::Identical) << v.reason;
}

TEST(VerifierPool, ALostWorkerIsReplaced) {
  VerifierPool pool(options(1));
  pid_t first = pool.workerPids().at(0);
  std::thread killer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(first, SIGKILL);
  });
  LapVerdict v = pool.verify(recordedLap());
  killer.join();
  // Killed before or during the run: either way the pool answers and carries on.
  EXPECT_TRUE(v.kind == LapVerdict::Kind::Failed || v.kind == LapVerdict::Kind::Identical);
  EXPECT_EQ(pool.verify(recordedLap()).kind, LapVerdict::Kind::Identical);
  EXPECT_NE(pool.workerPids().at(0), first);
}

}  // namespace
}  // namespace cr::server
