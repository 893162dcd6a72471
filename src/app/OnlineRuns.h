#pragma once
// What a services server does with the game's runs, wired up by the app (game code knows neither
// the provider nor the recorder of the other):
//   - a lap report to a server carries that lap's replay: the run the recorder finished last when
//     it is that lap on that board's level, else the player's ghost file of the level when it
//     holds that lap (a re-report of an older record); none otherwise, and the report fails;
//   - the board screen's "Race" button starts the entry's level with the fetched replay as the
//     ghost (GhostRacer::raceNext), once the replay reads and is of that board's level.
// The hooks hold references to the game, the recorder and the ghost system: uninstall before they go.
#include <string>

namespace cr {

class Game;
class GhostRacer;
class ReplayRecorder;

void installOnlineRuns(Game& game, const ReplayRecorder& recorder, GhostRacer& ghosts);
void uninstallOnlineRuns(Game& game);

// The level scene of one of the game's boards ("CarpetRally_Easy_03" -> "LevelEasy3"); empty for
// any other id.
std::string levelOfBoard(const std::string& boardId);

}  // namespace cr
