/*
 * Checks that the recording double builds its leaderboards from the scores reported to it and
 * hands them over only when polled. Queries made while signed out end in an authentication error.
 */
#include <gtest/gtest.h>

#include "platform/services/GameServices.h"

namespace cr {
namespace {

// The offline double answers board queries from what it recorded, on the next poll only.
TEST(RecordingGameServices, BoardsComeFromTheRecordedReports) {
  RecordingGameServices gs;
  // Stays empty if the callback never runs, so a lost answer fails the comparison too.
  std::optional<LeaderboardStatus> signedOut;
  gs.loadLeaderboard("b", 5, [&](LeaderboardStatus s, LeaderboardPage) { signedOut = s; });
  gs.poll();
  EXPECT_EQ(signedOut, LeaderboardStatus::AuthenticationError);

  gs.setSignedIn(true);
  gs.reportScore(3000, "b", nullptr);
  gs.reportScore(2000, "b", nullptr);
  gs.reportScore(2500, "c", nullptr);
  LeaderboardPage page;
  std::vector<LeaderboardPage> all;
  gs.loadLeaderboard("b", 5, [&](LeaderboardStatus, LeaderboardPage p) { page = std::move(p); });
  gs.loadAllLeaderboards([&](LeaderboardStatus, std::vector<LeaderboardPage> p) { all = std::move(p); });
  EXPECT_TRUE(all.empty());  // not before poll()
  gs.poll();
  // Two reports to "b" leave one entry, 2000.
  ASSERT_EQ(page.top.size(), 1u);
  EXPECT_EQ(page.top[0].score, 2000);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1].boardId, "c");
  EXPECT_EQ(all[1].localPlayer.value_or(LeaderboardEntry{}).score, 2500);
}

}  // namespace
}  // namespace cr
