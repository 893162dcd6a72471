/*
 * Checks that the difficulty table, the leaderboard id tables and the saved member names describe
 * the same five difficulties in the same order. The first test walks the table by position and
 * compares each entry with lookups by name; the second writes arrays through an entry's store
 * pointers and reads them back through its record pointers. The index of a difficulty is therefore
 * tied to the member order of the saved record, and reordering the entries breaks both tests.
 */
#include "progress/Difficulty.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "game/ObjectNames.h"
#include "online/LeaderboardsIds.h"
#include "progress/MainLevelManager.h"
#include "progress/PlayerDataMembers.h"
#include "support/StoreWorld.h"

using namespace cr;

TEST(Difficulty, TableInOrderWithRoomsAndBoards) {
  struct Row {
    const char* name;
    const char* room;
    int lastBoard;
  };
  const Row rows[kDifficultyCount] = {{"Easy", "Living Room", 20},
                                      {"Medium", "Kitchen", 20},
                                      {"Hard", "Garage", 10},
                                      {"VeryHard", "Kids Room", 10},
                                      {"UltraHard", "Attic", 10}};
  int boards = 0;
  for (int i = 0; i < kDifficultyCount; ++i) {
    const Difficulty& d = difficulties()[std::size_t(i)];
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(d.name, rows[i].name);
    EXPECT_EQ(d.room, rows[i].room);
    EXPECT_EQ(d.index, i);
    EXPECT_EQ(d.lastLevelWithBoard, rows[i].lastBoard);
    EXPECT_EQ(findDifficulty(rows[i].name), &d);
    // The board tables the screens use agree with the table, entry for entry.
    for (int n = 0; n <= 43; ++n) {
      const std::string* id = LeaderboardsIds::boardId(d.name, n);
      // Numbers 0 and 43 probe both sides of the range: with boards starting at level 1, the
      // counts 20 + 20 + 10 + 10 + 10 give the 70 checked below.
      ASSERT_EQ(id != nullptr, d.hasBoard(n)) << n;
      if (id) {
        EXPECT_EQ(*id, d.boardId(n));
      }
      boards += id != nullptr;
    }
  }
  EXPECT_EQ(boards, 70);
  EXPECT_EQ(difficulties()[3].boardId(7), "CarpetRally_VeryHard_07");
  EXPECT_EQ(LeaderboardsIds::EasyLeaderboardsIds[0], "");
  EXPECT_EQ(LeaderboardsIds::MediumLeaderboardsIds[20], "CarpetRally_Medium_20");
  using namespace std::string_view_literals;
  // The sv literal keeps the trailing NUL, so that name is nine characters long and a comparison
  // stopping at the NUL would wrongly accept it.
  for (std::string_view wrong : {""sv, "easy"sv, "Easy "sv, "VeryHard\0"sv, "Nightmare"sv})
    EXPECT_EQ(findDifficulty(wrong), nullptr);
}

// Each entry's record arrays and store arrays are the same saved field: a distinct array put
// into the store through the entry comes out of the record through the entry, and is the
// member of the difficulty's name.
TEST(Difficulty, RecordAndStoreArraysAreTheSameField) {
  testutil::StoreWorld w;
  auto* m = w.world.createObject(std::string(names::MainLevelManager))->addComponent<MainLevelManager>();
  for (const Difficulty& d : difficulties()) {
    SCOPED_TRACE(std::string(d.name));
    RefArray<int32_t> levels(3, d.index);
    RefArray<bool> coins(4, true);
    RefArray<float> records(5, 1.f);
    m->*d.storeLevels = levels;
    m->*d.storeExtraCoins = coins;
    m->*d.storeRecords = records;
    const PlayerData p = m->toPlayerData();
    EXPECT_TRUE((p.*d.levels).sameAs(levels));
    EXPECT_TRUE((p.*d.extraCoins).sameAs(coins));
    EXPECT_TRUE((p.*d.records).sameAs(records));
    const std::string name(d.name);
    EXPECT_EQ(playerdata::memberIndex(name + "Levels"), d.index);
    EXPECT_EQ(playerdata::memberIndex(name + "LevelsExtraCoins"), kDifficultyCount + d.index);
    // Levels take member indexes 0 to 4, bonus coins 5 to 9 and records 17 to 21, so for Hard,
    // index 2, the three are 2, 7 and 19.
    EXPECT_EQ(playerdata::memberIndex(name + "Records"), 17 + d.index);
    EXPECT_TRUE(m->levelsOf(d.name)->sameAs(levels));
    EXPECT_TRUE(m->recordsOf(d.name)->sameAs(records));
  }
}
