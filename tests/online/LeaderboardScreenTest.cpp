/*
 * Drives the leaderboard screen through its public calls and button presses, then reads the
 * widgets back by path. Answers come from one of two providers: the test world's own services,
 * which deliver during frame(), or CrowdedBoards, which holds them until poll(). That gap lets a
 * test look at the loading state, or close the screen, before the answer lands. A test that wants
 * CrowdedBoards has to install it in the world's services before it calls show(), since the
 * request goes out from there.
 */
#include "online/LeaderboardScreen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/ObjectNames.h"
#include "online/BoardScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/gfx/TextMarkup.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "support/MenuGame.h"
#include "support/StoreWorld.h"

namespace cr {
namespace {

// The number at the end of an id is the level, and the word before it picks the room: these two
// are titled "Living Room - Level 3" and "Garage - Level 2".
const std::string kEasy3 = "CarpetRally_Easy_03";
const std::string kHard2 = "CarpetRally_Hard_02";

// Boards with many players, as a real provider has them; answers on poll().
class CrowdedBoards final : public GameServices {
 public:
  // Filled by the test before show(); an id with no page gets a default one, which still answers
  // with Success.
  std::map<std::string, LeaderboardPage> pages;
  void authenticate(bool, std::function<void(SignInStatus)> done) override { done(SignInStatus::Success); }
  void activate() override {}
  bool isAuthenticated() const override { return true; }
  void reportScore(int64_t, const std::string&, std::function<void(bool)> done) override { done(true); }
  void showLeaderboard(const std::string&) override {}
  void showAllLeaderboards() override {}
  void loadLeaderboard(const std::string& id, int maxEntries,
                       std::function<void(LeaderboardStatus, LeaderboardPage)> done) override {
    // The page is copied when the request is made, so changing `pages` afterwards does not alter
    // an answer already queued.
    LeaderboardPage p = pages[id];
    // Only the list is cut. The player count and localPlayer stay whole, so a player ranked 14 of
    // 15 is still known when the list stops at ten.
    if (int(p.top.size()) > maxEntries) p.top.resize(std::size_t(maxEntries));
    _pending.push_back([=] { done(LeaderboardStatus::Success, p); });
  }
  void loadAllLeaderboards(std::function<void(LeaderboardStatus, std::vector<LeaderboardPage>)> done) override {
    _pending.push_back([=] { done(LeaderboardStatus::Success, {}); });
  }
  std::map<int64_t, std::vector<uint8_t>> replays;  // by player id
  void loadEntryReplay(const std::string&, int64_t playerId,
                       std::function<void(LeaderboardStatus, std::vector<uint8_t>)> done) override {
    auto it = replays.find(playerId);
    // A player with no stored run gets an error, queued like a success, so the caller sees its
    // waiting state first in both cases.
    if (it == replays.end()) return _pending.push_back([=] { done(LeaderboardStatus::InternalError, {}); });
    _pending.push_back([=, bytes = it->second] { done(LeaderboardStatus::Success, bytes); });
  }
  void openSnapshot(const std::string&, std::function<void(SnapshotStatus, SnapshotHandle)>) override {}
  void readSnapshot(const SnapshotHandle&, std::function<void(SnapshotStatus, std::vector<uint8_t>)>) override {}
  void commitSnapshot(const SnapshotHandle&, const std::string&, std::vector<uint8_t>,
                      std::function<void(SnapshotStatus, SnapshotHandle)>) override {}
  void poll() override {
    // The queue is moved out before any callback runs. A callback may make a new request, which
    // would grow the vector being looped over; this way it goes into the emptied queue and waits
    // for the next poll().
    auto now = std::move(_pending);
    _pending.clear();
    for (auto& f : now) f();
  }

 private:
  std::vector<std::function<void()>> _pending;
};

// A page of `players` players, 1:00.000 plus a second per rank; the player is at `ownRank`.
LeaderboardPage crowd(int players, int ownRank) {
  // localPlayer starts empty and is set only when a rank equals ownRank, so an ownRank of 0 gives
  // a page the player is not on.
  LeaderboardPage p{kEasy3, players, {}, std::nullopt};
  for (int r = 1; r <= players; ++r) {
    // Times follow from the rank: rank 1 has 60000 ms, shown as 1:00.000, and rank 14 has 60000 +
    // 13000 = 73000 ms, shown as 1:13.000.
    LeaderboardEntry e{r, "Driver" + std::to_string(r), 60000 + 1000 * (r - 1), r == ownRank};
    p.top.push_back(e);
    if (e.isLocalPlayer) p.localPlayer = e;
  }
  return p;
}

// A signed-in world with helpers that read the open screen as text. Paths are relative to the
// screen's root object, which is looked up anew on each call because a test may close the screen
// or open it again.
struct BoardWorld : testutil::StoreWorld {
  BoardWorld() { services.setSignedIn(true); }
  // Lap times as the progress store reports them.
  void report(int64_t ms, const std::string& board) { services.reportScore(ms, board, nullptr); }
  GameObject* screen() { return world.find(names::LeaderboardScreen); }
  GameObject* at(const std::string& path) {
    GameObject* s = screen();
    GameObject* o = s ? s->findByPath(path) : nullptr;
    if (!o) ADD_FAILURE() << "no " << path;
    return o;
  }
  std::string text(const std::string& path) {
    GameObject* o = at(path);
    Text* t = o ? o->getComponent<Text>() : nullptr;
    return t ? t->text : "<none>";
  }
  // The message under the title, or "" while it is hidden.
  std::string message() {
    GameObject* o = at("Panel/Message");
    return o && o->activeSelf() ? o->getComponent<Text>()->text : "";
  }
  std::string row(const std::string& path) {
    return text(path + "/Rank") + " " + text(path + "/Name") + " " + text(path + "/Time");
  }
  int rows() {
    GameObject* c = at("Panel/Rows/Content");
    int n = 0;
    // Destroyed rows can still be among the children after the screen switches view, so they are
    // left out of the count.
    for (GameObject* r : c->children()) n += r->destroyed() ? 0 : 1;
    return n;
  }
};

// Two times go to the same board, and only the better one may show: one row, one player, 9000 ms
// as 0:09.000. The time sent to the other board must not appear.
TEST(LeaderboardScreen, OneBoardFromTheReportedTimes) {
  BoardWorld w;
  w.report(12345, kEasy3);
  w.report(9000, kEasy3);
  w.report(50000, kHard2);
  LeaderboardScreen::show(w.world, kEasy3);
  EXPECT_EQ(w.message(), "Loading...");
  EXPECT_TRUE(LeaderboardScreen::current(w.world)->loading());
  w.frame();
  EXPECT_EQ(w.text("Panel/Title"), "Living Room - Level 3");
  EXPECT_EQ(w.message(), "");
  EXPECT_EQ(w.rows(), 1);
  // The two spaces before "(you)" belong to the name label itself; row() joins the three labels
  // with single spaces.
  EXPECT_EQ(w.row("Panel/Rows/Content/OwnRow"), "#1 Player  (you) 0:09.000");
  EXPECT_EQ(w.at("Panel/Rows/Content/OwnRow")->getComponent<Image>()->color, boardui::kHighlight);
  EXPECT_EQ(w.text("Panel/Subtitle"), "Best lap times - 1 player");
}

// The top ten only; the player's own row stays in view below them when outside the top ten.
TEST(LeaderboardScreen, TopTenAndThePlayersOwnRank) {
  struct Case {
    int ownRank;
    const char* ownRowPath;  // where the highlighted row is
    const char* ownRow;
  };
  const Case cases[] = {
      {3, "Panel/Rows/Content/OwnRow", "#3 Driver3  (you) 1:02.000"},
      {14, "Panel/OwnRow", "#14 Driver14  (you) 1:13.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ownRank);
    BoardWorld w;
    CrowdedBoards boards;
    boards.pages[kEasy3] = crowd(15, c.ownRank);
    w.world.services().gameServices = &boards;
    LeaderboardScreen::show(w.world, kEasy3);
    boards.poll();
    // With rank 3 the highlighted row is one of these ten and takes the place of Row2. With rank
    // 14 the ten are all other players, and the own row sits outside the scrolled content,
    // directly under Panel.
    EXPECT_EQ(w.rows(), 10);
    EXPECT_EQ(w.row("Panel/Rows/Content/Row0"), "#1 Driver1 1:00.000");
    EXPECT_EQ(w.row("Panel/Rows/Content/Row9"), "#10 Driver10 1:09.000");
    EXPECT_EQ(w.row(c.ownRowPath), c.ownRow);
    EXPECT_EQ(w.text("Panel/Subtitle"), "Best lap times - 15 players");
    EXPECT_EQ(w.screen()->findByPath("Panel/OwnRow") != nullptr, c.ownRank > 10);
  }
}

// Other players' names are shown as typed: no inline tag of theirs styles the row.
TEST(LeaderboardScreen, NamesAreShownAsTyped) {
  BoardWorld w;
  CrowdedBoards boards;
  // Rank 0 matches nobody, so both entries are other players and get the plain names Row0 and
  // Row1.
  boards.pages[kEasy3] = crowd(2, 0);
  boards.pages[kEasy3].top[0].playerName = "<size=300px>Big";
  boards.pages[kEasy3].top[1].playerName = "Averyveryverylongname1234567";
  w.world.services().gameServices = &boards;
  LeaderboardScreen::show(w.world, kEasy3);
  boards.poll();
  const std::string big = w.text("Panel/Rows/Content/Row0/Name");
  // Stripping markup changes nothing, which means that no part of the label would be taken for a
  // tag.
  EXPECT_EQ(stripMarkup(big), big);
  // The search begins after the "<", so the test leaves open how that bracket is kept from
  // starting a tag.
  EXPECT_NE(big.find("size=300px>Big"), std::string::npos);
  // The 28-character name is cut to its first 22 characters plus three dots, 25 in all.
  EXPECT_EQ(w.text("Panel/Rows/Content/Row1/Name"), "Averyveryverylongname1...");
}

// The Garage time is reported first and is also the faster one, so neither report order nor lap
// time would put Living Room on top as expected below.
TEST(LeaderboardScreen, AllBoardsListOpensABoardOnATap) {
  BoardWorld w;
  w.report(50000, kHard2);
  w.report(75042, kEasy3);
  LeaderboardScreen::show(w.world, "");
  w.frame();
  EXPECT_EQ(w.text("Panel/Title"), "Leaderboards");
  EXPECT_EQ(w.rows(), 2);
  // Rooms in their order, whatever order the platform answers in.
  auto board = [&](int i) {
    const std::string p = "Panel/Rows/Content/Board" + std::to_string(i);
    return w.text(p + "/Level") + " | " + w.text(p + "/Best") + " | " + w.text(p + "/You");
  };
  EXPECT_EQ(board(0), "Living Room - Level 3 | 1:15.042 | 1:15.042  #1");
  EXPECT_EQ(board(1), "Garage - Level 2 | 0:50.000 | 0:50.000  #1");

  // A tap reuses the open screen: it goes back to the loading message at once, and the board's
  // rows arrive with the next frame.
  w.at("Panel/Rows/Content/Board1")->getComponent<Button>()->press();
  EXPECT_EQ(w.message(), "Loading...");
  w.frame();
  EXPECT_EQ(w.text("Panel/Title"), "Garage - Level 2");
  EXPECT_EQ(w.row("Panel/Rows/Content/OwnRow"), "#1 Player  (you) 0:50.000");

  w.at("Panel/AllBoardsButton")->getComponent<Button>()->press();
  w.frame();
  EXPECT_EQ(w.text("Panel/Title"), "Leaderboards");
  EXPECT_EQ(w.rows(), 2);
}

// Finished runs through the store's record: a better time reaches the board, a worse one is not
// even reported.
TEST(LeaderboardScreen, ABetterLapTimeReachesItsBoardAndAWorseOneDoesNot) {
  BoardWorld w;
  auto* store = w.world.createObject(std::string(names::MainLevelManager))->addComponent<MainLevelManager>();
  w.frame();
  struct Run {
    float lap;
    std::size_t reports;
    const char* shown;
  };
  // The middle number is the running total of reports. 40.5 s is the first record, 45 s is worse
  // and adds none, 38.25 s makes it two, and an equal 38.25 s adds none, so only a strictly better
  // time is sent.
  const Run runs[] = {{40.5f, 1, "0:40.500"}, {45.f, 1, "0:40.500"}, {38.25f, 2, "0:38.250"}, {38.25f, 2, "0:38.250"}};
  for (const Run& r : runs) {
    SCOPED_TRACE(r.lap);
    store->Records("Easy", 3, r.lap);
    EXPECT_EQ(w.services.reports.size(), r.reports);
    // Calling show() while the screen is still open from the previous run loads the board again,
    // so each pass reads fresh rows.
    LeaderboardScreen::show(w.world, kEasy3);
    w.frame();
    EXPECT_EQ(w.text("Panel/Rows/Content/OwnRow/Time"), r.shown);
  }
}

// Covers a single board and the full list, which is asked for with an empty id. When the player is
// both signed out and offline, the network message wins, as signing in would not help without a
// connection.
TEST(LeaderboardScreen, EmptyAndFailedLoadsSaySo) {
  struct Case {
    bool signedIn;
    bool online;
    std::string board;
    const char* message;
  };
  const Case cases[] = {
      {true, true, kEasy3, "No times yet"},
      {true, true, "", "No times yet"},
      {false, true, kEasy3, "Sign in to see the leaderboards\n(Cloud > Sign in in the main menu)"},
      {false, false, kEasy3, "Leaderboards need a network connection"},
      {false, false, "", "Leaderboards need a network connection"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.board + (c.signedIn ? " signed in" : " signed out") + (c.online ? " online" : " offline"));
    BoardWorld w;
    w.services.setSignedIn(c.signedIn);
    w.network.online = c.online;
    LeaderboardScreen::show(w.world, c.board);
    w.frame();
    EXPECT_EQ(w.message(), c.message);
    EXPECT_EQ(w.rows(), 0);
    // A load that fails must end the loading state too, not only one that brings rows.
    EXPECT_FALSE(LeaderboardScreen::current(w.world)->loading());
  }
}

// The request is still unanswered when the scene changes, so the row found afterwards shows that
// the screen outlived the load and still took its answer.
TEST(LeaderboardScreen, SurvivesSceneLoadsUntilClosedAndDropsLateAnswers) {
  BoardWorld w;
  w.report(9000, kEasy3);
  w.scenes["MainMenu1"] = [](World&) {};
  LeaderboardScreen::show(w.world, kEasy3);
  w.world.loadScene("MainMenu1");
  w.frame();
  ASSERT_NE(LeaderboardScreen::current(w.world), nullptr);
  EXPECT_EQ(w.rows(), 1);

  LeaderboardScreen::show(w.world, "");  // the open screen switches view
  // Pressed before any frame has passed, so the list request made by the line above is still
  // waiting when the screen closes.
  w.at("Panel/CloseButton")->getComponent<Button>()->press();
  w.frame();  // the list's answer arrives after the close
  EXPECT_EQ(LeaderboardScreen::current(w.world), nullptr);
  EXPECT_EQ(w.world.find(names::LeaderboardScreen), nullptr);
}

// The scripted key comes at 1.0 s. The check at 0.9 s shows the screen was still open just before
// it, so the closing seen at 1.5 s follows from the key.
TEST(LeaderboardScreen, EscapeClosesItInTheGame) {
  test::MenuGame g("MainMenu1", "1.0 key press escape");
  ASSERT_TRUE(g.start());
  g.until(0.5);
  LeaderboardScreen::show(g.world(), "");
  g.until(0.9);
  ASSERT_NE(LeaderboardScreen::current(g.world()), nullptr);
  g.until(1.5);
  EXPECT_EQ(LeaderboardScreen::current(g.world()), nullptr);
}

// Where entries carry player ids and the game races them, every row has a "Race" button: it
// fetches that entry's run, hands it over and closes; a run that cannot be had says so.
TEST(LeaderboardScreen, RaceButtonsFetchTheEntrysRunAndHandItOver) {
  BoardWorld w;
  CrowdedBoards boards;
  LeaderboardPage page = crowd(3, 2);
  // Ids equal ranks here: Row0 is player 1, the own row player 2 and Row2 player 3. Only player 1
  // is given a run below, so Row2 is the button that fails.
  for (std::size_t i = 0; i < page.top.size(); ++i) page.top[i].playerId = int64_t(i) + 1;
  boards.pages[kEasy3] = page;
  boards.replays[1] = {'C', 'R', 'R', 'P'};
  w.world.services().gameServices = &boards;
  LeaderboardScreen::show(w.world, kEasy3);
  boards.poll();
  EXPECT_EQ(w.screen()->findByPath("Panel/Rows/Content/Row0/RaceButton"), nullptr) << "nothing races them";

  std::vector<std::pair<std::string, std::vector<uint8_t>>> raced;
  LeaderboardScreen::setRaceHandler([&](World&, const std::string& board, const std::vector<uint8_t>& bytes) {
    raced.push_back({board, bytes});
    return true;
  });
  // The rows built earlier have no buttons, so the board is shown again now that a handler is set.
  LeaderboardScreen::show(w.world, kEasy3);
  boards.poll();
  ASSERT_NE(w.at("Panel/Rows/Content/OwnRow/RaceButton"), nullptr);
  w.at("Panel/Rows/Content/Row2/RaceButton")->getComponent<Button>()->press();  // no run kept
  EXPECT_EQ(w.message(), "Loading the run...");
  boards.poll();
  EXPECT_EQ(w.message(), "Could not load that run.\nPlease try again later.");
  EXPECT_TRUE(raced.empty());

  // Showing the board again replaces the error message with rows, so a failed fetch does not block
  // a later race.
  LeaderboardScreen::show(w.world, kEasy3);
  boards.poll();
  w.at("Panel/Rows/Content/Row0/RaceButton")->getComponent<Button>()->press();
  boards.poll();
  w.frame();
  ASSERT_EQ(raced.size(), 1u);
  EXPECT_EQ(raced[0].first, kEasy3);
  EXPECT_EQ(raced[0].second, (std::vector<uint8_t>{'C', 'R', 'R', 'P'}));
  EXPECT_EQ(LeaderboardScreen::current(w.world), nullptr) << "closed for the race";
  // The handler belongs to the class, not to one screen, and it holds a reference to the local
  // `raced`. It has to be cleared before this test returns, or a later test's screen could call
  // it.
  LeaderboardScreen::setRaceHandler(nullptr);
}

}  // namespace
}  // namespace cr
