// --until-finish through the real program: the autopilot's run ends at the finish with exit 0
// and its report holds the finish; a run that runs out of frames first says so with exit 3.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdlib>
#include <string>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "support/TempDir.h"

namespace {

// Starts the built program through the shell, throws its output away and returns its exit code, or
// -1 when it did not exit normally. Each test makes a temporary data folder and passes it in the
// arguments, so tests share no saved state. What a run did is then judged from the exit code alone
// or from the report it wrote, read back as one JSON object per line.
int runGame(const std::string& args) {
  std::string cmd = std::string("'") + CR_CARPET_EXE + "' " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  // The status from std::system is an encoded wait status, so exit code 3 has to be unpacked
  // before it can be compared.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The line "NAME[43]=..." or "NAME=..." of `save inspect`, without the name.
std::string saveField(const std::string& save, const std::string& name, const std::string& out) {
  std::string cmd = std::string("'") + CR_CARPET_EXE + "' save inspect '" + save + "' >'" + out + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return "";
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(name + "[", 0) == 0 || line.rfind(name + "=", 0) == 0) return line.substr(line.find('=') + 1);
  return "";
}

}  // namespace

TEST(UntilFinish, FramesRunningOutBeforeTheFinishExitWithThree) {
  cr::test::TempDir data;
  std::string common = " --headless --offline --scene LevelEasy1 --data-dir '" + data.path() + "'";
  EXPECT_EQ(runGame("--autopilot --until-finish --frames 120" + common), 3);
  EXPECT_EQ(runGame("--autopilot --frames 120" + common), 0) << "without --until-finish the frames simply end";
}

// The run ends once the finish panel's summary is filled, so the best time is in the save: a run
// that stopped at the line itself left the level paid and unlocked but EasyRecords[1] at 0.
TEST(UntilFinish, TheBestTimeIsSavedBeforeTheRunEnds) {
  cr::test::TempDir data;
  ASSERT_EQ(runGame("--autopilot --until-finish --frames 6000 --headless --offline --scene LevelEasy1 --data-dir '" +
                    data.path() + "'"),
            0);
  std::string records = saveField(data.file("playerSave.vardoData"), "EasyRecords", data.file("save.txt"));
  ASSERT_FALSE(records.empty());
  std::stringstream fields(records);
  std::string entry0, entry1;
  std::getline(fields, entry0, ',');
  std::getline(fields, entry1, ',');
  EXPECT_EQ(entry0, "0");
  EXPECT_GT(std::stod(entry1), 10.0) << records;
  EXPECT_EQ(saveField(data.file("playerSave.vardoData"), "EasyLevels", data.file("save.txt")).substr(0, 4), "1,1,")
      << "the next level unlocked";
}

TEST(UntilFinish, AnAutopilotRunEndsAtTheFinishWithALapTime) {
  cr::test::TempDir data;
  std::string report = data.file("run.jsonl");
  EXPECT_EQ(runGame("--autopilot --until-finish --frames 6000 --headless --offline --scene LevelEasy2 --report '" +
                    report + "' --data-dir '" + data.path() + "'"),
            0);
  std::ifstream in(report);
  int finishes = 0, checkpoints = 0;
  double lastTime = 0;
  for (std::string line; std::getline(in, line);) {
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["scene"], "LevelEasy2");
    lastTime = j["time"].get<double>();
    if (j.value("event", "") == "checkpoint") ++checkpoints;
    if (j.value("event", "") != "finish") continue;
    ++finishes;
    ASSERT_TRUE(j["lapMs"].is_number_integer()) << line;
    EXPECT_GT(j["lapMs"].get<int>(), 25000);
    EXPECT_LT(j["lapMs"].get<int>(), 60000);
  }
  EXPECT_EQ(finishes, 1);
  EXPECT_GE(checkpoints, 1);
  EXPECT_LT(lastTime, 60) << "the run stopped at the finish, not at the end of its frames";
}
