// Crash-safe replacement and bounded reading of the save file.
#include "progress/SaveFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "progress/SaveCodec.h"
#include "support/TempFolder.h"

namespace cr {
namespace {

using testutil::folderEntries;
using testutil::readText;
using testutil::TempFolder;
using testutil::writeText;

// Exercises replacing a file through writeFileAtomically and reading it back through readWholeFile
// under a size limit. Each test works in its own TempFolder and checks the content left behind,
// and several also list the folder to show that no temporary file stays. Two tests fork a child to
// make a write fail or to kill the writer, and the parent inspects the file only after waitpid.
// The helper here returns a view that owns nothing, so its string must live until the call using
// it has ended.
std::span<const uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(SaveFile, ReplacesTheFileAndLeavesNothingElse) {
  TempFolder dir;
  const std::string path = dir / "playerSave.vardoData";
  writeText(path, "old");
  std::string error;
  ASSERT_TRUE(writeFileAtomically(path, bytesOf("new content"), true, &error)) << error;
  EXPECT_TRUE(error.empty());
  EXPECT_EQ(readText(path), "new content");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"playerSave.vardoData"});
  // An empty span is a valid content and leaves an empty file, not a missing one. The error
  // pointer may be omitted.
  ASSERT_TRUE(writeFileAtomically(path, {}, false));
  EXPECT_EQ(readText(path), "");
}

TEST(SaveFile, FailureKeepsTheOldFile) {
  TempFolder dir;
  std::string error;
  // A folder that does not exist.
  EXPECT_FALSE(writeFileAtomically(dir / "missing/save", bytesOf("x"), true, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{});

  // The target is a folder: refused before any temporary file is made.
  ::mkdir((dir / "taken").c_str(), 0700);
  writeText(dir / "taken/inside", "kept");
  // The first failure filled this string, so it is emptied to make the next check see only the new
  // message.
  error.clear();
  EXPECT_FALSE(writeFileAtomically(dir / "taken", bytesOf("x"), true, &error));
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"taken"});
  EXPECT_EQ(readText(dir / "taken/inside"), "kept");
}

TEST(SaveFile, WriteErrorMidwayKeepsTheOldFile) {
  // A file-size limit makes write() fail part-way (as a full disk would), also for root. In a
  // child, so the limit does not leak into the other tests.
  TempFolder dir;
  const std::string path = dir / "save";
  writeText(path, "the old save");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // write() return an error that the code under test can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{1000, 1000};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    // The 5000 bytes cannot fit under the limit of 1000. The child reports only through its exit
    // code, 0 when the call failed with an error naming the write, and _exit runs no destructors,
    // so its copy of dir leaves the parent's folder alone.
    const bool ok = writeFileAtomically(path, bytesOf(std::string(5000, 'n')), true, &error);
    ::_exit(!ok && error.find("write") != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(readText(path), "the old save");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"save"});
}

TEST(SaveFile, ReadIsBoundedAndTakesOnlyRegularFiles) {
  TempFolder dir;
  writeText(dir / "f", "12345");
  // The limit is inclusive: five bytes pass at 5, while at 4 the read is refused rather than cut
  // short.
  EXPECT_EQ(readWholeFile(dir / "f", 5), (std::vector<uint8_t>{'1', '2', '3', '4', '5'}));
  EXPECT_FALSE(readWholeFile(dir / "f", 4));
  EXPECT_FALSE(readWholeFile(dir / "nothing", 100));
  EXPECT_FALSE(readWholeFile(dir.path(), 100));
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  EXPECT_FALSE(readWholeFile(dir / "fifo", 100));  // and does not block
  writeText(dir / "empty", "");
  // An empty file gives an empty vector, which is distinct from the empty optional of a failed
  // read.
  EXPECT_EQ(readWholeFile(dir / "empty", 0), std::vector<uint8_t>{});
}

PlayerData record(int32_t coins, std::size_t records) {
  PlayerData d;
  d.Coins = coins;
  d.EasyLevels = RefArray<int32_t>(43, coins);
  d.EasyRecords = RefArray<float>(records, 1.5f);
  return d;
}

// A writer killed at random moments leaves one of the two records it alternates, never a mix.
TEST(SaveFile, KilledWriterLeavesAWholeRecord) {
  TempFolder dir;
  const std::string path = dir / "playerSave.vardoData";
  // The records differ in content and greatly in size, 43 floats against 20000, so a cut or mixed
  // file cannot equal either.
  const std::vector<uint8_t> a = encodePlayerData(record(1, 43)), b = encodePlayerData(record(2, 20000));
  // Puts a whole record in place before the first kill, since a child may die before finishing any
  // write.
  ASSERT_TRUE(writeFileAtomically(path, a, false));
  std::mt19937 random(12345);
  for (int round = 0; round < 20; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);  // never outlive the test
      // Even rounds write b and odd ones a; the flag is true for every fourth write, starting with
      // the first.
      for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i)
        writeFileAtomically(path, i % 2 ? a : b, i % 4 == 0);
      ::_exit(0);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(200, 20000)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // The child must be gone before the file is read, or it could still replace it.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The limit of 1048576 bytes is well above the larger record, whose floats take 80000.
    const std::optional<std::vector<uint8_t>> left = readWholeFile(path, 1 << 20);
    ASSERT_TRUE(left) << "round " << round;
    EXPECT_TRUE(*left == a || *left == b) << "round " << round << ": " << left->size() << " bytes";
    ASSERT_TRUE(decodePlayerData(*left)) << "round " << round;
  }
}

}  // namespace
}  // namespace cr
