/*
 * Tests the menu component that reports stored lap records again on demand and opens the
 * platform's board list. Each test builds a menu with a store, two hidden notices and the manager,
 * makes one call, then reads what the test services recorded and which notice is active.
 */
#include "online/LeaderBoardsManager.h"

#include <gtest/gtest.h>

#include <set>

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "progress/MainLevelManager.h"
#include "support/StoreWorld.h"

namespace cr {
namespace {

// Both notices are hidden before the manager gets them, so one found active later was switched on
// by the call under test.
struct BoardsMenu : testutil::StoreWorld {
  MainLevelManager* store = world.createObject(std::string(names::MainLevelManager))->addComponent<MainLevelManager>();
  GameObject* wait = world.createObject("PlsWaitInfo");
  GameObject* ups = world.createObject("UpsInfo");
  LeaderBoardsManager* boards = nullptr;
  BoardsMenu() {
    wait->setActive(false);
    ups->setActive(false);
    boards = world.createObject(std::string(names::LeaderBoardsManager))->addComponent<LeaderBoardsManager>();
    boards->_plsWaitInfo = wait;
    boards->_upsInfo = ups;
    frame();
  }
};

TEST(LeaderBoardsManager, ManualUpdateReReportsEveryBoardWithARecordOnline) {
  BoardsMenu w;
  w.store->EasyRecords.set(20, 40.f);
  w.store->MediumRecords.set(1, 1.0f);  // 1 s: not re-reported
  w.store->UltraHardRecords.set(10, 90.5f);
  w.store->UltraHardRecords.set(11, 95.f);  // no board past level 10
  w.boards->LeaderBoardsManualUpdate();
  // A set leaves the order of the reports out of the comparison. Scores are whole milliseconds: 40
  // s becomes 40000 and 90.5 s becomes 90500.
  std::set<std::pair<int64_t, std::string>> reported;
  for (const auto& r : w.services.reports) reported.insert({r.score, r.boardId});
  EXPECT_EQ(reported, (std::set<std::pair<int64_t, std::string>>{{40000, "CarpetRally_Easy_20"},
                                                                 {90500, "CarpetRally_UltraHard_10"}}));
  EXPECT_TRUE(w.wait->activeSelf());
  EXPECT_FALSE(w.ups->activeSelf());
}

TEST(LeaderBoardsManager, ManualUpdateOfflineOnlyShowsTheNotice) {
  BoardsMenu w;
  // A stored record is needed here, or the empty report list below would prove nothing about the
  // network.
  w.store->EasyRecords.set(2, 40.f);
  w.network.online = false;
  w.boards->LeaderBoardsManualUpdate();
  EXPECT_TRUE(w.services.reports.empty());
  EXPECT_TRUE(w.ups->activeSelf());
  EXPECT_FALSE(w.wait->activeSelf());
}

TEST(LeaderBoardsManager, BoardsButtonShowsAllBoards) {
  BoardsMenu w;
  w.boards->ShowLeaderBoardsUI();
  EXPECT_EQ(w.services.shownBoards, std::vector<std::string>{""});
}

}  // namespace
}  // namespace cr
