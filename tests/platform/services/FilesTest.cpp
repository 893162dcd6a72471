/*
 * Exercises the file helpers against a real file system: atomic writing, bounded reading, folder
 * creation and the choice of data and config folders. Each test works in its own temporary folder
 * and checks what is left on disk as well as the return value, so a stray temporary file or a
 * replaced link is noticed. The folder tests steer DataFolders::resolve through environment
 * variables, which ScopedEnv sets and restores around each case. Failures are expected to be
 * reported through the error string, or as a log line from resolve.
 */
#include "platform/services/Files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>

#include "platform/core/Log.h"
#include "support/TempFolder.h"

namespace cr {
namespace {

using testutil::folderEntries;
using testutil::readText;
using testutil::TempFolder;
using testutil::writeText;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied before setenv, which may invalidate the pointer from getenv. A null
  // value removes the variable for the scope.
  ScopedEnv(const char* name, const char* value) : _name(name) {
    if (const char* old = std::getenv(name)) _old = old;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~ScopedEnv() {
    // An empty optional means the variable did not exist, which differs from one set to an empty
    // string, so it is removed again.
    if (_old) ::setenv(_name.c_str(), _old->c_str(), 1);
    else ::unsetenv(_name.c_str());
  }

 private:
  std::string _name;
  std::optional<std::string> _old;
};

TEST(WriteFileAtomically, ReplacesContentAndLeavesOnlyTheFile) {
  TempFolder dir;
  const std::string path = dir / "save.bin";
  // The explicit length 5 keeps the bytes after the embedded NUL; a plain C string would end after
  // the "a".
  const std::string binary("a\0b\xff\n", 5);
  // The contents get shorter down to nothing, so a write that left the tail of the previous
  // content would show.
  for (const std::string& bytes : {std::string("old content that is longer"), binary, std::string()}) {
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, bytes, &error)) << error;
    EXPECT_EQ(readText(path), bytes);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"save.bin"});
  }
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "game files are private to the user";
}

TEST(WriteFileAtomically, FailureSaysWhyAndKeepsWhatWasThere) {
  TempFolder dir;
  std::string error;
  EXPECT_FALSE(writeFileAtomically(dir / "missing/save.bin", "x", &error));
  EXPECT_NE(error.find("missing/save.bin"), std::string::npos) << error;

  // A folder where the file should be: the rename fails and the folder is untouched.
  ::mkdir((dir / "taken").c_str(), 0700);
  // A file inside makes the folder non-empty and gives the test something to check for loss
  // afterwards.
  writeText(dir / "taken/inside", "keep");
  // Emptied because the first failure filled it; otherwise the next check would pass on the old
  // message.
  error.clear();
  EXPECT_FALSE(writeFileAtomically(dir / "taken", "x", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(readText(dir / "taken/inside"), "keep");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"taken"}) << "no temporary left behind";
}

// A link is written through (the link stays, its target changes); whatever is not a regular file
// at the end (a device, a FIFO) is refused and left as it is, where a rename would replace it.
TEST(WriteFileAtomically, WritesThroughLinksAndRefusesWhatIsNotARegularFile) {
  TempFolder dir;
  ::mkdir((dir / "real").c_str(), 0700);
  writeText(dir / "real/save.bin", "old");
  // A relative target is resolved from the folder of the link, not from the working directory.
  // link2 adds a second hop: link2, link, real/save.bin.
  ASSERT_EQ(::symlink("real/save.bin", (dir / "link").c_str()), 0);
  ASSERT_EQ(::symlink("link", (dir / "link2").c_str()), 0);
  // The target does not exist yet, so writing through this link has to create real/new.bin.
  ASSERT_EQ(::symlink("real/new.bin", (dir / "dangling").c_str()), 0);
  std::string error;
  ASSERT_TRUE(writeFileAtomically(dir / "link2", "new", &error)) << error;
  EXPECT_EQ(readText(dir / "real/save.bin"), "new");
  ASSERT_TRUE(writeFileAtomically(dir / "dangling", "made", &error)) << error;
  EXPECT_EQ(readText(dir / "real/new.bin"), "made");
  struct stat st {};
  for (const char* link : {"link", "link2", "dangling"}) {
    // lstat looks at the link itself; stat would follow it and could not tell whether the link had
    // been replaced by a file.
    ASSERT_EQ(::lstat((dir / link).c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << link;
  }

  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/null", (dir / "device").c_str()), 0);
  // A link to itself never reaches a file, so following links has to end in an error and not in an
  // endless loop.
  ASSERT_EQ(::symlink("loop", (dir / "loop").c_str()), 0);
  for (const char* name : {"fifo", "device", "loop"}) {
    // Cleared on each round so that every name has to produce its own message.
    error.clear();
    EXPECT_FALSE(writeFileAtomically(dir / name, "x", &error)) << name;
    EXPECT_FALSE(error.empty()) << name;
  }
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(::lstat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(folderEntries(dir.path()),
            (std::vector<std::string>{"dangling", "device", "fifo", "link", "link2", "loop", "real"}))
      << "no temporary left behind";
}

TEST(ReadFile, ReadsRegularFilesUpToTheLimit) {
  TempFolder dir;
  // Ten digits, a NUL and four letters make 15 bytes, so the limits 15 and 14 below sit on either
  // side of the exact size.
  const std::string bytes("0123456789\0tail", 15);
  writeText(dir / "f", bytes);
  EXPECT_EQ(readFile(dir / "f", 15), bytes);
  EXPECT_EQ(readFile(dir / "f", 1000), bytes);
  std::string error;
  EXPECT_EQ(readFile(dir / "f", 14, &error), std::nullopt);
  EXPECT_NE(error.find("larger"), std::string::npos) << error;
  writeText(dir / "empty", "");
  // An empty file is a successful read even with limit 0: the result holds an empty string and is
  // not nullopt.
  EXPECT_EQ(readFile(dir / "empty", 0), "");
}

// A file holding more than its size says (kernel files report 0 bytes) is read to its end, and
// the limit still holds for the bytes found past the stated size.
TEST(ReadFile, ReadsPastTheStatedSizeWithinTheLimit) {
  const std::optional<std::string> status = readFile("/proc/self/status", 1 << 20);
  ASSERT_TRUE(status);
  // rfind with position 0 looks only at the start, so this is a prefix test.
  EXPECT_EQ(status->rfind("Name:", 0), 0u);
  EXPECT_EQ(status->back(), '\n');
  // The stated size of 0 would fit the limit of 10, so the refusal has to come from counting the
  // bytes actually read.
  EXPECT_EQ(readFile("/proc/self/status", 10), std::nullopt);
}

TEST(ReadFile, RefusesWhatIsNotARegularFileWithoutBlocking) {
  TempFolder dir;
  ::mkdir((dir / "folder").c_str(), 0700);
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);  // no writer: a blocking open would hang here
  for (const char* name : {"missing", "folder", "fifo"}) {
    std::string error;
    EXPECT_EQ(readFile(dir / name, 1000, &error), std::nullopt) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

TEST(MakeFolders, CreatesEveryMissingLevelPrivately) {
  TempFolder dir;
  const std::string deep = dir / "a/b/c";
  ASSERT_TRUE(makeFolders(deep));
  EXPECT_TRUE(makeFolders(deep + "/")) << "existing folders are fine";
  // Every level is checked, because setting the mode on the deepest folder alone would leave a and
  // a/b open to others.
  for (const std::string& p : {dir / "a", dir / "a/b", deep}) {
    struct stat st {};
    ASSERT_EQ(::stat(p.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << p;
  }
  writeText(dir / "file", "x");
  std::string error;
  // An existing path is fine only if it is a folder: a regular file fails both as the last level
  // and as a parent.
  EXPECT_FALSE(makeFolders(dir / "file", &error));
  EXPECT_FALSE(makeFolders(dir / "file/sub", &error));
}

TEST(DataFolders, FollowsXdgHomeAndOverride) {
  TempFolder dir;
  struct Case {
    const char* name;
    const char* xdgData;    // relative to dir, nullptr: unset
    const char* xdgConfig;  // relative to dir, "rel": a relative value, which must be ignored
    const char* override_;  // relative to dir
    std::string expectData, expectConfig;
  };
  // The override is used as it is, without the game's name appended, for both folders and ahead of
  // the XDG values. Its trailing slash is dropped: "over/" gives "over".
  const std::vector<Case> cases = {
      {"home only", nullptr, nullptr, nullptr, "home/.local/share/carpet-rally", "home/.config/carpet-rally"},
      {"xdg set", "xd", "xc", nullptr, "xd/carpet-rally", "xc/carpet-rally"},
      {"relative xdg ignored", "rel", "rel", nullptr, "home/.local/share/carpet-rally", "home/.config/carpet-rally"},
      {"override wins", "xd", "xc", "over/", "over", "over"},
  };
  for (const Case& c : cases) {
    // Turns a table entry into the value to set: null stays unset, "rel" becomes a relative path,
    // and "xd" becomes the folder xd inside dir.
    auto abs = [&](const char* v) -> std::optional<std::string> {
      if (!v) return std::nullopt;
      return std::string(v) == "rel" ? std::string("relative/path") : dir / v;
    };
    const auto data = abs(c.xdgData), config = abs(c.xdgConfig);
    // These guards live for one loop round, so no case inherits the variables of the one before
    // it.
    ScopedEnv home("HOME", (dir / "home").c_str());
    ScopedEnv xdgData("XDG_DATA_HOME", data ? data->c_str() : nullptr);
    ScopedEnv xdgConfig("XDG_CONFIG_HOME", config ? config->c_str() : nullptr);
    const std::optional<std::string> over = abs(c.override_);
    LogCapture capture;
    const DataFolders folders = DataFolders::resolve(over ? over->c_str() : nullptr);
    EXPECT_EQ(folders.data, dir / c.expectData) << c.name;
    EXPECT_EQ(folders.config, dir / c.expectConfig) << c.name;
    struct stat st {};
    EXPECT_EQ(::stat(folders.data.c_str(), &st), 0) << c.name << ": data folder created";
    EXPECT_EQ(::stat(folders.config.c_str(), &st), 0) << c.name << ": config folder created";
    // Nothing is logged, even when a relative XDG value is passed over.
    EXPECT_TRUE(capture.lines().empty()) << c.name;
  }
}

TEST(DataFolders, UncreatableFolderIsOneLogLine) {
  TempFolder dir;
  writeText(dir / "blocker", "a file where a folder should be");
  LogCapture capture;
  // The parent is a regular file, so the folder cannot be created. The path is still returned, and
  // data and config sharing it must not double the log line.
  const DataFolders folders = DataFolders::resolve((dir / "blocker/sub").c_str());
  EXPECT_EQ(folders.data, dir / "blocker/sub");
  EXPECT_EQ(capture.count("cannot create game folder"), 1);
}

}  // namespace
}  // namespace cr
