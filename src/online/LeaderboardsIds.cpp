#include "online/LeaderboardsIds.h"

#include <cstddef>

#include "progress/Difficulty.h"

namespace cr {

namespace {

// Entry n is the board of level n, as the difficulty table names it; entry 0 and the levels
// without a board are empty.
template <std::size_t N>
std::array<std::string, N> makeTable(const Difficulty& d) {
  std::array<std::string, N> t;
  for (std::size_t n = 1; n < N; ++n) t[n] = d.boardId(int(n));
  return t;
}

}  // namespace

const std::array<std::string, 21> LeaderboardsIds::EasyLeaderboardsIds = makeTable<21>(difficulties()[0]);
const std::array<std::string, 21> LeaderboardsIds::MediumLeaderboardsIds = makeTable<21>(difficulties()[1]);
const std::array<std::string, 11> LeaderboardsIds::HardLeaderboardsIds = makeTable<11>(difficulties()[2]);
const std::array<std::string, 11> LeaderboardsIds::VeryHardLeaderboardsIds = makeTable<11>(difficulties()[3]);
const std::array<std::string, 11> LeaderboardsIds::UltraHardLeaderboardsIds = makeTable<11>(difficulties()[4]);

int LeaderboardsIds::lastLevelWithBoard(std::string_view d) {
  const Difficulty* difficulty = findDifficulty(d);
  return difficulty ? difficulty->lastLevelWithBoard : 0;
}

bool LeaderboardsIds::hasBoard(std::string_view d, int levelNumber) {
  const Difficulty* difficulty = findDifficulty(d);
  return difficulty && difficulty->hasBoard(levelNumber);
}

const std::string* LeaderboardsIds::boardId(std::string_view d, int n) {
  const Difficulty* difficulty = findDifficulty(d);
  if (!difficulty || !difficulty->hasBoard(n)) return nullptr;
  // The tables in difficulty order; each is exactly as long as its difficulty's boards need.
  static const std::string* const kTables[kDifficultyCount] = {
      EasyLeaderboardsIds.data(), MediumLeaderboardsIds.data(), HardLeaderboardsIds.data(),
      VeryHardLeaderboardsIds.data(), UltraHardLeaderboardsIds.data()};
  return &kTables[difficulty->index][n];
}

}  // namespace cr
