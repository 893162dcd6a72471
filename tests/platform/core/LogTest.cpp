// The log file: only a regular file is opened, it rotates, and a line said again and again is
// written once with a count.
#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

using namespace cr;

namespace {
std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Writes to the file only (a capture keeps the terminal quiet) and closes the file afterwards.
struct FileLog {
  explicit FileLog(const std::string& path) { ok = log::setFile(path); }
  ~FileLog() { log::setFile(""); }
  LogCapture quiet;
  bool ok = false;
};
}  // namespace

TEST(Log, ARepeatedLineIsWrittenOnceWithItsCountButCapturedEveryTime) {
  test::TempDir dir;
  const std::string path = dir.file("carpet-rally.log");
  {
    FileLog file(path);
    ASSERT_TRUE(file.ok);
    log::info("start");
    for (int i = 0; i < 600; ++i) log::warning("Steering wheel missing on Car");
    log::info("end");
    log::warning("once");
    EXPECT_EQ(file.quiet.count("Steering wheel missing"), 600);
  }
  EXPECT_EQ(readAll(path),
            "start\n"
            "warning: Steering wheel missing on Car\n"
            "warning: ... repeated 599 more times\n"
            "end\n"
            "warning: once\n");
}

TEST(Log, TheFileRotatesAtItsLimitKeepingTwoOldFiles) {
  test::TempDir dir;
  const std::string path = dir.file("carpet-rally.log");
  const std::string line(998, 'x');  // 1000 bytes a line with its letter and line break
  {
    FileLog file(path);
    for (int i = 0; i < 3500; ++i) log::info(line + char('a' + i % 26));  // ~3.5 MB, no two alike
  }
  for (const std::string& f : {path, path + ".1", path + ".2"}) {
    ASSERT_TRUE(std::filesystem::exists(f)) << f;
    EXPECT_LE(std::filesystem::file_size(f), log::kMaxFileBytes) << f;
  }
  EXPECT_FALSE(std::filesystem::exists(path + ".3"));
  EXPECT_EQ(std::filesystem::file_size(path + ".1"), 1048000u);
  EXPECT_GT(std::filesystem::file_size(path), 0u);
}

TEST(Log, SomethingOtherThanARegularFileIsNotOpened) {
  test::TempDir dir;
  const std::string fifo = dir.file("carpet-rally.log");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  FileLog file(fifo);  // a blocking open would never return here
  EXPECT_FALSE(file.ok);
  log::info("to the terminal only");
  std::filesystem::create_directory(dir.file("folder.log"));
  EXPECT_FALSE(log::setFile(dir.file("folder.log")));
}
