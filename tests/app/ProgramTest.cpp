// The program as players and scripts start it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "support/TempDir.h"

namespace {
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
      {"--version", 0, "carpet-rally 0."},
      {"save --help", 0, "cloud-import"},
      {"content check --help", 0, "--content DIR"},
      {"--bogus", 2, "--bogus"},
      {"--frames", 2, "--frames"},
      {"--frames 4294967896", 2, "not in range"},
      {"--frames -3", 2, "--frames"},
      {"--content /no/such/folder", 2, "/no/such/folder"},
      {"save inspect", 2, "FILE"},
      {"save inspect a.vardoData --culture de-DE", 2, "--culture"},
      {"--headless --frames 5 --input '" + data.file("bad.txt") + "'" + dd, 2, "line 2: unknown verb 'hover'"},
      {"--headless --frames 5 --input '" + data.file("none.txt") + "'" + dd, 2, "cannot read"},
      {"--headless --frames 5 --scene NoSuchScene" + dd, 1, "NoSuchScene"},
      {"--headless --frames 5 --scene NoSuchScene" + dd, 1, "LevelVeryHard1-42   Kids Room"},
      {"--headless --frames 5 --scene ../scenes/MainMenu1" + dd, 1, "no such scene"},
      {"levels", 0, "Kids Room (VeryHard)\n  scene                gold  silver  bronze\n  LevelVeryHard1 "},
      {"levels", 0, "Other scenes: DrivingTest, MainMenu1"},
      {"levels --content /no/such/folder", 2, "/no/such/folder"},
      {"--headless --frames 5 --culture xx-XX" + dd, 1, "Unknown culture 'xx-XX'"},
  };
  for (const Case& c : cases) {
    RunResult r = run(c.args);
    EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
  }
}

// A replay: the same input script in the proving ground gives the same report, byte for byte.
TEST(Program, ScriptedDrivingReportsAreReproducible) {
  cr::test::TempDir data;
  data.write("drive.txt",
             "0.2 key down up\n"
             "1.5 key down right\n"
             "2.5 key up right\n"
             "3.0 key up up\n"
             "3.0 key down space\n");
  std::string common = "--headless --frames 240 --offline --scene DrivingTest --input '" + data.file("drive.txt") +
                       "' --data-dir '" + data.path() + "'";
  RunResult a = run(common + " --report '" + data.file("a.jsonl") + "'");
  RunResult b = run(common + " --report '" + data.file("b.jsonl") + "'");
  ASSERT_EQ(a.code, 0) << a.output;
  ASSERT_EQ(b.code, 0) << b.output;
  std::ifstream fa(data.file("a.jsonl")), fb(data.file("b.jsonl"));
  std::string ta((std::istreambuf_iterator<char>(fa)), {}), tb((std::istreambuf_iterator<char>(fb)), {});
  EXPECT_GT(std::count(ta.begin(), ta.end(), '\n'), 30);  // a line per 0.1 s of game time
  EXPECT_EQ(ta, tb);
  // The car drove: some line reports a speed above 5 km/h.
  bool moved = false;
  std::istringstream lines(ta);
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line);
    moved |= j.at("ScaledSpeed").get<double>() > 5;
  }
  EXPECT_TRUE(moved);
}
