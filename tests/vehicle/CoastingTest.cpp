// The real car on the proving ground's flat floor with no pedal pressed: it stands still, and when
// the accelerator is let go it rolls out within a few metres.
#include <gtest/gtest.h>

#include "support/DrivingSupport.h"
#include "support/TempFolder.h"

using namespace cr;
using cr::testutil::DrivingGround;
using cr::testutil::TempFolder;

TEST(Coasting, CarAtRestStaysPutWithAndWithoutAnEarlierBrake) {
  for (bool brakedFirst : {false, true}) {
    TempFolder tmp;
    DrivingGround g(tmp.path());
    ASSERT_TRUE(g.started);
    g.place({0, 0, -8}, {0, 0, 0});
    g.seconds(0.5f);  // settle on the springs
    if (brakedFirst) {
      g.key("space", true);
      g.seconds(1);
      g.key("space", false);
      g.seconds(0.1f);
    }
    Vec3 a = g.car()->transform().position();
    g.seconds(10);
    Vec3 b = g.car()->transform().position();
    EXPECT_LT(distance(a, b), 0.01f) << (brakedFirst ? "after the brake: " : "") << distance(a, b) << " m in 10 s";
    EXPECT_EQ(g.car()->ScaledSpeed, 0.f);
  }
}

TEST(Coasting, LiftingOffAtElevenKmhStopsWithinAFewMetres) {
  TempFolder tmp;
  DrivingGround g(tmp.path());
  g.place({0, 0, -12}, {0, 0, 0});
  g.seconds(0.3f);
  g.key("up", true);
  ASSERT_TRUE(g.game->runUntil([&] { return g.car()->ScaledSpeed >= 11; }, 60 * 5));
  g.key("up", false);
  Vec3 a = g.car()->transform().position();
  g.seconds(5);
  Vec3 b = g.car()->transform().position();
  EXPECT_LT(g.car()->ScaledSpeed, 0.2f);
  EXPECT_LT(distance(a, b), 5.f) << "rolled out over " << distance(a, b) << " m";
  EXPECT_GT(distance(a, b), 1.f) << "rolls out, no sudden stop";
  EXPECT_GT(g.car()->transform().forward().z, 0.99f) << "straight";
}
