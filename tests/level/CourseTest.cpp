// The Living Room courses and generated ones of every room as loaded in the real game: a road of a 30-60 s lap, walled
// on both sides all along its racing line, on a floor that reaches well past the walls, with every object the level's
// components look up by name.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "autopilot/RacingPath.h"
#include "game/ObjectNames.h"
#include "level/RacingLine.h"
#include "platform/physics/Physics.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"

using namespace cr;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

namespace {
class Courses : public ::testing::TestWithParam<const char*> {};
}  // namespace

TEST_P(Courses, RoadIsWalledAllAlongOnAFloorThatReachesPastTheWalls) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), GetParam());
  ASSERT_TRUE(g.started);
  GameObject* course = g.world().find(names::Course);
  ASSERT_NE(course, nullptr);
  auto* line = course->getComponent<RacingLine>();
  ASSERT_NE(line, nullptr);
  RacingPath path(line->Points, {});
  // 100-200 m: 30-60 s at the 2.5-5 m/s a good driver keeps on the toy car.
  EXPECT_GT(path.length(), 100);
  EXPECT_LT(path.length(), 200);
  int gaps = 0, holes = 0;
  for (float s = 0.5f; s < path.length() - 0.5f; s += 0.5f) {
    Vec3 p = path.pointAt(s), t = path.tangentAt(s);
    Vec3 right{t.z, 0, -t.x};
    RaycastHit hit;
    for (float side : {-1.f, 1.f})
      if (!Physics::raycast(g.world(), p + Vec3{0, 0.05f, 0}, right * side, 1.1f, hit)) {
        if (++gaps < 4) ADD_FAILURE() << "no wall within 1.1 m " << (side > 0 ? "right" : "left") << " at s = " << s;
      }
    for (float off = -3; off <= 3; off += 1)
      if (!Physics::raycast(g.world(), p + right * off + Vec3{0, 0.5f, 0}, {0, -1, 0}, 1.f, hit)) {
        if (++holes < 4) ADD_FAILURE() << "no floor " << off << " m across at s = " << s;
      }
  }
  EXPECT_EQ(gaps, 0);
  EXPECT_EQ(holes, 0);
}

TEST_P(Courses, EveryObjectTheLevelLooksUpByNameIsThere) {
  TempFolder tmp;
  DrivingGround g(tmp.path(), GetParam());
  ASSERT_TRUE(g.started);
  for (std::string_view name :
       {names::MainLevelManager, names::SceneManager, names::Player, names::GearBoxManager, names::FinishLine,
        names::TimerManager, names::CheckpointManager, names::CoinNew, names::ExtraCoinManager, names::CoinGetInfo,
        names::FinishPanelManager, names::UIPanelManager, names::EngineAudio, names::MainCamera, names::FreeLookCamera,
        names::TopDownCamera, names::Course, names::Accelerator, names::Brake})
    EXPECT_NE(g.world().find(name), nullptr) << name;
  EXPECT_NE(g.world().find(std::string(names::CheckPointPrefix) + "1"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(LivingRoom, Courses, ::testing::Values("LevelEasy1", "LevelEasy2", "LevelEasy3"));
// Generated courses, one of each room, the narrowest and longest at the end of the last room.
INSTANTIATE_TEST_SUITE_P(Generated, Courses,
                         ::testing::Values("LevelEasy4", "LevelMedium17", "LevelHard29", "LevelVeryHard36",
                                           "LevelUltraHard41"));
