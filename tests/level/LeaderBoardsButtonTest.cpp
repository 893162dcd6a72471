/*
 * Checks which board a level's button shows, when the button hides itself, and which records are
 * reported again as a level opens. BoardLevels builds a small world in which one persistent store
 * outlives the scene loads, and gives the tested scene names a shared builder. Each test goes
 * through open(), which empties the list of reports before loading, so what is read from it
 * afterwards belongs to that load alone. The press is made directly on the component and read back
 * from services.shownBoards.
 */
#include "level/LeaderBoardsButton.h"

#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "level/RecordsAutoUpdater.h"
#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"
#include "support/StoreWorld.h"

using namespace cr;
using testutil::StoreWorld;

namespace {

// Level scenes with the identity, a board button and the records re-report; the store survives
// from an earlier scene with a best time on every level.
struct BoardLevels : StoreWorld {
  MainLevelManager* store = nullptr;
  BoardLevels() {
    GameObject* s = world.createObject(std::string(names::MainLevelManager));
    world.dontDestroyOnLoad(s);
    store = s->addComponent<MainLevelManager>();
    world.step(1.f / 60.f);
    // The times run from 31 s on level 1 to 72 s on level 42. Only Easy and Hard are filled, so a
    // Medium level has nothing to report.
    for (auto* records : {&store->EasyRecords, &store->HardRecords})
      for (int n = 1; n <= 42; ++n) records->set(n, 30.f + float(n));
    auto level = [](World& w) {
      auto* scene = w.createDetached(std::string(names::SceneManager), nullptr)->addComponent<ActualScene>();
      w.createDetached("BoardButton", nullptr)->addComponent<LeaderBoardsButton>();
      w.createDetached("RecordsAutoUpdater", nullptr)->addComponent<RecordsAutoUpdater>()->_actualScene = scene;
    };
    // One builder serves all six names, so the scenes differ in nothing but the name.
    // "Levelhard2", with its small h, is the one that matches no difficulty.
    for (const char* n : {"LevelEasy3", "LevelEasy15", "LevelEasy21", "LevelHard30", "LevelMedium20", "Levelhard2"})
      scenes[n] = level;
  }
  void open(const std::string& name) {
    services.reports.clear();
    // A failed ASSERT leaves only open(), not the test that called it.
    ASSERT_TRUE(world.loadSceneNow(name));
    frame();
  }
  GameObject* button() {
    for (GameObject* o : world.allObjects())
      if (o->name() == "BoardButton" && !o->destroyed()) return o;
    return nullptr;
  }
  // Level numbers of the boards re-reported at the level's start.
  std::vector<int> reportedLevels() const {
    std::vector<int> v;
    // Takes the last two characters as the level: "CarpetRally_Easy_03" gives "03" and so 3. Board
    // ids must therefore end in a two-digit number.
    for (const auto& r : services.reports) v.push_back(std::stoi(r.boardId.substr(r.boardId.size() - 2)));
    return v;
  }
};

std::vector<int> range(int a, int b) {
  std::vector<int> v;
  for (int i = a; i <= b; ++i) v.push_back(i);
  return v;
}

TEST(LeaderBoardsButton, ShowsTheLevelsBoardOrHidesWithoutOneAndLevelStartReReportsItsGroup) {
  struct Case {
    const char* scene;
    bool shownAtStart;
    const char* pressShows;  // board id the press shows; "" = all boards
    bool shownAfterPress;
    std::vector<int> reReported;
  };
  const Case cases[] = {
      {"LevelEasy3", true, "CarpetRally_Easy_03", true, range(1, 10)},
      {"LevelEasy15", true, "CarpetRally_Easy_15", true, range(11, 20)},
      {"LevelMedium20", true, "CarpetRally_Medium_20", true, {}},  // no Medium records
      {"LevelEasy21", false, "", false, range(1, 20)},
      {"LevelHard30", false, "", true, range(1, 10)},
  };
  BoardLevels w;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    w.open(c.scene);
    EXPECT_EQ(w.reportedLevels(), c.reReported);
    GameObject* b = w.button();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->activeSelf(), c.shownAtStart);
    b->setActive(true);  // pressed anyway (it is shown again for the press)
    w.services.shownBoards.clear();
    b->getComponent<LeaderBoardsButton>()->ShowLeaderboardUI();
    // Compared with a list of exactly one entry, so showing a board twice fails as well as showing
    // none.
    EXPECT_EQ(w.services.shownBoards, std::vector<std::string>{c.pressShows});
    EXPECT_EQ(b->activeSelf(), c.shownAfterPress) << "an Easy level without a board hides the button";
  }
}

TEST(LeaderBoardsButton, UnknownDifficultyLogsAndDoesNothing) {
  BoardLevels w;
  LogCapture log;
  w.open("Levelhard2");
  // This message comes from loading the level; the one checked further down comes from the press.
  EXPECT_EQ(log.count("Something goes wrong with LeaderBoardsButton - LeaderBoardsManager"), 1);
  EXPECT_TRUE(w.button()->activeSelf());
  w.button()->getComponent<LeaderBoardsButton>()->ShowLeaderboardUI();
  EXPECT_EQ(log.count("Ups something goes Wrong with ShowLeaderboardsID"), 1);
  EXPECT_TRUE(w.services.shownBoards.empty());
  EXPECT_TRUE(w.services.reports.empty());
}

}  // namespace
