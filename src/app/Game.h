#pragma once
// One running game: the world with its services, content, systems and the frame loop. The
// program (headless or windowed), tests and benchmarks all build the game through this class.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/services/DataFolderLock.h"
#include "platform/services/SimulatedAdService.h"

namespace cr {

class AssetStore;
class Preferences;
class Clock;
class Network;
class Device;
class GameServices;

struct GameOptions {
  std::string contentDir;  // defaults to the source tree's content/
  std::string dataDir;     // --data-dir; empty: XDG folders
  std::string culture;     // --culture; empty: from the locale
  bool offline = false;    // --offline
  // --services URL: the services server to play on; empty: the data folder's setting
  // (GameServicesSetup.h), else the local provider.
  std::string servicesUrl;
  bool headless = true;      // no window, fixed frame time
  uint64_t seed = 1;         // --seed
  std::string startScene;    // --scene; empty: first of the build order
  bool memoryPrefs = false;  // tests: keep preferences in memory only
  // Tests: the in-memory RecordingGameServices instead of the data folder's database; unset it
  // follows memoryPrefs, so a test with memory preferences writes no database either.
  std::optional<bool> memoryServices;
  // Runs on fixed frame times (--headless, screenshots): each frame first waits for the game
  // services' pending work, so their answers land on the same frame in every run.
  bool lockstepServices = false;
  float fixedFrameTime = 1.f / 60.f;  // headless frame time, seconds
  AdMode ads = AdMode::Fill;          // --ads: how the simulated ad network answers
};

class Game {
 public:
  explicit Game(GameOptions options);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // False when the options cannot be honoured (an unknown culture, a data folder another game
  // holds); the reason is logged.
  bool valid() const { return _valid; }
  // Loads the start scene. False (with the reason logged) when it cannot be loaded.
  bool start();
  // Runs n frames of the fixed frame time (headless).
  void runFrames(int n);
  void frame(float realDt);
  // Runs frames until pred() holds or maxFrames pass; returns whether it held.
  bool runUntil(const std::function<bool()>& pred, int maxFrames);

  World& world() { return _world; }
  AssetStore& assets() { return *_assets; }
  Preferences& prefs() { return *_prefs; }
  // The ad service the game starts with (Services::ads unless a test replaced it).
  SimulatedAdService& ads() { return *_ads; }
  const GameOptions& options() const { return _options; }
  // Engine systems owned by the game (physics, animation, UI events, rendering, audio).
  void addSystem(std::unique_ptr<WorldSystem> s);
  // Flushes the preference store; called at exit and by the world after each scene load.
  void shutdown();
  // For a process that ends right after, without the world being taken apart (App's headless
  // runs): what the full teardown leaves on disk, and only that. The preferences are flushed, the
  // game services finish their queue and close their database, and the data folder is unlocked.
  // Nothing in the world writes anything as it goes (no component saves on destroy), so the
  // objects, assets and systems can simply end with the process. The game must not run again.
  void closeForExit();
  // Digest (16 hex digits) of the content files the last load of `scene` read: the scene file and
  // the templates, animation clips and meshes it asked for (what shapes the simulation; pictures,
  // sounds and materials only change how it looks). "" when the scene was never loaded. The files
  // are hashed on the first request after a load (once a run each).
  std::string contentDigest(const std::string& scene);

 private:
  GameOptions _options;
  std::optional<DataFolderLock> _dataLock;  // held for the game's life
  World _world;
  std::unique_ptr<AssetStore> _assets;
  std::unique_ptr<Preferences> _prefs;
  std::unique_ptr<Clock> _clock;
  std::unique_ptr<Network> _network;
  std::unique_ptr<Device> _device;
  std::unique_ptr<GameServices> _gameServices;
  std::unique_ptr<SimulatedAdService> _ads;
  std::vector<std::unique_ptr<WorldSystem>> _systems;
  std::string digestOf(const std::set<std::string>& files);
  struct SceneDigest {
    std::set<std::string> files;  // what the last load read
    std::string digest;           // of those files; "" until asked for
  };
  std::map<std::string, SceneDigest> _sceneDigests;  // by scene name
  std::map<std::string, uint64_t> _fileHashes;       // content path -> hash, read once a run
  bool _shutDown = false;
  bool _valid = true;
};

// The source tree's content folder (set by the build).
std::string defaultContentDir();

}  // namespace cr
