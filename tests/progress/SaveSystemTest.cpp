#include "progress/SaveSystem.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/core/Log.h"
#include "progress/MainLevelManager.h"
#include "progress/SaveCodec.h"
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

// The save file's names in the folder other than the save itself.
std::vector<std::string> setAsideFiles(const TempFolder& dir) {
  std::vector<std::string> out;
  for (const std::string& n : folderEntries(dir.path()))
    if (n.rfind("playerSave.vardoData.bad-", 0) == 0) out.push_back(n);
  return out;
}

TEST(SaveSystem, UnreadableFileIsSetAsideBeforeTheNextSave) {
  struct Case {
    const char* what;
    std::string bytes;  // the save file's content; "/" makes it a folder
  };
  const Case cases[] = {
      {"garbage", std::string("\0\1\0\0\0\xff\xff", 7)},
      {"empty", ""},
      {"cut short", std::string(reinterpret_cast<const char*>(encodePlayerData(progressFor(3)).data()), 200)},
      {"a folder", "/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder dir;
    const std::string path = SaveSystem::savePath(dir.path());
    if (c.bytes == "/") std::filesystem::create_directory(path);
    else testutil::writeText(path, c.bytes);
    MainLevelManager m;
    m.Coins = 77;
    LogCapture log;
    ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
    EXPECT_EQ(log.lines().size(), 1u);
    ASSERT_EQ(setAsideFiles(dir).size(), 1u);
    const std::string kept = dir / setAsideFiles(dir)[0];
    EXPECT_TRUE(log.contains(kept));
    EXPECT_EQ(kept.size(), path.size() + std::string(".bad-YYYYMMDD-HHMMSS").size());
    if (c.bytes == "/") EXPECT_TRUE(std::filesystem::is_directory(kept));
    else EXPECT_EQ(testutil::readText(kept), c.bytes);
    EXPECT_EQ(SaveSystem::readSaveFile(path)->Coins, 77);

    // A save over a readable file sets nothing aside.
    ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
    EXPECT_EQ(setAsideFiles(dir).size(), 1u);
    EXPECT_EQ(log.lines().size(), 1u);
  }
}

TEST(SaveSystem, OnlyTheNewestThreeSetAsideFilesStay) {
  TempFolder dir;
  const std::string save = SaveSystem::savePath(dir.path());
  // Older set-asides: "-10" is newer than "-2" of the same second; the other names are not ours.
  for (const char* old : {".bad-20200101-000000", ".bad-20200101-000000-2", ".bad-20200101-000000-10",
                          ".bad-20210101-000000", ".bad-notes", ".bad-20200101-000000.txt"})
    testutil::writeText(save + old, "old");
  testutil::writeText(save, "not a save");
  MainLevelManager m;
  ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
  std::vector<std::string> left = setAsideFiles(dir);
  ASSERT_EQ(left.size(), 5u);
  EXPECT_EQ(left[0], "playerSave.vardoData.bad-20200101-000000-10");
  EXPECT_EQ(left[1], "playerSave.vardoData.bad-20200101-000000.txt");
  EXPECT_EQ(left[2], "playerSave.vardoData.bad-20210101-000000");
  EXPECT_EQ(testutil::readText(dir / left[3]), "not a save");  // the one set aside now
  EXPECT_EQ(left[4], "playerSave.vardoData.bad-notes");

  // Another one (in the same second it takes "-1"): the oldest of ours goes.
  testutil::writeText(save, "again not a save");
  ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
  left = setAsideFiles(dir);
  ASSERT_EQ(left.size(), 5u);
  EXPECT_EQ(left[0], "playerSave.vardoData.bad-20200101-000000.txt");
  EXPECT_EQ(left[1], "playerSave.vardoData.bad-20210101-000000");
  EXPECT_EQ(testutil::readText(dir / left[2]), "not a save");
  EXPECT_EQ(testutil::readText(dir / left[3]), "again not a save");
  EXPECT_EQ(left[4], "playerSave.vardoData.bad-notes");
}

// An intact save the game cannot open (another user's permissions; a symbolic-link loop gives the
// same open failure even to root) is not damaged: it is never set aside, so starts in a row can
// never prune it away, and nothing is saved over it for the rest of the run.
TEST(SaveSystem, ASaveThatCannotBeOpenedIsLeftAsItIsAndNotSavedOver) {
  struct Case {
    const char* what;
    bool symlinkLoop;
  };
  for (const Case& c : {Case{"permissions", false}, Case{"symlink loop", true}}) {
    SCOPED_TRACE(c.what);
    if (!c.symlinkLoop && ::geteuid() == 0) {
      std::printf("permissions case skipped: root opens any file; the symlink loop covers the same path\n");
      continue;
    }
    TempFolder dir;
    const std::string path = SaveSystem::savePath(dir.path());
    const std::vector<uint8_t> real = encodePlayerData(progressFor(5));
    if (c.symlinkLoop) {
      ASSERT_EQ(::symlink("playerSave.vardoData", path.c_str()), 0);
    } else {
      testutil::writeText(path, std::string(real.begin(), real.end()));
      ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    }
    MainLevelManager m;
    m.Coins = 1;
    LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadPlayer(dir.path()));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("cannot be opened")) << log.lines()[0];
    EXPECT_TRUE(log.contains("not saved over it")) << log.lines()[0];
    for (int start = 0; start < 4; ++start) EXPECT_FALSE(SaveSystem::SavePlayer(dir.path(), m));
    EXPECT_EQ(log.lines().size(), 1u) << "said once a run";
    EXPECT_TRUE(setAsideFiles(dir).empty());
    if (c.symlinkLoop) {
      EXPECT_TRUE(std::filesystem::is_symlink(path));
    } else {
      // Readable again, the file still holds the progress; this run still does not write over it.
      ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
      EXPECT_EQ(SaveSystem::readSaveFile(path), progressFor(5));
      EXPECT_FALSE(SaveSystem::SavePlayer(dir.path(), m));
      EXPECT_EQ(SaveSystem::readSaveFile(path), progressFor(5));
    }
  }
}

TEST(SaveSystem, PruningNeverRemovesASetAsideCopyThatStillLoads) {
  TempFolder dir;
  const std::string save = SaveSystem::savePath(dir.path());
  const std::vector<uint8_t> valid = encodePlayerData(progressFor(9));
  for (const char* old :
       {".bad-20200101-000000", ".bad-20200102-000000", ".bad-20200103-000000", ".bad-20200104-000000"})
    testutil::writeText(save + old, std::string(valid.begin(), valid.end()));
  testutil::writeText(save + ".bad-20190101-000000", "damaged long ago");
  testutil::writeText(save, "not a save");
  MainLevelManager m;
  ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
  const std::vector<std::string> left = setAsideFiles(dir);
  ASSERT_EQ(left.size(), 5u);  // the four that load, and the one set aside now; the oldest damaged one goes
  EXPECT_EQ(left[0], "playerSave.vardoData.bad-20200101-000000");
  EXPECT_EQ(SaveSystem::readSaveFile(dir / left[0]), progressFor(9));
}

// A save holding exactly the bytes already on disk leaves the file alone (no rewrite, no syncs);
// any change is still written by a fresh file renamed into place.
TEST(SaveSystem, UnchangedProgressLeavesTheFileAloneAndAChangeReplacesIt) {
  TempFolder dir;
  MainLevelManager m;
  m.takeOver(progressFor(5));
  ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
  const std::string path = SaveSystem::savePath(dir.path());
  const timespec old[2] = {{1000000000, 0}, {1000000000, 0}};  // an mtime no write could leave
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
  struct stat before {};
  ASSERT_EQ(::stat(path.c_str(), &before), 0);

  ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
  struct stat same {};
  ASSERT_EQ(::stat(path.c_str(), &same), 0);
  EXPECT_EQ(same.st_ino, before.st_ino);
  EXPECT_EQ(same.st_mtim.tv_sec, old[1].tv_sec);

  m.Coins += 1;
  ASSERT_TRUE(SaveSystem::SavePlayer(dir.path(), m));
  struct stat changed {};
  ASSERT_EQ(::stat(path.c_str(), &changed), 0);
  EXPECT_NE(changed.st_mtim.tv_sec, old[1].tv_sec);
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"playerSave.vardoData"});
  std::optional<PlayerData> loaded = SaveSystem::LoadPlayer(dir.path());
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Coins, m.Coins);
}
