/*
 * Runs the SQLite-backed provider of sign-in, leaderboards and snapshots against a real file in a
 * temporary folder and checks the answers, when they come, and what the file holds afterwards.
 * Requests are answered from poll(), so the fixture's helpers make a request, let settle() wait
 * and poll, and hand the answer back as a value. Tests that prove storage open a second provider
 * on the same path. The fixture also holds what they share: a clock moved by hand, the prompt's
 * next reply and a count of prompts. Later tests damage, lock or fill the file, or kill its
 * writer.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/services/Device.h"
#include "platform/sqlite/LocalGameServices.h"
#include "platform/sqlite/ServicesDatabase.h"
#include "platform/sqlite/SqliteDatabase.h"
#include "support/TempFolder.h"

namespace cr {
namespace {

using testutil::folderEntries;
using testutil::TempFolder;
using testutil::writeText;

// Fixed, so that stored times and the suffix of a file set aside (.bad-20261224-045007) can be
// written out in the checks.
const DateTime kNow{2026, 12, 24, 4, 50, 7, 123};

class LocalGameServicesTest : public ::testing::Test {
 protected:
  std::string dbPath() const { return folder / kGameServicesFileName; }

  // Each call makes a new provider on the same path, so a second open() in a test finds what the
  // first one stored. The prompt replies from inside its own call, with the value nextName has at
  // that moment.
  std::unique_ptr<LocalGameServices> open() {
    auto gs = std::make_unique<LocalGameServices>(dbPath(), clock);
    gs->setNamePrompt([this](const std::string&, std::function<void(std::optional<std::string>)> answer) {
      ++prompts;
      answer(nextName);
    });
    return gs;
  }

  // Polls until every request has answered (an interactive sign-in takes two rounds), bounded.
  static void settle(LocalGameServices& gs) {
    // One round may not be enough, since an answer or a prompt's reply can lead to further work.
    // The limit of ten lets a request that is never answered end the loop instead of holding it;
    // the has_value() checks in the helpers then report it.
    for (int i = 0; i < 10 && gs.pendingRequests() > 0; ++i) {
      gs.waitUntilIdle();
      gs.poll();
    }
  }

  SignInStatus signIn(LocalGameServices& gs, bool silent) {
    std::optional<SignInStatus> got;
    gs.authenticate(silent, [&](SignInStatus s) { got = s; });
    settle(gs);
    EXPECT_TRUE(got.has_value());
    return got.value_or(SignInStatus::InternalError);
  }

  bool report(LocalGameServices& gs, int64_t score, const std::string& board) {
    std::optional<bool> got;
    gs.reportScore(score, board, [&](bool ok) { got = ok; });
    settle(gs);
    EXPECT_TRUE(got.has_value());
    return got.value_or(false);
  }

  std::pair<LeaderboardStatus, LeaderboardPage> board(LocalGameServices& gs, const std::string& id, int n = 10) {
    // Starts as an error, so a request without an answer cannot pass for a success.
    std::pair<LeaderboardStatus, LeaderboardPage> got{LeaderboardStatus::InternalError, {}};
    gs.loadLeaderboard(id, n, [&](LeaderboardStatus s, LeaderboardPage p) { got = {s, std::move(p)}; });
    settle(gs);
    return got;
  }

  std::pair<SnapshotStatus, SnapshotHandle> openSnap(LocalGameServices& gs, const std::string& name) {
    std::pair<SnapshotStatus, SnapshotHandle> got{SnapshotStatus::InternalError, {}};
    gs.openSnapshot(name, [&](SnapshotStatus s, SnapshotHandle h) { got = {s, std::move(h)}; });
    settle(gs);
    return got;
  }

  std::pair<SnapshotStatus, SnapshotHandle> commit(LocalGameServices& gs, const SnapshotHandle& h,
                                                   const std::string& description, const std::string& text) {
    std::pair<SnapshotStatus, SnapshotHandle> got{SnapshotStatus::InternalError, {}};
    gs.commitSnapshot(h, description, std::vector<uint8_t>(text.begin(), text.end()),
                      [&](SnapshotStatus s, SnapshotHandle r) {
                        got = {s, std::move(r)};
                      });
    settle(gs);
    return got;
  }

  std::pair<SnapshotStatus, std::string> read(LocalGameServices& gs, const SnapshotHandle& h) {
    std::pair<SnapshotStatus, std::string> got{SnapshotStatus::InternalError, {}};
    gs.readSnapshot(h, [&](SnapshotStatus s, std::vector<uint8_t> b) { got = {s, std::string(b.begin(), b.end())}; });
    settle(gs);
    return got;
  }

  TempFolder folder;
  ManualClock clock{kNow};
  // nullopt stands for a player who cancels the prompt.
  std::optional<std::string> nextName = "Ann";
  int prompts = 0;
};

TEST_F(LocalGameServicesTest, SignInAsksForANameOnceAndTheProfileSurvivesReopening) {
  {
    auto gs = open();
    EXPECT_EQ(signIn(*gs, /*silent=*/true), SignInStatus::InternalError);  // no profile yet
    EXPECT_EQ(prompts, 0);
    EXPECT_FALSE(gs->isAuthenticated());
    EXPECT_EQ(signIn(*gs, /*silent=*/false), SignInStatus::Success);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(gs->isAuthenticated());
    EXPECT_EQ(gs->playerName(), "Ann");
    EXPECT_EQ(signIn(*gs, /*silent=*/false), SignInStatus::Success);
    EXPECT_EQ(prompts, 1);  // a profile exists: no second question
  }
  auto again = open();
  EXPECT_EQ(signIn(*again, /*silent=*/true), SignInStatus::Success);
  EXPECT_EQ(again->playerName(), "Ann");
}

TEST_F(LocalGameServicesTest, ACanceledPromptSignsNobodyInAndSignedOutRequestsFail) {
  auto gs = open();
  nextName = std::nullopt;
  EXPECT_EQ(signIn(*gs, false), SignInStatus::Canceled);
  EXPECT_FALSE(gs->isAuthenticated());
  EXPECT_FALSE(report(*gs, 12345, "board"));
  EXPECT_EQ(openSnap(*gs, "MyFileName").first, SnapshotStatus::AuthenticationError);
  EXPECT_EQ(board(*gs, "board").first, LeaderboardStatus::AuthenticationError);
}

TEST_F(LocalGameServicesTest, AnswersArriveOnlyOnPollInTheOrderOfTheRequests) {
  auto gs = open();
  std::vector<std::string> answers;
  // Asked first and answered last: it needs the name prompt, which runs during poll(), and then
  // another round. The other six are made with nobody signed in; their results are ignored, as
  // arrival and order are what is tested.
  gs->authenticate(false, [&](SignInStatus) { answers.push_back("sign-in"); });
  gs->reportScore(1000, "b", [&](bool) { answers.push_back("report"); });
  gs->openSnapshot("s", [&](SnapshotStatus, SnapshotHandle) { answers.push_back("open"); });
  gs->readSnapshot(SnapshotHandle{"s", "", true},
                   [&](SnapshotStatus, std::vector<uint8_t>) { answers.push_back("read"); });
  gs->commitSnapshot(SnapshotHandle{"s", "", true}, "d", {1},
                     [&](SnapshotStatus, SnapshotHandle) { answers.push_back("commit"); });
  gs->loadLeaderboard("b", 5, [&](LeaderboardStatus, LeaderboardPage) { answers.push_back("board"); });
  gs->loadAllLeaderboards([&](LeaderboardStatus, std::vector<LeaderboardPage>) { answers.push_back("boards"); });
  ASSERT_TRUE(gs->waitUntilIdle());
  EXPECT_TRUE(answers.empty()) << "answers wait for poll(), however long the worker has been done";
  EXPECT_EQ(gs->pendingRequests(), 7u);
  gs->poll();  // the sign-in waits for the name the prompt answered during this poll
  EXPECT_EQ(answers, (std::vector<std::string>{"report", "open", "read", "commit", "board", "boards"}));
  settle(*gs);
  EXPECT_EQ(answers.back(), "sign-in");
  EXPECT_EQ(gs->pendingRequests(), 0u);
  gs->poll();
  EXPECT_EQ(answers.size(), 7u) << "each request is answered once";
}

TEST_F(LocalGameServicesTest, ARequestMadeInsideAnAnswerIsAnsweredAtALaterPoll) {
  auto gs = open();
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  std::optional<bool> inner;
  // settle() needs two rounds: the first delivers the outer answer, which makes the inner request,
  // and the second delivers that one.
  gs->reportScore(900, "b", [&](bool) { gs->reportScore(800, "b", [&](bool ok) { inner = ok; }); });
  settle(*gs);  // waits for the outer answer only if the inner one never came
  ASSERT_TRUE(gs->waitUntilIdle());
  gs->poll();
  EXPECT_EQ(inner, std::optional<bool>(true));
  // And never within the poll that delivered the answer which made it.
  inner.reset();
  gs->reportScore(700, "b", [&](bool) { gs->reportScore(600, "b", [&](bool ok) { inner = ok; }); });
  ASSERT_TRUE(gs->waitUntilIdle());
  // A single poll delivers the outer answer alone, although the inner request was made while it
  // ran.
  gs->poll();
  EXPECT_FALSE(inner.has_value());
  settle(*gs);
  EXPECT_EQ(inner, std::optional<bool>(true));
  EXPECT_EQ(board(*gs, "b").second.top.at(0).score, 600);
}

// Requests still waiting when the provider goes are carried out (a save made while quitting is
// kept) and not answered: whoever asked is going away too.
TEST_F(LocalGameServicesTest, DestroyingWithPendingRequestsStoresThemAndAnswersNothing) {
  int answers = 0;
  {
    auto gs = open();
    ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
    SnapshotHandle h = openSnap(*gs, "MyFileName").second;
    for (int i = 1; i <= 20; ++i) {
      const std::string text = "save " + std::to_string(i);
      gs->reportScore(10000 - i, "b", [&](bool) { ++answers; });
      gs->commitSnapshot(h, text, std::vector<uint8_t>(text.begin(), text.end()),
                         [&](SnapshotStatus, SnapshotHandle) { ++answers; });
      // The handle with the new revision would come with the answer, which does not arrive here,
      // so it is counted up by hand: commit 1 builds on revision 0, commit 20 on 19.
      h.revision++;  // each commit builds on the one before
    }
  }
  EXPECT_EQ(answers, 0);
  auto gs = open();
  ASSERT_EQ(signIn(*gs, true), SignInStatus::Success);
  EXPECT_EQ(read(*gs, openSnap(*gs, "MyFileName").second).second, "save 20");
  EXPECT_EQ(board(*gs, "b").second.top.at(0).score, 9980);
}

TEST_F(LocalGameServicesTest, ThePromptIsAskedOnTheMainThreadAndOnceForSignInsMadeMeanwhile) {
  const std::thread::id mainThread = std::this_thread::get_id();
  // Holding the reply back keeps the prompt open over several polls, which the fixture's own
  // prompt cannot do.
  std::function<void(std::optional<std::string>)> answerLater;
  auto gs = std::make_unique<LocalGameServices>(dbPath(), clock);
  gs->setNamePrompt([&](const std::string& suggested, std::function<void(std::optional<std::string>)> answer) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_EQ(suggested, LocalGameServices::defaultPlayerName());
    ++prompts;
    answerLater = std::move(answer);
  });
  std::vector<SignInStatus> got;
  gs->authenticate(false, [&](SignInStatus s) { got.push_back(s); });
  gs->authenticate(false, [&](SignInStatus s) { got.push_back(s); });
  // Ends as soon as the prompt has run; ten rounds at most, so a prompt that never comes fails the
  // assertion below.
  for (int i = 0; i < 10 && !answerLater; ++i) {
    gs->waitUntilIdle();
    gs->poll();
  }
  ASSERT_TRUE(answerLater);
  EXPECT_EQ(prompts, 1);
  for (int frame = 0; frame < 3; ++frame) gs->poll();  // the player is still typing
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(gs->pendingRequests(), 2u) << "sign-ins waiting for the name are still pending";
  // Both replies come before the next poll, and the first one wins. It settles both sign-ins: two
  // Success answers from one prompt.
  answerLater("Eve");
  answerLater("Mallory");  // a second answer is ignored
  EXPECT_TRUE(got.empty()) << "the answer comes from a poll, not from inside the prompt's reply";
  settle(*gs);
  EXPECT_EQ(got, (std::vector<SignInStatus>{SignInStatus::Success, SignInStatus::Success}));
  EXPECT_EQ(gs->playerName(), "Eve");
  EXPECT_EQ(gs->pendingRequests(), 0u);
}

// Without a network the provider answers as one behind a server would, so the game takes its
// no-network paths; nothing reaches the file, and everything works again once the network is back.
TEST_F(LocalGameServicesTest, OfflineRequestsFailAsANetworkProvidersDo) {
  // Handed over by pointer and switched off later through the same object, so it must outlive the
  // provider.
  FakeNetwork network(true);
  auto gs = std::make_unique<LocalGameServices>(dbPath(), clock, ServicesDatabase::Options{}, &network);
  gs->setNamePrompt([this](const std::string&, std::function<void(std::optional<std::string>)> answer) {
    ++prompts;
    answer(nextName);
  });
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  ASSERT_TRUE(report(*gs, 5000, "b"));
  SnapshotHandle h = openSnap(*gs, "MyFileName").second;
  ASSERT_EQ(commit(*gs, h, "online", "online").first, SnapshotStatus::Success);
  // Opened again after the commit, so that the handle carries the revision now stored; it is used
  // offline and once more when the network is back.
  h = openSnap(*gs, "MyFileName").second;

  network.online = false;
  EXPECT_EQ(signIn(*gs, true), SignInStatus::InternalError);  // the stored profile does not help
  EXPECT_EQ(signIn(*gs, false), SignInStatus::InternalError);
  EXPECT_EQ(prompts, 1) << "no name is asked for without a network";
  EXPECT_FALSE(report(*gs, 4000, "b"));
  EXPECT_EQ(openSnap(*gs, "MyFileName").first, SnapshotStatus::TimeoutError);
  EXPECT_EQ(read(*gs, h).first, SnapshotStatus::TimeoutError);
  EXPECT_EQ(commit(*gs, h, "offline", "offline").first, SnapshotStatus::TimeoutError);
  EXPECT_EQ(board(*gs, "b").first, LeaderboardStatus::TimeoutError);
  std::optional<LeaderboardStatus> all;
  gs->loadAllLeaderboards([&](LeaderboardStatus s, std::vector<LeaderboardPage>) { all = s; });
  settle(*gs);
  EXPECT_EQ(all, std::optional<LeaderboardStatus>(LeaderboardStatus::TimeoutError));

  network.online = true;
  EXPECT_EQ(signIn(*gs, true), SignInStatus::Success);
  // 5000 and not 4000: the report made offline was refused, not kept for later. The same goes for
  // the commit.
  EXPECT_EQ(board(*gs, "b").second.top.at(0).score, 5000);
  EXPECT_EQ(read(*gs, h).second, "online");
}

TEST_F(LocalGameServicesTest, TheBestLapTimeIsKeptAndSurvivesReopening) {
  struct Case {
    int64_t first, second, kept;
  };
  const Case cases[] = {{50000, 42000, 42000}, {42000, 50000, 42000}, {42000, 42000, 42000}};
  for (const Case& c : cases) {
    // The cases share one file, so each gets its own board; otherwise the 42000 of the first would
    // already be there for the second.
    const std::string id = "board-" + std::to_string(c.first) + "-" + std::to_string(c.second);
    {
      auto gs = open();
      ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
      EXPECT_TRUE(report(*gs, c.first, id));
      EXPECT_TRUE(report(*gs, c.second, id));  // a worse time is no failure, it just changes nothing
      EXPECT_EQ(board(*gs, id).second.localPlayer.value_or(LeaderboardEntry{}).score, c.kept) << id;
    }
    auto gs = open();
    ASSERT_EQ(signIn(*gs, true), SignInStatus::Success);
    auto [status, page] = board(*gs, id);
    ASSERT_EQ(status, LeaderboardStatus::Success);
    ASSERT_EQ(page.top.size(), 1u) << id;
    EXPECT_EQ(page.top[0].score, c.kept) << id;
    EXPECT_EQ(page.entryCount, 1);
  }
}

TEST_F(LocalGameServicesTest, ScoresThatNoLapCanHaveAreRefused) {
  auto gs = open();
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  EXPECT_FALSE(report(*gs, 0, "b"));
  EXPECT_FALSE(report(*gs, -2147483648LL, "b"));  // the score of a NaN lap time
  EXPECT_FALSE(report(*gs, 100, ""));
  EXPECT_EQ(board(*gs, "b").second.entryCount, 0);
}

TEST_F(LocalGameServicesTest, BoardsRankPlayersAndShowTheLocalPlayersPlace) {
  auto gs = open();
  const std::pair<const char*, int64_t> runs[] = {{"Ann", 30000}, {"Bob", 20000}, {"Cid", 30000}, {"Dee", 40000}};
  for (const auto& [name, score] : runs) {
    // Signing out makes the next interactive sign-in ask for a name again, which is how one file
    // gets several players.
    gs->signOut();
    nextName = name;
    ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
    ASSERT_TRUE(report(*gs, score, "lap"));
    // Ann and Cid tie at 30000; a second between the runs decides which of them is listed first.
    clock.advance(1.0);
  }
  auto [status, page] = board(*gs, "lap", 3);
  ASSERT_EQ(status, LeaderboardStatus::Success);
  EXPECT_EQ(page.entryCount, 4);
  ASSERT_EQ(page.top.size(), 3u);
  EXPECT_EQ(page.top[0].playerName, "Bob");
  EXPECT_EQ(page.top[0].rank, 1);
  EXPECT_EQ(page.top[1].playerName, "Ann");  // equal times share rank 2; the earlier comes first
  EXPECT_EQ(page.top[1].rank, 2);
  EXPECT_EQ(page.top[2].playerName, "Cid");
  EXPECT_EQ(page.top[2].rank, 2);
  ASSERT_TRUE(page.localPlayer.has_value());  // Dee is signed in, fourth and not in the top 3
  EXPECT_EQ(page.localPlayer->playerName, "Dee");
  // Ranks count the players ahead: 20000 is first, the two 30000 share 2, and 40000 has three
  // players before it, so it gets 4 and rank 3 stays empty.
  EXPECT_EQ(page.localPlayer->rank, 4);
  EXPECT_EQ(page.localPlayer->score, 40000);

  ASSERT_TRUE(report(*gs, 50000, "other"));
  std::vector<LeaderboardPage> all;
  gs->loadAllLeaderboards([&](LeaderboardStatus s, std::vector<LeaderboardPage> p) {
    EXPECT_EQ(s, LeaderboardStatus::Success);
    all = std::move(p);
  });
  settle(*gs);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].boardId, "lap");
  EXPECT_EQ(all[0].top.at(0).playerName, "Bob");
  EXPECT_EQ(all[1].boardId, "other");
  EXPECT_EQ(all[1].localPlayer.value_or(LeaderboardEntry{}).rank, 1);
}

TEST_F(LocalGameServicesTest, BoardIdsAndPlayerNamesWithSqlTextAreStoredAsData) {
  // Text that would end a quoted SQL string, match as a pattern or read as a bound parameter if it
  // were pasted into a statement. Each serves both as a player's name and as a board id.
  const std::string hostile[] = {"x'); DROP TABLE scores; --", "Bob\"); DELETE FROM players;--", "' OR '1'='1",
                                 "%_*?\\", "?1 ?2 :name @p $v"};
  auto gs = open();
  for (const std::string& text : hostile) {
    gs->signOut();
    nextName = text;
    ASSERT_EQ(signIn(*gs, false), SignInStatus::Success) << text;
    EXPECT_EQ(gs->playerName(), text);
    ASSERT_TRUE(report(*gs, 1000, text)) << text;
    // A board shared by the five names; its five entries at the end show that they were kept as
    // five players and that no statement hidden in a name removed rows.
    ASSERT_TRUE(report(*gs, 2000, "plain")) << text;
  }
  auto reopened = open();
  ASSERT_EQ(signIn(*reopened, true), SignInStatus::Success);
  // The silent sign-in takes the profile that signed in last.
  EXPECT_EQ(reopened->playerName(), hostile[4]);
  for (const std::string& text : hostile) {
    auto [status, page] = board(*reopened, text);
    ASSERT_EQ(status, LeaderboardStatus::Success) << text;
    ASSERT_EQ(page.top.size(), 1u) << text;
    EXPECT_EQ(page.top[0].playerName, text);
    EXPECT_EQ(page.top[0].score, 1000);
  }
  EXPECT_EQ(board(*reopened, "plain").second.entryCount, 5);
}

TEST_F(LocalGameServicesTest, SnapshotsRoundTripWithDescriptionAndTimeAndSurviveReopening) {
  const std::string save = "1|0|True|12,5|";
  {
    auto gs = open();
    ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
    auto [openStatus, fresh] = openSnap(*gs, "MyFileName");
    ASSERT_EQ(openStatus, SnapshotStatus::Success);
    EXPECT_TRUE(fresh.valid);
    // Revision 0 means that nothing has been committed; the snapshot is valid all the same and
    // reads as empty with Success.
    EXPECT_EQ(fresh.revision, 0);
    EXPECT_EQ(read(*gs, fresh), std::make_pair(SnapshotStatus::Success, std::string()));  // nothing committed yet
    auto [commitStatus, committed] = commit(*gs, fresh, "Game Updated at: 24/12/2026 04:50:07", save);
    ASSERT_EQ(commitStatus, SnapshotStatus::Success);
    EXPECT_EQ(committed.description, "Game Updated at: 24/12/2026 04:50:07");
    EXPECT_EQ(committed.modifiedUtc, kNow);
    EXPECT_EQ(read(*gs, committed), std::make_pair(SnapshotStatus::Success, save));
  }
  // Moved on before reopening: the handle must still show kNow, the time of the commit, and not
  // the time of the opening. The second commit is then stamped sixty seconds later.
  clock.advance(60);
  auto gs = open();
  ASSERT_EQ(signIn(*gs, true), SignInStatus::Success);
  auto [status, handle] = openSnap(*gs, "MyFileName");
  ASSERT_EQ(status, SnapshotStatus::Success);
  EXPECT_EQ(handle.description, "Game Updated at: 24/12/2026 04:50:07");
  EXPECT_EQ(handle.modifiedUtc, kNow);
  EXPECT_EQ(read(*gs, handle), std::make_pair(SnapshotStatus::Success, save));
  auto [again, second] = commit(*gs, handle, "later", "2|");
  ASSERT_EQ(again, SnapshotStatus::Success);
  EXPECT_EQ(second.modifiedUtc, kNow.addSeconds(60));
  EXPECT_EQ(read(*gs, second).second, "2|");
}

TEST_F(LocalGameServicesTest, BadSnapshotRequestsAreRefused) {
  auto gs = open();
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  EXPECT_EQ(openSnap(*gs, "").first, SnapshotStatus::BadInputError);
  EXPECT_EQ(openSnap(*gs, std::string(101, 'n')).first, SnapshotStatus::BadInputError);
  EXPECT_EQ(read(*gs, SnapshotHandle{"MyFileName"}).first, SnapshotStatus::BadInputError);  // not from an open
  EXPECT_EQ(commit(*gs, SnapshotHandle{"MyFileName"}, "d", "x").first, SnapshotStatus::BadInputError);
}

TEST_F(LocalGameServicesTest, EachPlayerHasOwnSnapshotsAndAnotherPlayersHandleIsRefused) {
  auto gs = open();
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  SnapshotHandle ann = openSnap(*gs, "MyFileName").second;
  ASSERT_EQ(commit(*gs, ann, "ann", "ann's progress").first, SnapshotStatus::Success);
  gs->signOut();
  nextName = "Bob";
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  auto [status, bob] = openSnap(*gs, "MyFileName");
  ASSERT_EQ(status, SnapshotStatus::Success);
  EXPECT_EQ(bob.revision, 0);  // Bob has no save yet; Ann's is not his
  EXPECT_EQ(read(*gs, bob).second, "");
  EXPECT_EQ(read(*gs, ann).first, SnapshotStatus::AuthenticationError);
  // Both players use the same snapshot name, so a handle has to be tied to its player; otherwise
  // this would write Ann's bytes into Bob's snapshot. The read below confirms that his is still
  // empty.
  EXPECT_EQ(commit(*gs, ann, "ann", "over bob").first, SnapshotStatus::AuthenticationError);
  EXPECT_EQ(read(*gs, openSnap(*gs, "MyFileName").second).second, "");
}

TEST_F(LocalGameServicesTest, ConcurrentCommitsKeepTheLongerPlayTime) {
  struct Case {
    int64_t firstPlayed, latePlayed;
    SnapshotStatus lateStatus;
    std::string kept;
  };
  // A late commit is judged by play time: 1000 ms against the stored 5000 is refused with
  // InternalError and the first stays, while 5000 against 1000 replaces it.
  const Case cases[] = {{5000, 1000, SnapshotStatus::InternalError, "first"},
                        {1000, 1000, SnapshotStatus::Success, "late"},  // a tie: the newer commit wins
                        {1000, 5000, SnapshotStatus::Success, "late"}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "snap" + std::to_string(n++);
    auto gs = open();
    ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
    // Both handles come from one open and so carry the same revision; a's commit then leaves b's
    // out of date.
    SnapshotHandle a = openSnap(*gs, name).second, b = a;
    a.playedTimeMs = c.firstPlayed;
    b.playedTimeMs = c.latePlayed;
    ASSERT_EQ(commit(*gs, a, "first", "first").first, SnapshotStatus::Success);
    EXPECT_EQ(commit(*gs, b, "late", "late").first, c.lateStatus) << name;  // b was opened before a's commit
    auto [status, now] = openSnap(*gs, name);
    EXPECT_EQ(now.description, c.kept) << name;
    EXPECT_EQ(read(*gs, now).second, c.kept) << name;
  }
}

TEST_F(LocalGameServicesTest, AGarbageFileIsSetAsideAndAFreshDatabaseWorks) {
  writeText(dbPath(), "this is not a database, just some bytes a crashed tool left behind\n");
  LogCapture capture;
  auto gs = open();
  const std::string aside = dbPath() + ".bad-20261224-045007";
  EXPECT_EQ(gs->database().setAsidePath(), aside);
  EXPECT_EQ(capture.errors().size(), 1u);
  EXPECT_TRUE(capture.contains(aside));
  // The damaged file is moved, not rewritten, so its bytes remain for a later look.
  EXPECT_EQ(testutil::readText(aside), "this is not a database, just some bytes a crashed tool left behind\n");
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  EXPECT_TRUE(report(*gs, 1234, "b"));
  EXPECT_EQ(board(*gs, "b").second.top.at(0).score, 1234);

  // A second damaged file on the same second gets its own name; the first one stays.
  gs.reset();
  // SQLite's side files belong to the database just closed and must not be combined with the new
  // contents. Either may be gone already; remove() does not fail on a missing file.
  std::filesystem::remove(dbPath() + "-wal");
  std::filesystem::remove(dbPath() + "-shm");
  writeText(dbPath(), std::string(8192, '\x7f'));
  auto next = open();
  EXPECT_EQ(next->database().setAsidePath(), aside + "-1");
  EXPECT_TRUE(std::filesystem::exists(aside));
}

TEST_F(LocalGameServicesTest, ALockedDatabaseFailsRequestsWithoutLosingState) {
  auto gs = open();
  ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  ASSERT_TRUE(report(*gs, 5000, "b"));
  SnapshotHandle h = openSnap(*gs, "MyFileName").second;
  ASSERT_EQ(commit(*gs, h, "one", "one").first, SnapshotStatus::Success);
  h = openSnap(*gs, "MyFileName").second;

  SqliteDatabase other;  // another process holding the write lock
  ASSERT_EQ(other.open(dbPath(), 0), SqliteDatabase::Outcome::Ok);
  ASSERT_EQ(other.exec("BEGIN EXCLUSIVE"), SqliteDatabase::Outcome::Ok);
  EXPECT_FALSE(report(*gs, 4000, "b"));
  EXPECT_EQ(commit(*gs, h, "two", "two").first, SnapshotStatus::TimeoutError);
  ASSERT_EQ(other.exec("ROLLBACK"), SqliteDatabase::Outcome::Ok);

  // Neither failed request left a part behind, and the same provider and the same handle go on
  // working once the lock is gone, without reopening.
  EXPECT_EQ(board(*gs, "b").second.top.at(0).score, 5000);
  EXPECT_EQ(read(*gs, h).second, "one");
  EXPECT_TRUE(report(*gs, 4000, "b"));
  EXPECT_EQ(commit(*gs, h, "two", "two").first, SnapshotStatus::Success);
  EXPECT_EQ(board(*gs, "b").second.top.at(0).score, 4000);
}

// "All boards" are the game's: thousands of foreign board ids in the file are never read.
TEST_F(LocalGameServicesTest, AllBoardsReadOnlyTheGamesBoards) {
  {
    // Opening the game's own provider first creates the tables that the raw INSERT below fills.
    auto gs = open();
    ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
    ASSERT_TRUE(report(*gs, 30000, "CarpetRally_Easy_01"));
    ASSERT_TRUE(report(*gs, 50000, "CarpetRally_Hard_10"));
  }
  {
    SqliteDatabase raw;  // another program's boards, written straight into the file
    ASSERT_EQ(raw.open(dbPath(), 1000), SqliteDatabase::Outcome::Ok);
    // The recursive query counts i from 1 to 20001: the last row added is made from i = 20000.
    // That gives boards foreign-1 to foreign-20001 with one score each.
    ASSERT_EQ(raw.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20001)"
                       " INSERT INTO scores(board_id, player_id, score, achieved_unix_ms)"
                       " SELECT 'foreign-' || i, 1, i, 0 FROM n"),
              SqliteDatabase::Outcome::Ok)
        << raw.lastError();
  }
  auto gs = open();
  // Limits loadAllLeaderboards() to these ids; in the ranking test above, which sets none, the
  // boards found in the file are returned.
  gs->setGameBoards({"CarpetRally_Hard_10", "CarpetRally_Easy_01", "CarpetRally_Easy_02"});
  ASSERT_EQ(signIn(*gs, true), SignInStatus::Success);
  std::vector<LeaderboardPage> pages;
  LeaderboardStatus status = LeaderboardStatus::InternalError;
  gs->loadAllLeaderboards([&](LeaderboardStatus st, std::vector<LeaderboardPage> p) {
    status = st;
    pages = std::move(p);
  });
  settle(*gs);  // the time it takes: bench/bench_services, BM_AllBoardsWithForeignBoards
  ASSERT_EQ(status, LeaderboardStatus::Success);
  ASSERT_EQ(pages.size(), 2u);  // Easy_02 has no score yet
  EXPECT_EQ(pages[0].boardId, "CarpetRally_Easy_01");
  EXPECT_EQ(pages[1].boardId, "CarpetRally_Hard_10");
  EXPECT_EQ(pages[1].localPlayer.value_or(LeaderboardEntry{}).score, 50000);
}

// A database of a newer schema is left alone, and the one line says why.
TEST_F(LocalGameServicesTest, ANewerSchemaSaysWhyItCannotBeUsed) {
  {
    SqliteDatabase raw;
    ASSERT_EQ(raw.open(dbPath(), 1000), SqliteDatabase::Outcome::Ok);
    // user_version is a number SQLite keeps in the file header for the application; the provider
    // reads its schema version from it.
    ASSERT_EQ(raw.exec("PRAGMA user_version = 7"), SqliteDatabase::Outcome::Ok);
  }
  LogCapture capture;
  auto gs = open();
  EXPECT_EQ(signIn(*gs, false), SignInStatus::InternalError);
  ASSERT_EQ(capture.errors().size(), 1u);
  const std::string line = capture.errors()[0];
  EXPECT_NE(line.find("cannot be used (it was written by a newer version of the game (schema 7"), std::string::npos)
      << line;
  // Empty brackets would mean that the reason was missing from the line.
  EXPECT_EQ(line.find("()"), std::string::npos) << line;
  EXPECT_TRUE(std::filesystem::exists(dbPath()));
}

// A full disk: the line names the cause, not the rollback SQLite had already done itself. A small
// tmpfs is the full disk; where mounting is not allowed the test skips.
TEST_F(LocalGameServicesTest, AFullDiskIsNamedAsTheCause) {
  const std::string disk = folder / "disk";
  std::filesystem::create_directory(disk);
  if (std::system(("mount -t tmpfs -o size=64k tmpfs '" + disk + "' 2>/dev/null").c_str()) != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root and mount rights); the full-disk line is not checked";
  // Unmounts on every way out, failed assertions included, and before the fixture with its folder
  // goes. The databases of the loop are closed by then, as an open file would keep the mount busy.
  struct Unmount {
    std::string at;
    ~Unmount() { (void)std::system(("umount '" + at + "'").c_str()); }
  } unmount{disk};
  std::string lastLine;
  // Fill the disk a little more each round, until opening the database runs out of space (the
  // latest point it can: inside the transaction that writes the schema).
  for (int filler = 0; filler <= 64 && lastLine.empty(); ++filler) {
    std::filesystem::remove_all(disk + "/x");
    std::filesystem::create_directory(disk + "/x");
    writeText(disk + "/x/filler", std::string(std::size_t(filler) * 1024, 'f'));
    LogCapture capture;
    ServicesDatabase db(disk + "/x/" + kGameServicesFileName, {}, clock);
    if (db.ensureOpen() != ServicesDatabase::Outcome::Ok && !capture.errors().empty()) lastLine = capture.errors()[0];
  }
  ASSERT_FALSE(lastLine.empty()) << "the database never ran out of space";
  EXPECT_NE(lastLine.find("database or disk is full"), std::string::npos) << lastLine;
  EXPECT_EQ(lastLine.find("cannot rollback"), std::string::npos) << lastLine;
}

// A process killed in the middle of its requests leaves the state of a whole request: the snapshot
// holds one complete version and the best time one reported value, never a mix, and the file
// opens without being set aside.
TEST_F(LocalGameServicesTest, AKillDuringCommitsLeavesWholeVersions) {
  // The contents follow from n alone, so a mixture of two versions is noticed. For n = 65 this
  // gives "65|" and 65 % 64 = 1 times 97 letters 'n' (65 % 26 = 13); the longest filling is 63 *
  // 97 = 6111 bytes.
  auto version = [](int64_t n) {
    std::string text = std::to_string(n) + "|";
    return text + std::string(std::size_t(n % 64) * 97, char('a' + n % 26));
  };
  {
    // The profile is made here so that the child can sign in silently. This provider is gone
    // before the fork: a SQLite connection must not be carried into a child, and fork() copies
    // just the calling thread, not a worker.
    auto gs = open();
    ASSERT_EQ(signIn(*gs, false), SignInStatus::Success);
  }
  std::mt19937 random(20261224);
  int64_t acknowledged = 0;
  for (int round = 0; round < 10; ++round) {
    // The child sends one byte for each round of answered requests, which tells the parent what
    // must be in the file.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeEnds[0]);
      LocalGameServices gs(dbPath(), clock);
      // nullptr: nobody needs this answer. The open queued after it runs second and so finds the
      // player signed in.
      gs.authenticate(true, nullptr);
      SnapshotHandle h;
      gs.openSnapshot("MyFileName", [&](SnapshotStatus, SnapshotHandle got) { h = got; });
      settle(gs);
      // substr(5) drops "save " from a description such as "save 42"; the first child finds an
      // empty one and starts from 0.
      int64_t n = std::stoll(h.description.empty() ? "0" : h.description.substr(5));
      for (int i = 0; i < 100000; ++i) {  // bounded: the parent kills it long before
        ++n;
        const std::string text = version(n);
        gs.commitSnapshot(h, "save " + std::to_string(n), std::vector<uint8_t>(text.begin(), text.end()),
                          [&](SnapshotStatus, SnapshotHandle got) { h = got; });
        // Falls by one with each commit, so each report is a new best time and the stored best
        // tells which n was reported last.
        gs.reportScore(100000000 - n, "lap", nullptr);
        settle(gs);
        const char done = 1;
        if (::write(pipeEnds[1], &done, 1) != 1) break;
      }
      ::_exit(0);
    }
    ::close(pipeEnds[1]);
    const int wait = std::uniform_int_distribution<int>(1, 30)(random);
    char byte = 0;
    // read() blocks until the child has finished another round, and returns 0 if the child ended
    // early, as the parent has closed its own copy of the writing end. Bytes sent but not read are
    // not counted, so the child may be ahead of this number.
    for (int i = 0; i < wait && ::read(pipeEnds[0], &byte, 1) == 1; ++i) ++acknowledged;
    // SIGKILL cannot be caught, so no destructor runs and nothing is closed in order.
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    // Waits until the process is really gone, and its file locks with it, before the file is
    // opened again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(pipeEnds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child was still committing when killed";

    LogCapture capture;
    auto gs = open();
    EXPECT_TRUE(capture.errors().empty()) << "round " << round;
    ASSERT_EQ(signIn(*gs, true), SignInStatus::Success);
    auto [status2, h] = openSnap(*gs, "MyFileName");
    ASSERT_EQ(status2, SnapshotStatus::Success);
    const int64_t n = std::stoll(h.description.substr(5));
    EXPECT_EQ(read(*gs, h).second, version(n)) << "round " << round;
    EXPECT_GE(n, acknowledged) << "an answered commit is never lost";
    const int64_t best = board(*gs, "lap").second.top.at(0).score;
    // Commit and report are separate requests, so the kill may fall between them and this is a
    // bound, not an equality: with 12 acknowledged, the best is 99999988 or less.
    EXPECT_LE(best, 100000000 - acknowledged) << "round " << round;
    acknowledged = n;  // the next child goes on from what is stored
  }
}

TEST(LocalGameServicesNames, PlayerNamesAreCleaned) {
  // Outer spaces and control characters go, and the rest is cut to 32 bytes without splitting a
  // UTF-8 character: 31 x plus the two bytes of é would make 33, so é is dropped, and the yy
  // behind it do not move up.
  const std::pair<std::string, std::string> cases[] = {
      {"  Ann  ", "Ann"},
      {"A\tn\nn\x7f", "Ann"},
      {"   ", ""},
      {std::string(40, 'x'), std::string(32, 'x')},
      {std::string(31, 'x') + "\xc3\xa9" + "yy", std::string(31, 'x')},  // é would be split at byte 32
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(cleanPlayerName(in), out) << in;
  EXPECT_FALSE(LocalGameServices::defaultPlayerName().empty());
}

}  // namespace
}  // namespace cr
