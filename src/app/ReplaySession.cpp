#include "app/ReplaySession.h"

#include <cstdlib>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/services/Files.h"
#include "platform/services/Prefs.h"
#include "progress/SaveSystem.h"
#include "replay/ReplayFormat.h"
#include "replay/ReplayPlayer.h"

namespace cr {

ReplaySession::ReplaySession(const Replay& replay, const std::string& contentDir, bool headless) : _replay(replay) {
  std::string base = std::filesystem::temp_directory_path().string() + "/carpet-rally-replay-XXXXXX";
  if (!mkdtemp(base.data())) {
    _error = "no temporary folder for the run";
    return;
  }
  _folder = base;
  if (!replay.save.empty() && !writeFileAtomically(SaveSystem::savePath(_folder), replay.save, &_error, false)) {
    _error = "the save could not be written: " + _error;
    return;
  }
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
  o.ads = replay.adMode <= 3 ? AdMode(replay.adMode) : AdMode::Fill;
  _game = std::make_unique<Game>(o);
  for (const auto& [key, value] : *prefs) {
    if (auto* i = std::get_if<int32_t>(&value)) _game->prefs().setInt(key, *i);
    else if (auto* f = std::get_if<float>(&value)) _game->prefs().setFloat(key, *f);
    else _game->prefs().setString(key, std::get<std::string>(value));
  }
  auto player = std::make_unique<ReplayPlayer>(replay);
  _player = player.get();
  _game->addSystem(std::move(player));
}

bool ReplaySession::start() {
  Time& t = _game->world().time();
  t.fixedDeltaTime = _replay.fixedStep;
  t.timeScale = _replay.clock.timeScale;
  t.maximumDeltaTime = _replay.clock.maximumDeltaTime;
  t.time = _replay.clock.time;
  t.unscaledTime = _replay.clock.unscaledTime;
  t.fixedTime = _replay.clock.fixedTime;
  t.frameCount = _replay.clock.frameCount;
  _game->world().setFixedAccumulator(_replay.clock.accumulator);
  return _game->start();
}

ReplaySession::~ReplaySession() {
  _game.reset();
  if (!_folder.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(_folder, ec);
  }
}

}  // namespace cr
