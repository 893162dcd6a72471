// Level costs, headless on one core: loading a level scene (cold: a new game reading every file;
// warm: a reload with templates and meshes already read), and a whole autopilot lap of a level,
// reported as game seconds per real second ("xRealTime"). Rendering cost at 1280x720 is measured
// by `carpet-rally --benchmark --scene LevelEasy1` under Xvfb.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/Game.h"
#include "autopilot/Autopilot.h"
#include "autopilot/AutopilotAttacher.h"
#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

using namespace cr;

namespace {

const char* kLevels[] = {"LevelEasy1", "LevelEasy2", "LevelEasy3"};

GameOptions levelOptions(const char* scene) {
  GameOptions o;
  o.memoryPrefs = true;
  o.offline = true;
  o.startScene = scene;
  o.dataDir = (std::filesystem::temp_directory_path() / "cr-bench-level").string();
  return o;
}

}  // namespace

static void BM_LoadLevelSceneCold(benchmark::State& state) {
  const char* scene = kLevels[state.range(0)];
  std::unique_ptr<Game> game;
  for (auto _ : state) {
    state.PauseTiming();  // tearing the last world down is not part of the load
    game.reset();
    state.ResumeTiming();
    game = std::make_unique<Game>(levelOptions(scene));
    if (!game->start()) {
      state.SkipWithError("the level does not load");
      break;
    }
  }
  state.SetLabel(scene);
}
BENCHMARK(BM_LoadLevelSceneCold)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

static void BM_LoadLevelSceneWarm(benchmark::State& state) {
  const char* scene = kLevels[state.range(0)];
  Game game(levelOptions(scene));
  if (!game.start()) return state.SkipWithError("the level does not load");
  for (auto _ : state)
    if (!game.world().loadSceneNow(scene)) {
      state.SkipWithError("the level does not reload");
      break;
    }
  state.SetLabel(scene);
}
BENCHMARK(BM_LoadLevelSceneWarm)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// Headless frames of 1/60 s until the autopilot has driven past the end of the racing line.
static void BM_AutopilotLap(benchmark::State& state) {
  const char* scene = kLevels[state.range(0)];
  double gameSeconds = 0, realSeconds = 0;
  for (auto _ : state) {
    Game game(levelOptions(scene));
    if (!game.start()) return state.SkipWithError("the level does not load");
    game.addSystem(std::make_unique<AutopilotAttacher>());
    auto t0 = std::chrono::steady_clock::now();
    double start = game.world().time().time;
    bool done = game.runUntil(
        [&] {
          GameObject* p = game.world().find(names::Player);
          Autopilot* a = p ? p->getComponent<Autopilot>() : nullptr;
          return a && a->mode() == Autopilot::Mode::Done;
        },
        60 * 120);
    realSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    gameSeconds += game.world().time().time - start;
    if (!done) {
      state.SkipWithError("the autopilot did not reach the end of the line");
      break;
    }
  }
  state.counters["gameSeconds"] = gameSeconds / double(state.iterations());
  state.counters["xRealTime"] = realSeconds > 0 ? gameSeconds / realSeconds : 0;
  state.SetLabel(scene);
}
BENCHMARK(BM_AutopilotLap)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
