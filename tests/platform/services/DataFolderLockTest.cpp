// One game per data folder: the advisory lock a running game holds and the tools respect.
#include "platform/services/DataFolderLock.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"

using namespace cr;

TEST(DataFolderLock, ASecondHolderIsTurnedAwayUntilTheFirstLetsGo) {
  test::TempDir data;
  std::optional<DataFolderLock> first, second;
  ASSERT_EQ(DataFolderLock::acquire(data.path(), first), DataFolderLock::Result::Locked);
  EXPECT_EQ(DataFolderLock::acquire(data.path(), second), DataFolderLock::Result::HeldElsewhere);
  EXPECT_FALSE(second);
  EXPECT_FALSE(DataFolderLock::acquireIfUsed(data.path(), second));
  first.reset();
  EXPECT_EQ(DataFolderLock::acquire(data.path(), second), DataFolderLock::Result::Locked);
  EXPECT_TRUE(std::filesystem::exists(data.file(DataFolderLock::kFileName)));
}

TEST(DataFolderLock, ToolsLeaveFoldersNoGameUsedAsTheyAre) {
  test::TempDir data;
  std::optional<DataFolderLock> tool, game;
  EXPECT_TRUE(DataFolderLock::acquireIfUsed(data.path(), tool));
  EXPECT_FALSE(tool);
  EXPECT_FALSE(std::filesystem::exists(data.file(DataFolderLock::kFileName)));
  // A folder a game used: the tool holds the lock while it writes, so no game starts meanwhile.
  ASSERT_EQ(DataFolderLock::acquire(data.path(), game), DataFolderLock::Result::Locked);
  game.reset();
  EXPECT_TRUE(DataFolderLock::acquireIfUsed(data.path(), tool));
  EXPECT_TRUE(tool);
  EXPECT_EQ(DataFolderLock::acquire(data.path(), game), DataFolderLock::Result::HeldElsewhere);
}

TEST(DataFolderLock, AFolderThatCannotHoldALockFileFails) {
  std::optional<DataFolderLock> lock;
  std::string why;
  EXPECT_EQ(DataFolderLock::acquire("/no/such/folder", lock, &why), DataFolderLock::Result::Failed);
  EXPECT_NE(why.find("/no/such/folder/carpet-rally.lock"), std::string::npos) << why;
}
