/*
 * Runs the services command-line tool against a fake server held by the test and checks exit
 * codes, printed text and files. A shared fixture gives each test its own server and data folder.
 * Signing in means writing a token file into that folder, so whether a run counts as signed in
 * depends on whether it comes before or after that step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/CloudSaveString.h"
#include "platform/http/ServicesToken.h"
#include "platform/services/Culture.h"
#include "progress/MainLevelManager.h"
#include "progress/PlayerData.h"
#include "support/FakeServicesServer.h"
#include "support/ServicesToolRun.h"
#include "support/TempFolder.h"

namespace cr {
namespace {

using testutil::FakeServicesServer;
using testutil::runServicesTool;
using testutil::TempFolder;
using testutil::ToolRun;

constexpr const char* kBoard = "CarpetRally_Easy_03";

struct RemoteTool : ::testing::Test {
  RemoteTool() {
    // The two tokens are 64 characters long and differ only in the last one.
    server.players[1] = {"Ann", std::string(63, 'a') + "1"};
    server.players[2] = {"Bob", std::string(63, 'a') + "2"};
    // Times are in milliseconds and the shortest ranks first: 40100 prints as 0:40.100 and puts
    // Bob above Ann's 44516, although Ann has the lower player id.
    server.boards[kBoard][1] = {44516, "r1"};
    server.boards[kBoard][2] = {40100, "r2"};
  }
  // Stores Ann's id and token together with this server's address, using the same token the
  // fixture gave the server for player 1.
  void signInAsAnn() {
    ServicesToken(data / ServicesToken::kFileName).write(server.url(), {1, server.players[1].token});
  }
  FakeServicesServer server;
  TempFolder data;
};

TEST_F(RemoteTool, BoardsComeFromTheServerWithTheCallersOwnRank) {
  ToolRun all = runServicesTool({"boards", "--services", server.url(), "--data-dir", data.path()});
  ASSERT_EQ(all.code, 0) << all.err;
  EXPECT_EQ(all.out,
            "CarpetRally_Easy_03 (Easy level 3): 2 entries\n"
            "     1  0:40.100  Bob\n"
            "     2  0:44.516  Ann\n"
            "  you: not signed in\n");
  signInAsAnn();
  // The setting in the data folder chooses the server as --services does.
  testutil::writeText(data / "services-url", server.url() + "\n");
  ToolRun one = runServicesTool({"boards", kBoard, "--data-dir", data.path()});
  ASSERT_EQ(one.code, 0) << one.err;
  EXPECT_NE(one.out.find("  you: rank 2, 0:44.516\n"), std::string::npos) << one.out;
  // A board name the server does not hold ends with code 1, even for a signed-in player.
  EXPECT_EQ(runServicesTool({"boards", "CarpetRally_Nope_01", "--data-dir", data.path()}).code, 1);
}

TEST_F(RemoteTool, TheCloudSaveGoesToTheServerAndComesBack) {
  MainLevelManager store;
  store.ownFirstItems();
  store.createMissingRecords();
  PlayerData d = store.toPlayerData();
  // A distinctive coin count makes this save differ from a freshly created one.
  d.Coins = 1234;
  // Built with the invariant culture, so the imports below must name the same one.
  const std::string save = buildCloudSaveString(d, Culture::invariant());
  testutil::writeText(data / "in.txt", save);
  ToolRun refused = runServicesTool({"snapshot", "import", data / "in.txt", "--services", server.url(), "--data-dir",
                                     data.path(), "--culture", "invariant"});
  EXPECT_EQ(refused.code, 1);  // nobody signed in on this computer
  EXPECT_NE(refused.err.find("not signed in"), std::string::npos) << refused.err;
  signInAsAnn();
  ToolRun in = runServicesTool({"snapshot", "import", data / "in.txt", "--services", server.url(), "--data-dir",
                                data.path(), "--culture", "invariant"});
  ASSERT_EQ(in.code, 0) << in.err;
  ToolRun out =
      runServicesTool({"snapshot", "export", data / "out.txt", "--services", server.url(), "--data-dir", data.path()});
  ASSERT_EQ(out.code, 0) << out.err;
  // The export must match the imported text byte for byte, not merely hold equal values.
  EXPECT_EQ(testutil::readText(data / "out.txt"), save);
}

TEST_F(RemoteTool, AServerTheGameMayNotTalkToIsRefusedWithOneLine) {
  // Plain http to a remote host name is the case refused here.
  ToolRun r = runServicesTool({"boards", "--services", "http://rally.example.org", "--data-dir", data.path()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("use https"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace cr
