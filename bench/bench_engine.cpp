// Engine costs: one frame's dispatch over a big scene, loading a big scene file, a headless frame
// of the proving ground, and building its frame description (what a window draws each frame).
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/Registration.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"

using namespace cr;

namespace {
struct Idle : Component {
  float Value = 0;
  void update() override {}
  void fixedUpdate() override {}
  void lateUpdate() override {}
};
struct Quiet : Component {};  // overrides nothing per frame

void registerBench() {
  static bool once = false;
  if (once) return;
  once = true;
  registerAllComponents();
  ComponentRegistry::global().add<Idle>("BenchIdle").field("Value", &Idle::Value);
  ComponentRegistry::global().add<Quiet>("BenchQuiet");
}

nlohmann::json bigScene(int objects, int componentsPerObjectX10) {
  nlohmann::json objs = nlohmann::json::array();
  int made = 0;
  for (int i = 0; i < objects; ++i) {
    nlohmann::json comps = nlohmann::json::array();
    int want = (i + 1) * componentsPerObjectX10 / 10 - made;
    for (int k = 0; k < want; ++k) comps.push_back({{"type", k % 2 ? "BenchQuiet" : "BenchIdle"}});
    made += want;
    objs.push_back({{"name", "Obj" + std::to_string(i)}, {"position", {i * 0.1, 0, 0}}, {"components", comps}});
  }
  return {{"objects", objs}};
}
}  // namespace

// 2,000 objects with 5,000 components that do nothing: one frame's dispatch (update, late update and
// one fixed step).
static void BM_FrameDispatch2000Objects5000Components(benchmark::State& state) {
  registerBench();
  World w;
  AssetStore assets(".");
  w.setAssets(&assets);
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  buildObjects(w, bigScene(2000, 25), "bench", nullptr, roots, errors);
  w.bringToLife(roots);
  w.time().fixedDeltaTime = 1.f / 60.f;
  w.step(1.f / 60.f);
  for (auto _ : state) w.step(1.f / 60.f);
  state.counters["components"] = double(w.findObjectsOfType<Component>().size());
}
BENCHMARK(BM_FrameDispatch2000Objects5000Components)->Unit(benchmark::kMillisecond);

// Parsing and building a scene file of 2,000 objects (5,000 components) and bringing it to life.
static void BM_LoadSceneOf2000Objects(benchmark::State& state) {
  registerBench();
  std::string text = bigScene(2000, 25).dump(1);
  for (auto _ : state) {
    World w;
    AssetStore assets(".");
    w.setAssets(&assets);
    std::vector<GameObject*> roots;
    std::vector<std::string> errors;
    auto doc = nlohmann::json::parse(text);
    buildObjects(w, doc, "bench", nullptr, roots, errors);
    w.bringToLife(roots);
    state.PauseTiming();
    w.clear();
    state.ResumeTiming();
  }
  state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_LoadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

// The proving ground, headless: one game frame (input, physics, updates; no frame is drawn).
static void BM_ProvingGroundHeadlessFrame(benchmark::State& state) {
  GameOptions o;
  o.memoryPrefs = true;
  o.offline = true;
  o.dataDir = "/tmp/carpet-rally-bench";
  o.startScene = "DrivingTest";
  Game game(o);
  if (!game.start()) {
    state.SkipWithError("the proving ground does not load");
    return;
  }
  for (auto _ : state) game.frame(o.fixedFrameTime);
}
BENCHMARK(BM_ProvingGroundHeadlessFrame)->Unit(benchmark::kMicrosecond);

// The frame description of the proving ground: cameras, the sun, every renderer with its
// material, particles and the user interface.
static void BM_ProvingGroundBuildFrame(benchmark::State& state) {
  GameOptions o;
  o.memoryPrefs = true;
  o.offline = true;
  o.dataDir = "/tmp/carpet-rally-bench";
  o.startScene = "DrivingTest";
  Game game(o);
  RenderSystem* render = game.world().system<RenderSystem>();
  if (!render || !game.start()) {
    state.SkipWithError("the proving ground does not load");
    return;
  }
  game.runFrames(10);
  std::size_t items = 0;
  for (auto _ : state) {
    FrameDesc f = render->buildFrame(game.world());
    items = f.items.size() + f.ui.items.size();
    benchmark::DoNotOptimize(f);
  }
  state.counters["items"] = double(items);
}
BENCHMARK(BM_ProvingGroundBuildFrame)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
