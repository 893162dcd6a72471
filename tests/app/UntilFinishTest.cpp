// --until-finish through the real program: a run that runs out of frames before the finish
// says so with exit code 3.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

#include "support/TempDir.h"

namespace {

int runGame(const std::string& args) {
  std::string cmd = std::string("'") + CR_CARPET_EXE + "' " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(UntilFinish, FramesRunningOutBeforeTheFinishExitWithThree) {
  cr::test::TempDir data;
  std::string common = " --headless --offline --scene LevelEasy1 --data-dir '" + data.path() + "'";
  EXPECT_EQ(runGame("--autopilot --until-finish --frames 120" + common), 3);
  EXPECT_EQ(runGame("--autopilot --frames 120" + common), 0) << "without --until-finish the frames simply end";
}
