#include "app/Game.h"

#include <cstdio>
#include <set>
#include <string_view>

#include "ads/TestAdvertScreen.h"
#include "app/Backends.h"
#include "app/ContentLocation.h"
#include "app/GameServicesSetup.h"
#include "app/Registration.h"
#include "platform/audio/Audio.h"
#include "platform/core/Animation.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Tween.h"
#include "platform/png/PngReader.h"
#include "platform/render/Render.h"
#include "platform/render/Sprites.h"
#include "platform/services/Clock.h"
#include "platform/services/Culture.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/Device.h"
#include "platform/services/Files.h"
#include "platform/services/GameServices.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiNavigation.h"
#include "settings/QualitySettingsScript.h"

#ifndef CR_CONTENT_DIR
#define CR_CONTENT_DIR "content"
#endif
#ifndef CR_BUILD_DIR
#define CR_BUILD_DIR ""
#endif
#ifndef CR_INSTALL_DATADIR
#define CR_INSTALL_DATADIR ""
#endif

namespace cr {

std::string defaultContentDir() {
  // The source tree for a program run from its build folder, else the installed game's
  // share/carpet-rally.
  static const std::string dir = findContentDir(CR_CONTENT_DIR, CR_BUILD_DIR, executablePath(), CR_INSTALL_DATADIR);
  return dir;
}

Game::Game(GameOptions options) : _options(std::move(options)) {
  registerAllComponents();
  if (_options.contentDir.empty()) _options.contentDir = defaultContentDir();
  _assets = std::make_unique<AssetStore>(_options.contentDir);
  _world.setAssets(_assets.get());
  _assets->setLoader(AnimatorController::kAssetKind, loadAnimatorController);
  registerAudioAssetLoaders(*_assets);
  _assets->setLoader(Material::kAssetKind, loadMaterialAsset);
  _assets->setLoader(Mesh::kAssetKind, loadMeshAsset);
  installSpriteLoader(*_assets, readPng, readPngSize);

  DataFolders folders = DataFolders::resolve(_options.dataDir.empty() ? nullptr : _options.dataDir.c_str());
  // Before anything reads or tidies the folder: a second game here would remove the first one's
  // temporary save and, at its next save, overwrite that game's progress with its own.
  std::string lockError;
  switch (DataFolderLock::acquire(folders.data, _dataLock, &lockError)) {
    case DataFolderLock::Result::Locked: break;
    case DataFolderLock::Result::HeldElsewhere:
      log::error("Carpet Rally is already running with the data folder " + folders.data +
                 "; close that game first or start this one with another --data-dir");
      _valid = false;
      _options.memoryPrefs = true;
      _options.memoryServices = true;
      folders = DataFolders{};  // touch nothing of that folder: no save, no log, no database
      break;
    case DataFolderLock::Result::Failed:
      log::warning("cannot lock the data folder (" + lockError +
                   "); another game started on it could overwrite this one's progress");
      break;
  }
  if (_options.memoryPrefs) _prefs = std::make_unique<MemoryPreferences>();
  else _prefs = std::make_unique<FilePreferences>(folders.config + "/prefs.json");
  _network = std::make_unique<SystemNetwork>(_options.offline);
  _device = std::make_unique<SystemDevice>();
  _ads = std::make_unique<SimulatedAdService>(_options.ads, _network.get());
  _clock = std::make_unique<SystemClock>();
  _gameServices = createGameServices(_options, _world, folders.data, *_clock, _network.get());
  const Culture* culture = &Culture::fromEnvironment();
  if (!_options.culture.empty()) {
    culture = Culture::byName(_options.culture);
    if (!culture) {
      log::error("Unknown culture '" + _options.culture + "'");
      _valid = false;
      culture = &Culture::invariant();
    }
  }

  Services& s = _world.services();
  s.prefs = _prefs.get();
  s.clock = _clock.get();
  s.culture = culture;
  s.network = _network.get();
  s.device = _device.get();
  s.gameServices = _gameServices.get();
  s.ads = _ads.get();
  s.dataDir = folders.data;
  _world.random().seed(_options.seed);

  std::string content = _options.contentDir;
  _world.setBuildOrder(readBuildOrder(content));
  _world.setSceneLoader(
      [this, content](World& w, const std::string& name, std::vector<GameObject*>& roots, std::string& error) {
        // The files the scene asks for while it is built make its content digest (replays name it).
        std::set<std::string> files{"scenes/" + name + ".json"};
        _assets->onRequest = [&files](std::string_view kind, const std::string& asset) {
          if (kind == Template::kAssetKind) files.insert("templates/" + asset + ".json");
          else if (kind == AnimatorController::kAssetKind) files.insert("animations/" + asset + ".json");
          else if (kind == Mesh::kAssetKind) files.insert("meshes/" + asset + ".json");
        };
        bool ok = buildSceneFile(w, content, name, roots, error);
        _assets->onRequest = nullptr;
        // Hashed when a digest is first asked for (a run's replay asks at its end; a menu never).
        if (ok) _sceneDigests[name] = SceneDigest{std::move(files), {}};
        return ok;
      });
  if (!folders.data.empty()) log::setFile(folders.data + "/carpet-rally.log");
  addSystem(createPhysicsBackend());
  addSystem(std::make_unique<EventSystem>());
  addSystem(std::make_unique<UiNavigator>());
  addSystem(std::make_unique<Tweens>());
  // Headless runs never open a sound device; a window without one logs it once and stays silent.
  addSystem(std::make_unique<AudioSystem>(openAudioDevice(_options.headless)));
  // Drawing goes to a counting stand-in until a window gives the render system its GL device.
  addSystem(
      std::make_unique<RenderSystem>(createHeadlessRenderDevice(), _options.contentDir + "/fonts/DejaVuSans-Bold.ttf"));

  // The adverts are drawn by the game's own interface, on an object that outlives scene loads.
  GameObject* adverts = _world.createObject("TestAdvert");
  _world.dontDestroyOnLoad(adverts);
  adverts->addComponent<TestAdvertScreen>()->attach(_ads.get());

  Preferences* prefs = _prefs.get();
  _world.onSceneLoaded = [prefs](World&) { prefs->flush(); };
}

Game::~Game() {
  shutdown();
  // Objects go while the systems that hold their bodies and sounds still exist.
  _world.clear();
  for (auto& s : _systems) _world.removeSystem(s.get());
}

void Game::addSystem(std::unique_ptr<WorldSystem> s) {
  _world.addSystem(s.get());
  _systems.push_back(std::move(s));
}

bool Game::start() {
  if (!_valid) return false;
  std::string scene = _options.startScene;
  if (scene.empty()) {
    if (_world.buildOrder().empty()) {
      log::error("The build order names no scene to start with");
      return false;
    }
    scene = _world.buildOrder().front();
  }
  // The quality level the player chose last time (the settings panel stores it).
  QualitySettingsScript::restoreQualityLevel(_world);
  return _world.loadSceneNow(scene);
}

void Game::frame(float realDt) {
  _world.step(realDt);
  if (GameServices* gs = _world.services().gameServices) {
    if (_options.lockstepServices) settleGameServices(*gs);
    gs->poll();
  }
  // Adverts play on real time: the game stands at time scale 0 while one is on screen.
  _ads->poll(realDt);
  _prefs->flushIfDue(_world.time().unscaledTime);
}

void Game::runFrames(int n) {
  for (int i = 0; i < n; ++i) frame(_options.fixedFrameTime);
}

bool Game::runUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (pred()) return true;
    frame(_options.fixedFrameTime);
  }
  return pred();
}

std::string Game::digestOf(const std::set<std::string>& files) {
  // FNV-1a, 64 bits, over each file's name and content hash in name order: it tells content
  // apart, it is no seal against someone who wants to forge one.
  auto fnv = [](uint64_t h, std::string_view bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ull;
    return h;
  };
  uint64_t h = 0xcbf29ce484222325ull;
  for (const std::string& f : files) {
    auto it = _fileHashes.find(f);
    if (it == _fileHashes.end()) {
      auto bytes = readFile(_options.contentDir + "/" + f, kMaxContentFileBytes);
      it = _fileHashes.emplace(f, bytes ? fnv(0xcbf29ce484222325ull, *bytes) : 0).first;
    }
    h = fnv(h, f);
    h = fnv(h, std::string_view(reinterpret_cast<const char*>(&it->second), sizeof it->second));
  }
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
  return hex;
}

std::string Game::contentDigest(const std::string& scene) {
  auto it = _sceneDigests.find(scene);
  if (it == _sceneDigests.end()) return {};
  if (it->second.digest.empty()) it->second.digest = digestOf(it->second.files);
  return it->second.digest;
}

void Game::closeForExit() {
  shutdown();
  _world.services().gameServices = nullptr;
  _gameServices.reset();
  _dataLock.reset();
}

void Game::shutdown() {
  if (_shutDown) return;
  _shutDown = true;
  if (_prefs) _prefs->flush();
}

}  // namespace cr
