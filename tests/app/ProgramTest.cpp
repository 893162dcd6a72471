// The program as players and scripts start it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/services/DataFolderLock.h"
#include "support/TempDir.h"

namespace {
// code is the exit status, or -1 if the program could not be started or did not exit by itself.
struct RunResult {
  int code;
  std::string output;
};

// Runs the game with arguments (already shell-quoted by the caller), stdout and stderr together.
// With bare, args is the whole command.
RunResult run(const std::string& args, bool bare = false) {
  std::string cmd = (bare ? args : std::string("'") + CR_CARPET_EXE + "' " + args) + " 2>&1";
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
  // Both runs share one data folder, so what the first leaves there must not change the second's
  // report. Only the report file differs.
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
  // Every line must be a JSON object with ScaledSpeed: parse and at() throw otherwise, which fails
  // the test.
  std::istringstream lines(ta);
  for (std::string line; std::getline(lines, line);) {
    auto j = nlohmann::json::parse(line);
    moved |= j.at("ScaledSpeed").get<double>() > 5;
  }
  // Two reports of a car that never moved would also be equal, so equality alone proves little.
  EXPECT_TRUE(moved);
}

// Two games on one data folder would each save their own progress over the other's: the second
// one says so in one line and leaves the folder (and the first game's temporary save) alone, and
// the tools write nothing into it while the game holds it.
TEST(Program, ASecondGameOnAHeldDataFolderSaysSoAndChangesNothing) {
  cr::test::TempDir data;
  std::optional<cr::DataFolderLock> running;
  ASSERT_EQ(cr::DataFolderLock::acquire(data.path(), running), cr::DataFolderLock::Result::Locked);
  data.write("playerSave.vardoData.tmp-Ab12Cd", "the running game's save in progress");
  const std::string dd = " --data-dir '" + data.path() + "'";
  RunResult r = run("--headless --frames 5" + dd);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.output.find("already running with the data folder " + data.path()), std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  EXPECT_TRUE(std::filesystem::exists(data.file("playerSave.vardoData.tmp-Ab12Cd")));
  EXPECT_FALSE(std::filesystem::exists(data.file("prefs.json")));
  EXPECT_FALSE(std::filesystem::exists(data.file("carpet-rally.log")));

  data.write("save.txt", "none\n");
  data.write("cloud.txt", "x\n");
  for (const std::string& tool :
       {"save write '" + data.file("save.txt") + "' '" + data.file("playerSave.vardoData") + "'",
        "save cloud-import '" + data.file("cloud.txt") + "' '" + data.file("playerSave.vardoData") + "'",
        "services snapshot import '" + data.file("cloud.txt") + "'" + dd}) {
    RunResult t = run(tool);
    EXPECT_EQ(t.code, 1) << tool;
    EXPECT_NE(t.output.find("the game is running with this data folder"), std::string::npos) << tool << "\n"
                                                                                             << t.output;
  }
  EXPECT_FALSE(std::filesystem::exists(data.file("playerSave.vardoData")));

  running.reset();
  EXPECT_EQ(run("--headless --frames 5" + dd).code, 0);
}

// The terminal shows warnings and errors; the log file, and the terminal with --verbose, every line.
TEST(Program, TheTerminalShowsInfoLinesOnlyWithVerbose) {
  cr::test::TempDir data;
  const std::string dd = " --data-dir '" + data.path() + "'";
  RunResult quiet = run("--headless --frames 200 --offline" + dd);
  ASSERT_EQ(quiet.code, 0) << quiet.output;
  for (const char* chatter : {"Loading Ad: Rewarded_Android", "Play Game Service Not workking at all!!!!"})
    EXPECT_EQ(quiet.output.find(chatter), std::string::npos) << quiet.output;
  std::ifstream in(data.file("carpet-rally.log"));
  const std::string file((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(file.find("Play Game Service Not workking at all!!!!"), std::string::npos) << file;
  RunResult verbose = run("--headless --frames 200 --offline --verbose" + dd);
  EXPECT_NE(verbose.output.find("Play Game Service Not workking at all!!!!"), std::string::npos) << verbose.output;
}

// A FIFO where the log belongs would block a plain open for ever; the game logs to the terminal.
TEST(Program, AFifoNamedLikeTheLogDoesNotStopTheGame) {
  cr::test::TempDir data;
  ASSERT_EQ(::mkfifo(data.file("carpet-rally.log").c_str(), 0600), 0);
  RunResult r =
      run("timeout 60 '" + std::string(CR_CARPET_EXE) + "' --headless --frames 30 --data-dir '" + data.path() + "'",
          /*bare=*/true);
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("carpet-rally.log: not a regular file; logging to the terminal only"), std::string::npos)
      << r.output;
}

TEST(Program, ARecordedRunVerifiesAndAnUnreadableFileSaysSoInOneLine) {
  cr::test::TempDir data;
  const std::string replay = data.file("run.replay");
  RunResult r = run("--headless --autopilot --until-finish --scene LevelEasy4 --frames 6000 --data-dir '" +
                    data.path() + "' --record '" + replay + "'");
  ASSERT_EQ(r.code, 0) << r.output;
  r = run("replay verify '" + replay + "'");
  EXPECT_EQ(r.code, 0) << r.output;
  EXPECT_NE(r.output.find("LevelEasy4: recorded "), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(": identical"), std::string::npos) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
  // The best lap of the run was kept as the level's ghost.
  EXPECT_TRUE(std::filesystem::exists(data.file("ghosts/LevelEasy4.replay")));

  data.write("bad.replay", "CRRP\x01\x00\x10\x00\x00\x00not zstd");
  r = run("replay verify '" + data.file("bad.replay") + "'");
  EXPECT_EQ(r.code, 2) << r.output;
  EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}
