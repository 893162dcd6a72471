/*
 * Rebuilds the starting conditions of a recorded run in a temporary folder and a Game of its own,
 * and feeds that game the recorded inputs through a ReplayPlayer system. The constructor prepares
 * folder, options and player; start() and restart() both go through applyState(), so preferences
 * and clock are in place before the level loads. The Replay is held by reference and must outlive
 * the session.
 */
#include "app/ReplaySession.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "progress/SaveSystem.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayPlayer.h"

namespace cr {

// Every early return leaves _error set and _game null, so callers check ok() before game(),
// player(), start() or restart().
ReplaySession::ReplaySession(const Replay& replay, const std::string& contentDir, bool headless) : _replay(replay) {
  std::string base = std::filesystem::temp_directory_path().string() + "/carpet-rally-replay-XXXXXX";
  // mkdtemp() writes the real name over the X's in place, hence the writable buffer and the copy
  // into _folder only after success.
  if (!mkdtemp(base.data())) {
    _error = "no temporary folder for the run";
    return;
  }
  _folder = base;
  if (!replay.save.empty() && !writeFileAtomically(SaveSystem::savePath(_folder), replay.save, &_error, false)) {
    _error = "the save could not be written: " + _error;
    return;
  }
  // Decoded here to refuse bad preferences early; applyState() decodes them again to set the
  // values.
  auto prefs = decodePreferences(replay.prefs, &_error);
  if (!prefs) {
    _error = "preferences: " + _error;
    return;
  }
  GameOptions o;
  o.contentDir = contentDir;
  o.dataDir = _folder;
  o.culture = "invariant";
  o.headless = headless;
  o.seed = replay.seed;
  o.startScene = replay.level;
  o.memoryPrefs = true;
  o.lockstepServices = headless;
  o.offline = replay.offline;
  // Values 0 to 3 are cast; a larger one, such as 7, becomes Fill.
  o.ads = replay.adMode <= 3 ? AdMode(replay.adMode) : AdMode::Fill;
  _game = std::make_unique<Game>(o);
  auto player = std::make_unique<ReplayPlayer>(replay);
  // The game owns the player; this pointer is good for as long as _game lives.
  _player = player.get();
  _game->addSystem(std::move(player));
}

void ReplaySession::applyState() {
  Preferences& prefs = _game->prefs();
  if (auto* memory = dynamic_cast<MemoryPreferences*>(&prefs)) {
    // The keys are copied first, since deleting while walking values() could break the iteration.
    std::vector<std::string> keys;
    for (const auto& [key, value] : memory->values()) keys.push_back(key);
    for (const std::string& k : keys) prefs.deleteKey(k);
  }
  if (auto decoded = decodePreferences(_replay.prefs))
    for (const auto& [key, value] : *decoded) {
      if (auto* i = std::get_if<int32_t>(&value)) prefs.setInt(key, *i);
      else if (auto* f = std::get_if<float>(&value)) prefs.setFloat(key, *f);
      else prefs.setString(key, std::get<std::string>(value));
    }
  Time& t = _game->world().time();
  t.fixedDeltaTime = _replay.fixedStep;
  t.timeScale = _replay.clock.timeScale;
  t.maximumDeltaTime = _replay.clock.maximumDeltaTime;
  t.time = _replay.clock.time;
  t.unscaledTime = _replay.clock.unscaledTime;
  t.fixedTime = _replay.clock.fixedTime;
  t.frameCount = _replay.clock.frameCount;
  _game->world().setFixedAccumulator(_replay.clock.accumulator);
}

bool ReplaySession::start() {
  applyState();
  return _game->start();
}

bool ReplaySession::restart() {
  World& w = _game->world();
  // The run's own saves are undone, and the surviving store goes so the level's copy loads anew.
  const std::string save = SaveSystem::savePath(_folder);
  // An empty recorded save means the run began without a file, so one written since is removed.
  if (_replay.save.empty()) std::remove(save.c_str());
  else writeFileAtomically(save, _replay.save, nullptr, false);
  if (GameObject* store = w.find(names::MainLevelManager)) w.destroy(store);
  applyState();
  _player->rewind();
  return w.loadSceneNow(_replay.level);
}

ReplaySession::~ReplaySession() {
  // The game goes first, while its data folder still exists. The error_code overload reports a
  // failed removal instead of throwing filesystem_error from a destructor.
  _game.reset();
  if (!_folder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
  }
}

}  // namespace cr
