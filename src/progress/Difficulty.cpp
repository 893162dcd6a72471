/*
 * Holds one constant row per difficulty and answers look-ups from it. Each row carries member
 * pointers, so a caller applies them to its own PlayerData or MainLevelManager and reaches the
 * matching array without a branch per difficulty. The rows are filled by position, so their values
 * must keep the order of the fields in Difficulty.
 */
#include "progress/Difficulty.h"

#include "progress/MainLevelManager.h"

namespace cr {

namespace {

using M = MainLevelManager;
using P = PlayerData;

// Constant-initialised (member pointers and literals only), so it is ready before any other
// static object of the program asks for it.
constinit const std::array<Difficulty, kDifficultyCount> kTable = {{
    {"Easy", "Living Room", 0, 20, 10, &P::EasyLevels, &P::EasyLevelsExtraCoins, &P::EasyRecords, &M::EasyLevels,
     &M::EasyLevelsExtraCoins, &M::EasyRecords},
    {"Medium", "Kitchen", 1, 20, 20, &P::MediumLevels, &P::MediumLevelsExtraCoins, &P::MediumRecords, &M::MediumLevels,
     &M::MediumLevelsExtraCoins, &M::MediumRecords},
    {"Hard", "Garage", 2, 10, 10, &P::HardLevels, &P::HardLevelsExtraCoins, &P::HardRecords, &M::HardLevels,
     &M::HardLevelsExtraCoins, &M::HardRecords},
    {"VeryHard", "Kids Room", 3, 10, 10, &P::VeryHardLevels, &P::VeryHardLevelsExtraCoins, &P::VeryHardRecords,
     &M::VeryHardLevels, &M::VeryHardLevelsExtraCoins, &M::VeryHardRecords},
    {"UltraHard", "Attic", 4, 10, 10, &P::UltraHardLevels, &P::UltraHardLevelsExtraCoins, &P::UltraHardRecords,
     &M::UltraHardLevels, &M::UltraHardLevelsExtraCoins, &M::UltraHardRecords},
}};

}  // namespace

std::string Difficulty::boardId(int levelNumber) const {
  if (!hasBoard(levelNumber)) return {};
  std::string num = std::to_string(levelNumber);
  // Pads a single digit: Easy level 7 gives "CarpetRally_Easy_07", while level 10 keeps its "10".
  if (num.size() < 2) num.insert(0, "0");
  return "CarpetRally_" + std::string(name) + "_" + num;
}

const std::array<Difficulty, kDifficultyCount>& difficulties() { return kTable; }

const Difficulty* findDifficulty(std::string_view name) {
  // The result points into the static table, so it stays valid for the whole run and the caller
  // does not own it.
  for (const Difficulty& d : kTable)
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace cr
