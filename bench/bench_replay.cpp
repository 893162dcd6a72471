// Replay costs, headless on one core, over one autopilot lap of LevelEasy4 (about 35 s of game time):
//   BM_LapFrame/0 and /1   a headless frame without and with the recorder (the difference is what
//                          recording costs a frame; its share is the "recordingShare" counter of /1)
//   BM_LapFrame/2          with the recorder and a ghost racing the lap (the ghost's CPU side)
//   BM_Verify              re-simulating the recorded lap: "xRealTime" = game seconds per real second
//   BM_Encode, BM_Decode   the file, with "bytesPerMinute" of driving
// The ghost's drawing cost is measured with the game's render benchmark, with and without a ghost:
//   xvfb-run -a carpet-rally --benchmark --scene LevelEasy4 --data-dir DIR (GhostMode 0 or 1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "app/ReplayVerifier.h"
#include "autopilot/AutopilotAttacher.h"
#include "game/ObjectNames.h"
#include "level/FinishLine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "replay/GhostFiles.h"
#include "replay/GhostRacer.h"
#include "replay/ReplayRecorder.h"
#include "vehicle/CarController.h"

using namespace cr;

namespace {

constexpr const char* kLevel = "LevelEasy4";

std::string dataDir() { return (std::filesystem::temp_directory_path() / "cr-bench-replay").string(); }

// Every lap starts as a first visit (no save, no ghost but the one given).
void freshDataDir(const Replay* ghost) {
  std::filesystem::remove_all(dataDir());
  std::filesystem::create_directories(dataDir());
  if (ghost) GhostFiles::write(GhostFiles::playerGhostPath(dataDir(), kLevel), *ghost);
}

struct Lap {
  std::unique_ptr<Game> game;
  ReplayRecorder* recorder = nullptr;
  FinishLine* finish = nullptr;

  Lap(bool record, bool ghost) {
    GameOptions o;
    o.memoryPrefs = true;
    o.dataDir = dataDir();
    o.startScene = kLevel;
    o.lockstepServices = true;
    game = std::make_unique<Game>(o);
    game->addSystem(std::make_unique<AutopilotAttacher>());
    if (record) {
      ReplayRecorder::Options ro;
      ro.gameVersion = programVersion();
      ro.keepGhosts = false;
      ro.contentDigest = [this](const std::string& l) { return game->contentDigest(l); };
      auto r = std::make_unique<ReplayRecorder>(ro);
      recorder = r.get();
      game->addSystem(std::move(r));
    }
    if (ghost) game->addSystem(std::make_unique<GhostRacer>());
    game->start();
    finish = game->world().find(names::FinishLine)->getComponent<FinishLine>();
  }
};

// The recorded lap, made once (the ghost the ghost benchmark races).
const Replay& recordedLap() {
  static Replay r = [] {
    freshDataDir(nullptr);
    Lap lap(true, false);
    lap.game->runUntil([&] { return lap.finish->IsFinished; }, 60 * 120);
    lap.game->runFrames(2);
    return lap.recorder->lastRun().value_or(Replay{});
  }();
  return r;
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

}  // namespace

static void BM_LapFrame(benchmark::State& state) {
  log::setQuiet(std::getenv("CR_BENCH_LOG") == nullptr);
  const bool record = state.range(0) >= 1, ghost = state.range(0) == 2;
  const Replay* ghostRun = ghost ? &recordedLap() : nullptr;
  double seconds = 0, recorderSeconds = 0;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    freshDataDir(ghostRun);
    Lap lap(record, ghost);
    state.ResumeTiming();
    const double c0 = threadSeconds();
    lap.game->runUntil(
        [&] {
          ++frames;
          GameObject* f = lap.game->world().find(names::FinishLine);
          return f && f->getComponent<FinishLine>()->IsFinished;
        },
        60 * 120);
    seconds += threadSeconds() - c0;
    if (lap.recorder && !lap.recorder->lastRun()) {
      state.SkipWithError("the recorder kept no run");
      break;
    }
    if (lap.recorder) {
      // What the recorder does once per run, at its end (compressing the file), spread over its frames.
      const double e0 = threadSeconds();
      benchmark::DoNotOptimize(encodeReplay(*lap.recorder->lastRun()));
      recorderSeconds += threadSeconds() - e0;
    }
    state.PauseTiming();
    lap.game.reset();
    state.ResumeTiming();
  }
  state.counters["nsPerFrame"] = frames ? 1e9 * seconds / double(frames) : 0;
  state.counters["fileNsPerFrame"] = frames ? 1e9 * recorderSeconds / double(frames) : 0;
  state.SetLabel(ghost ? "recording, ghost" : record ? "recording" : "plain");
}
BENCHMARK(BM_LapFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(5);

// The recorder's own work in one frame of a running lap, called directly: the frame's time, the
// physics steps' inputs (50 steps a second at 60 frames a second) and the pose and split check.
static void BM_RecorderPerFrame(benchmark::State& state) {
  log::setQuiet(true);
  freshDataDir(nullptr);
  Lap lap(true, false);
  lap.game->runFrames(600);  // on the course, the timer running
  World& w = lap.game->world();
  CarController* car = w.find(names::Player)->getComponentInChildren<CarController>();
  DriveInput in;
  int64_t frame = 0;
  for (auto _ : state) {
    lap.recorder->beforeStarts(w);
    if (frame++ % 6 != 5) lap.recorder->stepInput(*car, in);
    lap.recorder->afterUpdate(w);
  }
  state.counters["nsPerFrame"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecorderPerFrame)->Iterations(100000);

static void BM_Verify(benchmark::State& state) {
  log::setQuiet(true);
  const Replay& r = recordedLap();
  const std::string file = encodeReplay(r);
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    const double c0 = threadSeconds();
    ReplayVerdict v = verifyReplay(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), {});
    cpu += threadSeconds() - c0;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (v.kind != ReplayVerdict::Kind::Identical) return state.SkipWithError(verdictLine(v).c_str());
  }
  double gameSeconds = 0;
  for (float dt : r.frameDts) gameSeconds += dt;
  // Wall clock and the thread's own CPU time (what one free core gives, on a machine under load).
  state.counters["xRealTime"] = wall > 0 ? gameSeconds * double(state.iterations()) / wall : 0;
  state.counters["xRealTimeCpu"] = cpu > 0 ? gameSeconds * double(state.iterations()) / cpu : 0;
  state.counters["lapSeconds"] = r.lapMs / 1000.0;
}
BENCHMARK(BM_Verify)->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_Encode(benchmark::State& state) {
  const Replay& r = recordedLap();
  std::size_t bytes = 0;
  for (auto _ : state) bytes = encodeReplay(r).size();
  state.counters["bytes"] = double(bytes);
  state.counters["bytesPerMinute"] = double(bytes) * 60.0 / std::max(1e-3, r.drivenSeconds());
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

static void BM_Decode(benchmark::State& state) {
  const std::string file = encodeReplay(recordedLap());
  for (auto _ : state) {
    Replay r;
    std::string error;
    benchmark::DoNotOptimize(
        decodeReplay(std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), r, error));
  }
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
