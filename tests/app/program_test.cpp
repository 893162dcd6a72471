// The program as players and scripts start it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {
// Runs the built program through a shell pipe and pairs its exit code with all it printed, so a
// test can check both how a run ended and what it told the user. The pipe is read to its end
// before it is closed, since closing it is what yields the exit status. Tests that need files put
// them in a temporary folder, which is also passed as the data folder.
struct RunResult {
  int code;
  std::string output;
};

// Runs the game with arguments (already shell-quoted by the caller), stdout and stderr together.
RunResult run(const std::string& args) {
  std::string cmd = std::string("'") + CR_CARPET_EXE + "' " + args + " 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  std::array<char, 4096> buf{};
  while (p && std::fgets(buf.data(), int(buf.size()), p)) out += buf.data();
  // If the pipe could not be opened, -1 stands in as a status that does not count as a normal
  // exit, so the code becomes -1 too.
  int status = p ? pclose(p) : -1;
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}
}  // namespace

TEST(Program, HeadlessRunOfTheMainMenuExitsCleanly) {
  cr::test::TempDir data;
  RunResult r = run("--headless --frames 120 --offline --data-dir '" + data.path() + "'");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_TRUE(std::filesystem::exists(data.file("carpet-rally.log")));
}

TEST(Program, BadCommandLinesAndScriptsExitWithTheirCodes) {
  cr::test::TempDir data;
  data.write("bad.txt", "0.5 down 10 10\n1.0 hover 3\n");
  std::string dd = " --data-dir '" + data.path() + "'";
  struct Case {
    std::string args;
    int code;
    const char* says;
  };
  const Case cases[] = {
      {"--help", 0, "--frames N"},
      {"--bogus", 2, "unknown option '--bogus'"},
      {"--frames", 2, "--frames needs"},
      {"--headless --frames 5 --input '" + data.file("bad.txt") + "'" + dd, 2, "line 2: unknown verb 'hover'"},
      {"--headless --frames 5 --input '" + data.file("none.txt") + "'" + dd, 2, "cannot read"},
      {"--headless --frames 5 --scene NoSuchScene" + dd, 1, "NoSuchScene"},
      {"--headless --frames 5 --culture xx-XX" + dd, 1, "Unknown culture 'xx-XX'"},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    // Several cases share a code, so the message shows which error was met.
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}
