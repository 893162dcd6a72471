// The level's gear lever as a finger meets it: while it is held the lever's "up" picture goes
// (GearBoxVisualSwitch), on release it comes back and the gear has changed.
#include <gtest/gtest.h>

#include "game/ObjectNames.h"
#include "support/MenuGame.h"
#include "vehicle/GearBoxManager.h"

namespace cr {
namespace {

TEST(GearLever, HoldingItHidesTheUpPictureAndReleasingShiftsTheGear) {
  test::MenuGame g("LevelEasy5", "1.0 down @GearBoxManager\n1.5 up\n");
  ASSERT_TRUE(g.start());
  g.until(0.9);
  GameObject* up = g.path(names::Player, "DrivingControls/GearBoxManager/GearBoxUp");
  auto* gear = g.find<GearBoxManager>(names::GearBoxManager);
  ASSERT_NE(gear, nullptr);
  EXPECT_TRUE(up->activeSelf());
  EXPECT_TRUE(gear->DrivingForward);
  g.until(1.2);
  EXPECT_FALSE(up->activeSelf()) << "held down";
  g.until(1.7);
  EXPECT_TRUE(up->activeSelf()) << "released";
  EXPECT_FALSE(gear->DrivingForward) << "the tap shifted to backward";
}

}  // namespace
}  // namespace cr
