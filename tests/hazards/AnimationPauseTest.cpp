// An animated prop freezes where it is, for the rest of the level, once the car touches it.
#include <gtest/gtest.h>

#include "hazards/AnimationPause.h"
#include "platform/core/Animation.h"
#include "support/HazardLevel.h"

using namespace cr;
using cr::testutil::HazardLevel;

TEST(AnimationPause, FreezesThePropWhenTheCarTouchesIt) {
  // A block on the stamping animation's path, coming down on the parked car.
  HazardLevel level(R"({"name": "Prop", "components": [{"type": "Animator", "controller": "Smasher"}], "children": [
    {"name": "Stamp", "position": [0, 0.22, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
      {"type": "BoxCollider", "size": [0.3, 0.06, 0.2], "center": [0, 0.03, 0]}, {"type": "AnimationPause"}]}]})");
  ASSERT_TRUE(level.start());
  auto* pause = level.find<AnimationPause>("Prop");
  level.frames(1);
  ASSERT_NE(pause->_anim, nullptr);
  GameObject* stamp = level.object("Stamp");
  ASSERT_TRUE(level.game->runUntil([&] { return pause->_anim->speed == 0; }, 120));
  const float height = stamp->transform().position().y;
  EXPECT_GT(height, 0.03f);  // stopped on the car, not pressed to the floor
  EXPECT_LT(height, 0.12f);
  level.seconds(3);
  EXPECT_FLOAT_EQ(stamp->transform().position().y, height);
}

// Something else touching it changes nothing.
TEST(AnimationPause, KeepsPlayingWhenAnythingButTheCarTouchesIt) {
  HazardLevel level(
      R"({"name": "Prop", "position": [0, 0, 2], "components": [{"type": "Animator", "controller": "Smasher"}], "children": [
    {"name": "Stamp", "position": [0, 0.22, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
      {"type": "BoxCollider", "size": [0.3, 0.06, 0.2], "center": [0, 0.03, 0]}, {"type": "AnimationPause"}]}]},
  {"name": "Crate", "position": [0, 0.04, 2], "components": [{"type": "Rigidbody", "mass": 0.05},
    {"type": "BoxCollider", "size": [0.08, 0.08, 0.08]}]})");
  ASSERT_TRUE(level.start());
  auto* pause = level.find<AnimationPause>("Prop");
  level.seconds(2.5f);
  EXPECT_EQ(pause->_anim->speed, 1.f);
  EXPECT_GT(pause->_anim->stateTime(), 2.f);
}
