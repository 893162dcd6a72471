// Every level scene of the build order loaded headless on one core: cold (a new game reading every
// file, as the first level of a run) and warm (the next level of a run, templates and meshes
// already read). Reported as the median and the worst over all levels, in milliseconds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Game.h"
#include "platform/core/World.h"

using namespace cr;

namespace {

GameOptions levelOptions(const std::string& scene) {
  GameOptions o;
  o.memoryPrefs = true;
  o.offline = true;
  o.startScene = scene;
  o.dataDir = (std::filesystem::temp_directory_path() / "cr-bench-all-levels").string();
  return o;
}

std::vector<std::string> levelNames() {
  std::vector<std::string> out;
  for (const char* d : {"Easy", "Medium", "Hard", "VeryHard", "UltraHard"})
    for (int n = 1; n <= 42; ++n) out.push_back(std::string("Level") + d + std::to_string(n));
  return out;
}

void report(benchmark::State& state, std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  state.counters["levels"] = double(ms.size());
  state.counters["medianMs"] = ms.empty() ? 0 : ms[ms.size() / 2];
  state.counters["worstMs"] = ms.empty() ? 0 : ms.back();
}

double msSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

static void BM_LoadEveryLevelCold(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    ms.clear();
    for (const std::string& level : levelNames()) {
      auto t0 = std::chrono::steady_clock::now();
      auto game = std::make_unique<Game>(levelOptions(level));
      bool ok = game->start();
      ms.push_back(msSince(t0));
      state.PauseTiming();
      game.reset();
      state.ResumeTiming();
      if (!ok) return state.SkipWithError((level + " does not load").c_str());
    }
  }
  report(state, ms);
}
BENCHMARK(BM_LoadEveryLevelCold)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_LoadEveryLevelWarm(benchmark::State& state) {
  std::vector<double> ms;
  Game game(levelOptions("LevelEasy1"));
  if (!game.start()) return state.SkipWithError("LevelEasy1 does not load");
  for (auto _ : state) {
    ms.clear();
    for (const std::string& level : levelNames()) {
      auto t0 = std::chrono::steady_clock::now();
      bool ok = game.world().loadSceneNow(level);
      ms.push_back(msSince(t0));
      if (!ok) return state.SkipWithError((level + " does not load").c_str());
    }
  }
  report(state, ms);
}
BENCHMARK(BM_LoadEveryLevelWarm)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
