#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/FinishWatcher.h"
#include "app/Game.h"
#include "app/GameServicesSetup.h"
#include "app/LevelList.h"
#include "app/OnlineRuns.h"
#include "app/ReplayViewer.h"
#include "app/SaveTool.h"
#include "app/ServicesTool.h"
#include "app/UiDump.h"
#include "app/WindowedRunner.h"
#include "autopilot/AutopilotAttacher.h"
#include "platform/core/Log.h"
#include "platform/input/InputScript.h"
#include "platform/services/Device.h"
#include "replay/GhostRacer.h"
#include "replay/ReplayRecorder.h"
#include "vehicle/RunReporter.h"

namespace cr {

// Without --frames a headless run lasts until the game asks to quit or, with an input script,
// until one second after the script's last event.
static int runHeadless(Game& game, const CommandLine& cl, const InputScriptPlayer* player) {
  Device* device = game.world().services().device;
  int afterScript = 0;
  for (int i = 0; cl.frames < 0 || i < cl.frames; ++i) {
    if (device && device->quitRequested()) break;
    if (cl.frames < 0 && player && player->finished() && ++afterScript > 60) break;
    game.frame(game.options().fixedFrameTime);
  }
  return 0;
}

// Whether this build takes everything apart at exit: the sanitizer builds do, so the leak check
// sees the program's own objects freed.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFullTeardown = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kFullTeardown = true;
#else
constexpr bool kFullTeardown = false;
#endif
#else
constexpr bool kFullTeardown = false;
#endif

// Ends a headless run's process without taking the world apart: freeing a level's objects,
// assets and parsed templates one by one was a tenth of a short run. What the teardown would
// write is written first (Game::closeForExit), then the log and the standard streams.
[[noreturn]] static void exitWithoutTeardown(Game& game, int rc) {
  game.closeForExit();
  log::setFile("");  // lines held as repeats are written, the file closed
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(rc);
}

int runApp(int argc, char** argv) {
  int code = 0;
  auto cl = parseCommandLine(argc, argv, std::cout, std::cerr, code);
  if (!cl) return code;
  log::setVerbose(cl->verbose);
  switch (cl->command) {
    case CommandLine::Command::Save: return runSaveCommand(*cl, std::cout, std::cerr);
    case CommandLine::Command::Services: return runServicesCommand(*cl, std::cout, std::cerr);
    case CommandLine::Command::ContentCheck: {
      ContentCheckOptions o;
      o.contentDir = cl->game.contentDir;
      return checkContent(o, std::cout) == 0 ? 0 : 1;
    }
    case CommandLine::Command::ReplayVerify: return runReplayVerify(*cl, std::cout);
    case CommandLine::Command::Levels:
      return listLevels(cl->game.contentDir.empty() ? defaultContentDir() : cl->game.contentDir, std::cout);
    case CommandLine::Command::Play: break;
  }
  if (!cl->replayFile.empty()) return runReplayViewer(*cl, std::cout);
  if (!cl->game.startScene.empty()) {
    const std::string content = cl->game.contentDir.empty() ? defaultContentDir() : cl->game.contentDir;
    if (!sceneExists(content, cl->game.startScene)) {
      std::fprintf(stderr, "carpet-rally: --scene %s: no such scene\n%s", cl->game.startScene.c_str(),
                   sceneNamesHint(content).c_str());
      return 1;  // as any start that cannot load its scene
    }
  }
  std::string error;
  std::unique_ptr<InputScriptPlayer> player;
  if (!cl->inputScript.empty()) {
    auto script = InputScript::load(cl->inputScript, error);
    if (!script) {
      std::fprintf(stderr, "carpet-rally: %s\n", error.c_str());
      return 2;
    }
    player = std::make_unique<InputScriptPlayer>(std::move(*script));
  }
  // Screenshots and the benchmark draw offscreen on fixed frame times and make no sound.
  const bool offscreen = !cl->screenshot.empty() || cl->benchmark;
  const bool windowed = !cl->game.headless || offscreen;
  if (offscreen) cl->game.headless = true;
  // Frames of fixed time are a simulation, not a player's clock: what the game services answer
  // arrives on the same frame every run.
  cl->game.lockstepServices = cl->game.headless;
  Game game(cl->game);
  if (!game.valid()) return 1;  // the reason is logged
  if (player) player->attach(game.world());
  if (!cl->reportFile.empty()) {
    auto reporter = std::make_unique<RunReporter>(cl->reportFile);
    if (!reporter->ok()) return 1;
    game.addSystem(std::move(reporter));
  }
  if (cl->autopilot) game.addSystem(std::make_unique<AutopilotAttacher>(cl->autopilotStyle));
  // Every level run is recorded; a new best lap becomes the level's ghost.
  ReplayRecorder::Options ro;
  ro.gameVersion = programVersion();
  ro.contentDigest = [&game](const std::string& level) { return game.contentDigest(level); };
  ro.seed = cl->game.seed;
  ro.adMode = uint8_t(cl->game.ads);
  ro.offline = cl->game.offline;
  ro.recordPath = cl->recordFile;
  auto recorderOwned = std::make_unique<ReplayRecorder>(std::move(ro));
  ReplayRecorder* recorder = recorderOwned.get();
  game.addSystem(std::move(recorderOwned));
  auto ghostsOwned = std::make_unique<GhostRacer>();
  GhostRacer* ghosts = ghostsOwned.get();
  game.addSystem(std::move(ghostsOwned));
  installOnlineRuns(game, *recorder, *ghosts);
  struct Uninstall {
    Game& game;
    ~Uninstall() { uninstallOnlineRuns(game); }
  } uninstall{game};
  FinishWatcher* finish = nullptr;
  if (cl->untilFinish) {
    auto watcher = std::make_unique<FinishWatcher>();
    finish = watcher.get();
    game.addSystem(std::move(watcher));
  }
  std::unique_ptr<WindowedRunner> window;
  if (windowed) {
    WindowedOptions wo;
    wo.fullscreen = cl->fullscreen;
    if (cl->windowWidth > 0) {
      wo.width = cl->windowWidth;
      wo.height = cl->windowHeight;
    }
    wo.frames = cl->frames;
    wo.screenshot = cl->screenshot;
    wo.benchmark = cl->benchmark;
    if (cl->benchmark && cl->frames > 0) wo.benchmarkFrames = cl->frames;
    window = std::make_unique<WindowedRunner>(game, wo);
    if (!window->open()) return 1;
  }
  // Headless, the screen the layout is computed for (a window sets it itself).
  if (!windowed && cl->windowWidth > 0) game.world().screen() = {cl->windowWidth, cl->windowHeight};
  if (!game.start()) return 1;
  GameServices* services = game.world().services().gameServices;
  if (services && !cl->game.startScene.empty()) signInForLevelStart(*services);
  int rc = window ? window->run() : runHeadless(game, *cl, player.get());
  // A lap reported at the finish is still on its way to a server: its answer is logged first.
  if (services) finishGameServices(*services, std::chrono::seconds(40));
  if (!cl->uiDump.empty() && !writeUiDump(game.world(), cl->uiDump) && rc == 0) rc = 1;
  recorder->finishRun(game.world());
  game.shutdown();
  // --until-finish: a run that used up its frames before the finish says so.
  if (finish && rc == 0 && !finish->finished()) rc = 3;
  if (!window && !kFullTeardown) exitWithoutTeardown(game, rc);
  return rc;
}

}  // namespace cr
