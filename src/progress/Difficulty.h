#pragma once
// The five difficulties, written once: name, room, position, and the arrays and boards each one
// selects. Every look-up of an array, a board or a room by difficulty goes through this table.
//
// A difficulty is named by its exact, case-sensitive name; any other text (the empty one too) is
// no difficulty, and the caller writes its own log line and does nothing.
#include <array>
#include <string>
#include <string_view>

#include "platform/core/RefArray.h"
#include "progress/PlayerData.h"

namespace cr {

class MainLevelManager;

struct Difficulty {
  std::string_view name;  // "Easy" ... the text in scene names, keys and saved member names
  std::string_view room;  // the room of the house its levels are set in, as shown in the menus
  int index = 0;          // 0..4 in the order of the table (also the order in save files)
  // Levels 1..lastLevelWithBoard have an online leaderboard.
  int lastLevelWithBoard = 0;
  // Width of the groups of boards re-reported together (RecordsAutoUpdate): a level's own group.
  int boardGroup = 0;

  // The arrays it selects, in the save record and in the progress store (the same fields).
  RefArray<int32_t> PlayerData::*levels = nullptr;
  RefArray<bool> PlayerData::*extraCoins = nullptr;
  RefArray<float> PlayerData::*records = nullptr;
  RefArray<int32_t> MainLevelManager::*storeLevels = nullptr;
  RefArray<bool> MainLevelManager::*storeExtraCoins = nullptr;
  RefArray<float> MainLevelManager::*storeRecords = nullptr;

  bool hasBoard(int levelNumber) const { return levelNumber >= 1 && levelNumber <= lastLevelWithBoard; }
  // The id the level's board was set up with on the game-services platform: "CarpetRally_" +
  // name + "_" + the level number in two digits; empty for a level without a board.
  std::string boardId(int levelNumber) const;
};

inline constexpr int kDifficultyCount = 5;

// Easy, Medium, Hard, VeryHard, UltraHard.
const std::array<Difficulty, kDifficultyCount>& difficulties();

// The difficulty of that exact name, or nullptr.
const Difficulty* findDifficulty(std::string_view name);

}  // namespace cr
