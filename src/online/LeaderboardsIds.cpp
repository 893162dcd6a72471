#include "online/LeaderboardsIds.h"

#include <cstddef>

namespace cr {

namespace {

// Entry n is the board of level n: "CarpetRally_" + difficulty + "_" + two-digit level number.
// These are the ids the boards are created with on the platform.
template <std::size_t N>
std::array<std::string, N> makeTable(const char* difficulty) {
  std::array<std::string, N> t;
  for (std::size_t n = 1; n < N; ++n) {
    std::string num = std::to_string(n);
    if (num.size() < 2) num.insert(0, "0");
    t[n] = std::string("CarpetRally_") + difficulty + "_" + num;
  }
  return t;
}

}  // namespace

const std::array<std::string, 21> LeaderboardsIds::EasyLeaderboardsIds = makeTable<21>("Easy");
const std::array<std::string, 21> LeaderboardsIds::MediumLeaderboardsIds = makeTable<21>("Medium");
const std::array<std::string, 11> LeaderboardsIds::HardLeaderboardsIds = makeTable<11>("Hard");
const std::array<std::string, 11> LeaderboardsIds::VeryHardLeaderboardsIds = makeTable<11>("VeryHard");
const std::array<std::string, 11> LeaderboardsIds::UltraHardLeaderboardsIds = makeTable<11>("UltraHard");

int LeaderboardsIds::lastLevelWithBoard(std::string_view d) {
  if (d == "Easy" || d == "Medium") return 20;
  if (d == "Hard" || d == "VeryHard" || d == "UltraHard") return 10;
  return 0;
}

bool LeaderboardsIds::hasBoard(std::string_view d, int levelNumber) {
  return levelNumber >= 1 && levelNumber <= lastLevelWithBoard(d);
}

const std::string* LeaderboardsIds::boardId(std::string_view d, int n) {
  if (!hasBoard(d, n)) return nullptr;
  std::size_t i = std::size_t(n);
  if (d == "Easy") return &EasyLeaderboardsIds[i];
  if (d == "Medium") return &MediumLeaderboardsIds[i];
  if (d == "Hard") return &HardLeaderboardsIds[i];
  if (d == "VeryHard") return &VeryHardLeaderboardsIds[i];
  return &UltraHardLeaderboardsIds[i];
}

}  // namespace cr
