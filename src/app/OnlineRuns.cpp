/*
 * Connects recorded runs with the online boards in both directions. For a reported lap, the
 * services server's provider asks the replay source for the matching run; for a board entry the
 * player wants to race, the race handler decodes the run, hands it to the ghost racer and loads
 * its level. levelOfBoard ties both to a scene name. The callbacks keep references to the
 * recorder, ghosts and world, so uninstallOnlineRuns must come before those go.
 */
#include "app/OnlineRuns.h"

#include "app/Game.h"
#include "online/LeaderboardScreen.h"
#include "platform/core/Log.h"
#include "platform/http/HttpGameServices.h"
#include "progress/Difficulty.h"
#include "replay/GhostFiles.h"
#include "replay/GhostRacer.h"
#include "replay/ReplayRecorder.h"

namespace cr {

// Board ids are not taken apart: each known id is built and compared, and an unknown one gives an
// empty name.
std::string levelOfBoard(const std::string& boardId) {
  for (const Difficulty& d : difficulties())
    for (int n = 1; n <= d.lastLevelWithBoard; ++n)
      if (d.boardId(n) == boardId) return "Level" + std::string(d.name) + std::to_string(n);
  return {};
}

namespace {

std::vector<uint8_t> bytesOf(const Replay& r) {
  const std::string file = encodeReplay(r);
  return std::vector<uint8_t>(file.begin(), file.end());
}

}  // namespace

void installOnlineRuns(Game& game, const ReplayRecorder& recorder, GhostRacer& ghosts) {
  World& world = game.world();
  if (auto* remote = dynamic_cast<HttpGameServices*>(world.services().gameServices)) {
    remote->setReplaySource(
        [&recorder, &world](const std::string& boardId, int64_t lapMs) -> std::optional<std::vector<uint8_t>> {
          const std::string level = levelOfBoard(boardId);
          if (level.empty()) return std::nullopt;
          const std::optional<Replay>& last = recorder.lastRun();
          // Level and lap time must both match to the millisecond, so a different run is never
          // sent as proof of this lap. The kept ghost file is tried when the last run is another
          // one.
          if (last && last->level == level && last->lapMs == lapMs) return bytesOf(*last);
          if (!world.services().dataDir.empty())
            if (auto kept = GhostFiles::read(GhostFiles::playerGhostPath(world.services().dataDir, level), false))
              if (kept->level == level && kept->lapMs == lapMs) return bytesOf(*kept);
          return std::nullopt;
        });
  }
  LeaderboardScreen::setRaceHandler([&ghosts](World& w, const std::string& boardId, const std::vector<uint8_t>& bytes) {
    const std::string level = levelOfBoard(boardId);
    Replay replay;
    std::string error;
    // An empty level skips the decoding, so error stays empty and the log line ends without a
    // reason.
    if (level.empty() || decodeReplay(bytes, replay, error) != ReplayReadStatus::Ok) {
      log::warning("board " + boardId + ": the run to race does not read" + (error.empty() ? "" : ": " + error));
      return false;
    }
    if (replay.level != level || replay.poses.empty()) {
      log::warning("board " + boardId + ": the run to race is not a run of " + level);
      return false;
    }
    // The replay is moved away here, so every check on it has to come before.
    ghosts.raceNext(std::move(replay));
    w.loadScene(level);
    return true;
  });
}

void uninstallOnlineRuns(Game& game) {
  if (auto* remote = dynamic_cast<HttpGameServices*>(game.world().services().gameServices))
    remote->setReplaySource(nullptr);
  LeaderboardScreen::setRaceHandler(nullptr);
}

}  // namespace cr
