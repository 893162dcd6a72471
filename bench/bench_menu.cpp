// Main-menu costs, headless on one core: loading "MainMenu1" with its five level selects (210
// level toggles) and the garage built (cold: a new game reading every file; warm: a reload with
// templates read), reading the templates the menu instantiates as a program's first load does
// (every file read and parsed: the process-wide template cache is bypassed), and bringing all five
// level selects to life (first opening: their toggles awake, lock states, records). The whole
// start of the program is timed by `farm-bench -- carpet-rally --headless --frames 1`; rendering
// at 1280x720 by `carpet-rally --benchmark --scene MainMenu1` under Xvfb.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "game/ObjectNames.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "progress/Difficulty.h"

using namespace cr;

namespace {

GameOptions menuOptions() {
  GameOptions o;
  o.memoryPrefs = true;
  o.offline = true;
  o.startScene = std::string(names::MainMenuScene);
  o.dataDir = (std::filesystem::temp_directory_path() / "cr-bench-menu").string();
  return o;
}

}  // namespace

static void BM_LoadMainMenuCold(benchmark::State& state) {
  std::unique_ptr<Game> game;
  for (auto _ : state) {
    state.PauseTiming();  // tearing the last world down is not part of the load
    game.reset();
    state.ResumeTiming();
    game = std::make_unique<Game>(menuOptions());
    if (!game->start()) {
      state.SkipWithError("the menu does not load");
      break;
    }
  }
}
BENCHMARK(BM_LoadMainMenuCold)->Unit(benchmark::kMillisecond);

static void BM_LoadMainMenuWarm(benchmark::State& state) {
  Game game(menuOptions());
  if (!game.start()) return state.SkipWithError("the menu does not load");
  for (auto _ : state)
    if (!game.world().loadSceneNow(std::string(names::MainMenuScene))) {
      state.SkipWithError("the menu does not reload");
      break;
    }
}
BENCHMARK(BM_LoadMainMenuWarm)->Unit(benchmark::kMillisecond);

// The templates a menu start parses (the garage's alone is 400 KB), read as files and parsed
// into the documents the scene builder walks.
static void BM_ParseMenuTemplates(benchmark::State& state) {
  const std::string dir = defaultContentDir() + "/templates/";
  const std::vector<std::string> names = {"MenuGarage",  "LevelSelectPanel", "MenuSettings", "CloudSavePanel",
                                          "MenuRewards", "LevelToggle",      "DisplayCar",   "MenuLevelSelect"};
  std::uintmax_t bytes = 0;
  for (const std::string& n : names) bytes += std::filesystem::file_size(dir + n + ".json");
  for (auto _ : state) {
    for (const std::string& n : names) {
      nlohmann::json doc;
      std::string error;
      if (!readContentJson(dir + n + ".json", doc, error)) return state.SkipWithError(("cannot read " + n).c_str());
      benchmark::DoNotOptimize(doc);
    }
  }
  state.counters["KB"] = double(bytes) / 1024;
}
BENCHMARK(BM_ParseMenuTemplates)->Unit(benchmark::kMillisecond);

// The menu loaded, then all five level selects shown at once and one frame run.
static void BM_OpenAllLevelSelects(benchmark::State& state) {
  Game game(menuOptions());
  if (!game.start()) return state.SkipWithError("the menu does not load");
  for (auto _ : state) {
    state.PauseTiming();
    game.world().loadSceneNow(std::string(names::MainMenuScene));
    GameObject* root = game.world().find("MenuLevelSelect");
    state.ResumeTiming();
    if (!root) return state.SkipWithError("no MenuLevelSelect");
    for (const Difficulty& d : difficulties())
      if (GameObject* panel = root->findChild("LevelSelect" + std::string(d.name))) panel->setActive(true);
    game.runFrames(1);
  }
}
BENCHMARK(BM_OpenAllLevelSelects)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
