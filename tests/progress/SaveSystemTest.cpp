#include "progress/SaveSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"
#include "support/TempFolder.h"

using namespace cr;
using testutil::folderEntries;
using testutil::TempFolder;

namespace {

// Progress number i, different in size and content for every i, so a file that mixed two saves
// or was cut short could not pass for either.
PlayerData progressFor(int32_t i) {
  MainLevelManager m;
  m.Coins = i;
  m.SkipsAmount = -i;
  m.Stickers = RefArray<bool>(std::size_t(36 + i % 40), i % 2 == 0);
  m.EasyRecords.set(i % 43, float(i) + 0.25f);
  m.HardLevels.set(i % 43, i);
  return m.toPlayerData();
}

}  // namespace

TEST(SaveSystem, FileSitsInTheDataFolderUnderItsFixedName) {
  EXPECT_EQ(SaveSystem::savePath("/data/app"), "/data/app/playerSave.vardoData");
  TempFolder dir;
  MainLevelManager m;
  ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"playerSave.vardoData"});
}

TEST(SaveSystem, NoDataFolderWritesNothingAnywhere) {
  MainLevelManager m;
  LogCapture log;
  EXPECT_FALSE(SaveSystem::SavePlayer("", m));
  EXPECT_FALSE(SaveSystem::LoadPlayer(std::string()));
  EXPECT_EQ(log.lines().size(), 2u);
}

TEST(SaveSystem, LoadRemovesTemporariesOfAnInterruptedSave) {
  TempFolder dir;
  MainLevelManager m;
  m.Coins = 9;
  ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
  testutil::writeText(dir / "playerSave.vardoData.tmp-a1B2c3", "half a save");
  testutil::writeText(dir / "prefs.json", "{}");
  std::optional<PlayerData> d = SaveSystem::LoadPlayer(dir.path());
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Coins, 9);
  EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"playerSave.vardoData", "prefs.json"}));
}

// A process saving in a loop is killed at random moments; every file it leaves behind loads, with
// the progress of the last save it finished or of the one it was in the middle of.
TEST(SaveSystem, KilledWhileSavingLeavesTheLastOrThePreviousProgress) {
  TempFolder dir;
  {
    MainLevelManager m;
    m.takeOver(progressFor(0));
    ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
  }
  std::mt19937 rng(20260101);
  int32_t base = 0;
  int finishedSaves = 0;
  for (int round = 0; round < 40; ++round) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      MainLevelManager store;
      for (int32_t i = base + 1;; ++i) {
        store.takeOver(progressFor(i));
        if (!SaveSystem::SavePlayer(dir.path(), store)) ::_exit(3);
        if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);  // i is on disk
      }
    }
    ::close(fds[1]);
    ::usleep(std::uniform_int_distribution<int>(0, 15000)(rng));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped on its own with " << WEXITSTATUS(status);
    int32_t last = base, i = 0;
    while (::read(fds[0], &i, sizeof i) == sizeof i) {
      last = i;
      ++finishedSaves;
    }
    ::close(fds[0]);

    std::optional<PlayerData> loaded = SaveSystem::LoadPlayer(dir.path());
    ASSERT_TRUE(loaded) << "round " << round;
    ASSERT_TRUE(loaded->Coins == last || loaded->Coins == last + 1)
        << "round " << round << ": file holds " << loaded->Coins << ", last finished save " << last;
    EXPECT_EQ(*loaded, progressFor(loaded->Coins));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"playerSave.vardoData"});
    base = loaded->Coins;
  }
  EXPECT_GT(finishedSaves, 0) << "the kills all came before any save finished";
}
