#pragma once
// The board ids of the per-level leaderboards, one table per difficulty, indexed by the 1-based
// level number; entry 0 of every table is empty and belongs to no level. "Easy" and "Medium"
// have boards for levels 1-20, the other three difficulties for levels 1-10: 70 boards in all.
// The id texts are configuration of the game-services platform the boards are set up on; the
// difficulty table (progress/Difficulty.h) names them, so the progress store can report a new best
// time without reaching up into this subsystem.
#include <array>
#include <string>
#include <string_view>

namespace cr {

class LeaderboardsIds {
 public:
  static const std::array<std::string, 21> EasyLeaderboardsIds;
  static const std::array<std::string, 21> MediumLeaderboardsIds;
  static const std::array<std::string, 11> HardLeaderboardsIds;
  static const std::array<std::string, 11> VeryHardLeaderboardsIds;
  static const std::array<std::string, 11> UltraHardLeaderboardsIds;

  // Last level number with a board for the difficulty (20 or 10); 0 for a name that is not one of
  // the five difficulties (compared exactly).
  static int lastLevelWithBoard(std::string_view difficulty);
  static bool hasBoard(std::string_view difficulty, int levelNumber);
  // The board id of the level, or nullptr when the level has no board.
  static const std::string* boardId(std::string_view difficulty, int levelNumber);
};

}  // namespace cr
