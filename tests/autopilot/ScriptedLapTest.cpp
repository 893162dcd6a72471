// A player's input script that drives LevelEasy1: recorded from the autopilot's lap as the touches
// a finger makes (the wheel's rim, the accelerator and the brake), then played on a fresh game with
// no autopilot. The replayed lap passes the same gates, which also proves the autopilot drove only
// through the on-screen controls: the replay is the same lap to the frame.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "autopilot/Autopilot.h"
#include "game/ObjectNames.h"
#include "level/FinishLine.h"
#include "platform/input/InputScript.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiLayout.h"
#include "progress/SaveSystem.h"
#include "support/CourseGates.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"
#include "vehicle/SteeringWheel.h"

using namespace cr;
using cr::testutil::CourseGate;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

namespace {

// Writes each touch the autopilot makes as the line of an input script. Positions keep every bit
// of the float, so the played script turns the wheel exactly as the autopilot did.
class TouchRecorder {
 public:
  explicit TouchRecorder(World& w) : _world(w) {}

  void touch(const std::string& what, Vec2 p) {
    std::string line;
    char at[64];
    std::snprintf(at, sizeof at, " %.9g %.9g", p.x, p.y);
    if (what == "down" || what == "move" || what == "up") line = what + at;
    else if (what == "accelerator down") line = "down f1 @Accelerator";
    else if (what == "accelerator up") line = "up f1";
    else if (what == "brake down") line = "down f2 @Brake";
    else if (what == "brake up") line = "up f2";
    else if (what == "gear") line = "click f3 @GearBoxManager";
    else if (what == "tip close") line = "down f4 @TutorialCloseButton";
    // A script's event plays at the start of the first frame whose clock (already advanced by that
    // frame) reaches it: a touch made during this frame belongs to the start of the next one.
    char t[32];
    std::snprintf(t, sizeof t, "%.6f ", _world.time().unscaledTime + 1.0 / 60 - 1e-6);
    _out << t << line << "\n";
    // The autopilot presses the tip's button at once: a press and release within one frame.
    if (what == "tip close") _out << t << "up f4\n";
  }
  std::string script() const { return _out.str(); }

 private:
  World& _world;
  std::ostringstream _out;
};

// Frames until the finish gate is crossed or maxSeconds pass; the gates with their times.
std::vector<CourseGate> lap(DrivingGround& g, float maxSeconds, const std::function<void()>& afterFrame) {
  std::vector<CourseGate> gates = testutil::courseGates(g.world());
  g.game->runUntil(
      [&] {
        if (afterFrame) afterFrame();
        for (CourseGate& gate : gates) gate.watch(g.car()->transform().position(), g.world().time().time);
        return gates.back().crossedAt >= 0;
      },
      int(maxSeconds * 60));
  return gates;
}

// The autopilot's lap of LevelEasy1 in a game of its own, as a script, with its gates.
std::string recordLap(const std::string& dataDir, std::vector<CourseGate>* gates = nullptr) {
  DrivingGround g(dataDir, "LevelEasy1");
  if (!g.started) return {};
  TouchRecorder rec(g.world());
  auto* pilot = g.world().find(names::Player)->addComponent<Autopilot>();
  pilot->touchListener = [&rec](const std::string& what, Vec2 p) { rec.touch(what, p); };
  std::vector<CourseGate> done = lap(g, 80, nullptr);
  if (gates) *gates = done;
  // The pilot lets go of the wheel when the world is torn down, after the recorder is gone.
  pilot->touchListener = nullptr;
  return rec.script();
}

int runGame(const std::string& args) {
  std::string cmd = std::string("'") + CR_CARPET_EXE + "' " + args + " >/dev/null 2>&1";
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(ScriptedLap, TheAutopilotsTouchesPlayedBackFinishTheLevel) {
  TempFolder tmp;
  std::vector<CourseGate> recorded;
  std::string script = recordLap(tmp.path(), &recorded);
  ASSERT_FALSE(recorded.empty());
  ASSERT_GE(recorded.back().crossedAt, 0) << "the autopilot's own lap";
  std::string error;
  auto parsed = InputScript::parse(script, error);
  ASSERT_TRUE(parsed) << error;
  InputScriptPlayer player(std::move(*parsed));
  DrivingGround g(tmp.path(), "LevelEasy1");
  ASSERT_TRUE(g.started);
  player.attach(g.world());
  std::vector<CourseGate> replayed = lap(g, 80, nullptr);
  EXPECT_TRUE(player.error().empty()) << player.error();
  ASSERT_EQ(replayed.size(), recorded.size());
  for (std::size_t i = 0; i < replayed.size(); ++i) {
    ASSERT_GE(replayed[i].crossedAt, 0) << replayed[i].name << " reached by the replay";
    EXPECT_EQ(replayed[i].crossedAt, recorded[i].crossedAt) << replayed[i].name << ": the same frame";
  }
}

// The program with a player's script and --until-finish: the run ends at the finish (exit 0), and
// the save it leaves has level 2 unlocked, the bonus coin (the autopilot drives through it) marked
// collected, and its value and the completion reward added to the coins.
TEST(ScriptedLap, FinishingLevelOneByScriptUnlocksLevelTwoAndPaysTheReward) {
  TempFolder tmp;
  std::string script = recordLap((tmp / "record"));
  ASSERT_FALSE(script.empty());
  testutil::writeText(tmp / "lap.txt", script);
  std::string data = tmp / "player";
  std::string common = " --headless --offline --scene LevelEasy1 --data-dir '" + data + "'";
  // A first short visit writes the save the lap starts from.
  ASSERT_EQ(runGame("--frames 10" + common), 0);
  auto before = SaveSystem::LoadPlayer(data);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->EasyLevels.get(1), 0) << "level 2 starts locked";
  ASSERT_EQ(runGame("--input '" + (tmp / "lap.txt") + "' --until-finish --frames 4800" + common), 0);
  auto after = SaveSystem::LoadPlayer(data);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->EasyLevels.get(1), 1) << "level 2 unlocked";
  EXPECT_TRUE(after->EasyLevelsExtraCoins.get(1)) << "the lap went through the bonus coin";
  constexpr int kBonusCoinValue = 5;  // CoinNew's CoinsAmount
  EXPECT_EQ(after->Coins, before->Coins + FinishLine::completionReward("Easy") + kBonusCoinValue);
  EXPECT_GT(FinishLine::completionReward("Easy"), 0);
}
