// The autopilot drives each level's real car through its on-screen controls: it must pass every
// checkpoint gate in order and cross the finish within a good driver's lap time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "autopilot/Autopilot.h"
#include "autopilot/AutopilotAttacher.h"
#include "game/ObjectNames.h"
#include "level/ActualScene.h"
#include "level/FinishLine.h"
#include "level/RacingLine.h"
#include "support/CourseGates.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/SteeringWheel.h"

using namespace cr;
using cr::testutil::CourseGate;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

namespace {

class AutopilotLevels : public ::testing::TestWithParam<const char*> {};

}  // namespace

TEST_P(AutopilotLevels, PassesEveryCheckpointAndFinishesInALapTime) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), GetParam());
  ASSERT_TRUE(g.started);
  g.game->addSystem(std::make_unique<AutopilotAttacher>());
  std::vector<CourseGate> gates = testutil::courseGates(g.world());
  ASSERT_GE(gates.size(), 2u) << "a checkpoint and the finish";
  ASSERT_EQ(gates.back().name, names::FinishLine);
  double finishedAt = -1;
  g.game->runUntil(
      [&] {
        double t = g.world().time().time;
        for (CourseGate& gate : gates) gate.watch(g.car()->transform().position(), t);
        if (finishedAt < 0 && gates.back().crossedAt >= 0) finishedAt = t;
        return finishedAt >= 0;
      },
      60 * 90);
  auto* pilot = g.world().find(names::Player)->getComponent<Autopilot>();
  ASSERT_NE(pilot, nullptr);
  ASSERT_GE(finishedAt, 0) << "stopped " << pilot->progress() << " m along " << pilot->path().length()
                           << " m, recoveries " << pilot->recoveries();
  for (std::size_t i = 1; i < gates.size(); ++i)
    EXPECT_GT(gates[i].crossedAt, gates[i - 1].crossedAt) << gates[i - 1].name << " before " << gates[i].name;
  EXPECT_GT(gates.front().crossedAt, 0) << gates.front().name << " passed";
  EXPECT_GT(finishedAt, 25);
  EXPECT_LT(finishedAt, 60);
  EXPECT_EQ(pilot->recoveries(), 0) << "a clean lap on an easy course";
  g.seconds(0.1f);
  EXPECT_TRUE(g.world().find(names::FinishLine)->getComponent<FinishLine>()->IsFinished) << "the finish saw the car";
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotLevels, ::testing::Values("LevelEasy1", "LevelEasy2", "LevelEasy3"));

TEST(Autopilot, FinishesFromACheckpointRestart) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), "LevelEasy1");
  ASSERT_TRUE(g.started);
  g.game->addSystem(std::make_unique<AutopilotAttacher>());
  std::vector<CourseGate> gates = testutil::courseGates(g.world());
  ASSERT_TRUE(g.game->runUntil(
      [&] {
        gates.front().watch(g.car()->transform().position(), g.world().time().time);
        return gates.front().crossedAt >= 0;
      },
      60 * 40));
  g.seconds(1);
  Vec3 gate = gates.front().object->transform().position();
  // The pause panel's checkpoint restart: the level reloads with the car at the gate.
  g.world().find(names::SceneManager)->getComponent<ActualScene>()->RestartLevel(true);
  g.seconds(0.1f);
  Vec3 start = g.car()->transform().position();
  EXPECT_LT(distance(start, gate), 1.f) << "restarted at the gate";
  double restartedAt = g.world().time().time;
  std::vector<CourseGate> after = testutil::courseGates(g.world());
  ASSERT_TRUE(g.game->runUntil(
      [&] {
        after.back().watch(g.car()->transform().position(), g.world().time().time);
        return after.back().crossedAt >= 0;
      },
      60 * 40))
      << "the autopilot of the reloaded level drives on from the gate";
  EXPECT_LT(after.back().crossedAt - restartedAt, 30);
  EXPECT_EQ(g.world().find(names::Player)->getComponent<Autopilot>()->recoveries(), 0);
}

TEST(Autopilot, ReversesOutOfAWallAndDrivesOn) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), "LevelEasy1");
  ASSERT_TRUE(g.started);
  // Nose against the left wall of the first straight, at right angles to the road.
  g.place({-0.45f, 0, 4}, {0, -90, 0});
  g.seconds(0.2f);
  g.game->addSystem(std::make_unique<AutopilotAttacher>());
  bool reversed = false;
  auto* gear = g.world().find(names::GearBoxManager)->getComponent<GearBoxManager>();
  g.game->runUntil(
      [&] {
        reversed = reversed || !gear->DrivingForward;
        return g.car()->transform().position().z > 9;
      },
      60 * 15);
  auto* pilot = g.world().find(names::Player)->getComponent<Autopilot>();
  EXPECT_TRUE(reversed) << "backed out with the gear lever";
  EXPECT_GE(pilot->recoveries(), 1);
  EXPECT_GT(g.car()->transform().position().z, 9) << "then drove on up the straight";
  EXPECT_TRUE(gear->DrivingForward);
}

TEST(Autopilot, SteersThroughTheOnScreenWheel) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), "LevelEasy1");
  ASSERT_TRUE(g.started);
  g.game->addSystem(std::make_unique<AutopilotAttacher>());
  // The first bend (a right turn at z = 12): the wheel is held and turned right there.
  auto* wheel = g.car()->SteeringWheel->getComponent<SteeringWheel>();
  float most = 0;
  g.game->runUntil(
      [&] {
        most = std::max(most, wheel->OutPut());
        return g.car()->transform().position().x > 2;
      },
      60 * 10);
  EXPECT_TRUE(wheel->_wheelBeingHeld);
  EXPECT_GT(most, 0.1f) << "a 3 m bend needs about 4 of the 28 degrees of lock";
}

// A generated course with a ramp across its road (LevelEasy10 has one): the car climbs onto the
// ramp's top and over it, rather than round it or into it, and still finishes without a recovery.
TEST(Autopilot, DrivesOverAGeneratedRampAndFinishes) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), "LevelEasy10");
  ASSERT_TRUE(g.started);
  GameObject* ramp = g.world().find("Ramp1");
  ASSERT_NE(ramp, nullptr) << "the level lays a ramp";
  GameObject* top = ramp->findChild("Top");
  ASSERT_NE(top, nullptr);
  const float topHeight = top->transform().position().y + top->transform().lossyScale().y * 0.5f;
  ASSERT_GT(topHeight, 0.04f) << "a ramp worth the name";
  g.game->addSystem(std::make_unique<AutopilotAttacher>());
  g.seconds(0.2f);
  const float rest = g.car()->transform().position().y;  // the body's height on the flat floor
  const Transform& rt = top->transform();
  float highestOverTop = -1;
  g.game->runUntil(
      [&] {
        Vec3 car = g.car()->transform().position();
        Vec3 d = rt.rotation().inverse() * (car - rt.position());
        // Over the ramp's flat top (a toy car's length of it), the body lifted by the ramp.
        if (std::fabs(d.z) < rt.lossyScale().z * 0.5f && std::fabs(d.x) < rt.lossyScale().x * 0.5f)
          highestOverTop = std::max(highestOverTop, car.y - rest);
        return g.world().find(names::FinishLine)->getComponent<FinishLine>()->IsFinished;
      },
      60 * 90);
  auto* pilot = g.world().find(names::Player)->getComponent<Autopilot>();
  ASSERT_NE(pilot, nullptr);
  EXPECT_TRUE(g.world().find(names::FinishLine)->getComponent<FinishLine>()->IsFinished)
      << "stopped " << pilot->progress() << " m along " << pilot->path().length() << " m";
  EXPECT_GT(highestOverTop, topHeight * 0.9f) << "the car went over the ramp's top, not beside or under it";
  EXPECT_EQ(pilot->recoveries(), 0);
}
