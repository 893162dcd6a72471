// Spinning barriers: they turn at their speed, push the car in the way, and stop for good once the
// car has touched them (a z-barrier also when one of its arms was touched).
#include <gtest/gtest.h>

#include <cmath>

#include "hazards/ObstacleRotator.h"
#include "hazards/ObstacleRotatorZ.h"
#include "support/HazardLevel.h"

using namespace cr;
using cr::testutil::HazardLevel;

namespace {

// Degrees the object has turned about its parent's up axis, 0..360.
float yawOf(GameObject* o) { return o->transform().localEulerAngles().y; }

// Degrees the object has turned about its local z axis: the bearing of its local x axis in the
// parent's x-y plane.
float rollOf(GameObject* o) {
  const Vec3 x = o->transform().localRotation() * Vec3::right();
  return std::atan2(x.y, x.x) * kRad2Deg;
}

}  // namespace

// Turning at 60 deg/s: 60 degrees after one second, and where it says its ruler will be half a
// second ahead is where the ruler is half a second later.
TEST(ObstacleRotator, TurnsAtItsSpeedAndForetellsWhereItsArmWillBe) {
  HazardLevel level(R"({"template": "ObstacleRotator", "position": [0, 0, 3]})");
  ASSERT_TRUE(level.start());
  auto* rotator = level.find<ObstacleRotator>("ObstacleRotator");
  GameObject* spin = &rotator->gameObject();
  const float before = yawOf(spin);
  level.seconds(1);
  EXPECT_NEAR(std::fmod(yawOf(spin) - before + 360.f, 360.f), 60.f, 1.5f);
  // A point 0.15 m from the pivot on the bearing the ruler reaches in 0.5 s (30 degrees on).
  const Vec3 pivot = spin->transform().position();
  const Vec3 arm = Quat::angleAxis(30, Vec3::up()) * spin->transform().right();
  const Vec3 target = pivot + arm * 0.15f + Vec3{0, 0.055f, 0};
  EXPECT_FALSE(rotator->touches(target, 0.01f));
  EXPECT_TRUE(rotator->touches(target, 0.01f, 0.5f));
  level.seconds(0.5f);
  EXPECT_TRUE(rotator->touches(target, 0.01f));
  EXPECT_NEAR(rotator->reach(), 0.2f, 0.001f);  // the 0.4 m ruler's half length
}

// A parked car beside the pivot is swept aside by the ruler, and the barrier stops at once and
// for good, also after the car has gone.
TEST(ObstacleRotator, PushesTheCarAndStopsForGoodWhenTouched) {
  HazardLevel level(R"({"template": "ObstacleRotator", "position": [0.22, 0, 0], "rotation": [0, 90, 0],
    "overrides": {"Spin": {"ObstacleRotator": {"_rotatorSpeed": 180}}}})");
  ASSERT_TRUE(level.start());
  auto* rotator = level.find<ObstacleRotator>("ObstacleRotator");
  const Vec3 start = level.carPosition();
  ASSERT_TRUE(level.game->runUntil([&] { return rotator->_onMove; }, 600));
  EXPECT_FALSE(rotator->spinning());
  EXPECT_GT(level.body().velocity().length(), 0.1f);  // knocked in the step of the touch
  level.frames(10);
  EXPECT_GT((level.carPosition() - start).length(), 0.002f);
  const float stopped = yawOf(&rotator->gameObject());
  level.key("down", true);  // the car backs away; the barrier stays still
  level.seconds(1.5f);
  level.key("down", false);
  level.seconds(1.5f);
  EXPECT_FLOAT_EQ(yawOf(&rotator->gameObject()), stopped);
  EXPECT_TRUE(rotator->_onMove);
}

// A box without the "Player" tag in the ruler's way is pushed but does not stop it.
TEST(ObstacleRotator, KeepsTurningWhenAnythingButTheCarTouchesIt) {
  HazardLevel level(R"({"template": "ObstacleRotator", "position": [0, 0, 2]},
  {"name": "Crate", "position": [0.15, 0.04, 2], "components": [{"type": "Rigidbody", "mass": 0.05},
    {"type": "BoxCollider", "size": [0.06, 0.08, 0.06]}]})");
  ASSERT_TRUE(level.start());
  auto* rotator = level.find<ObstacleRotator>("ObstacleRotator");
  const Vec3 crate = level.object("Crate")->transform().position();
  level.seconds(3);
  EXPECT_GT((level.object("Crate")->transform().position() - crate).length(), 0.02f);
  EXPECT_FALSE(rotator->_onMove);
  const float yaw = yawOf(&rotator->gameObject());
  level.seconds(0.5f);
  EXPECT_NE(yawOf(&rotator->gameObject()), yaw);
}

// The pencil propeller turns about the road's axis at its speed; the car driving into the pencil
// stops it for good.
TEST(ObstacleRotatorZ, TurnsAtItsSpeedAndStopsWhenTheCarHitsIt) {
  HazardLevel level(R"({"template": "ObstacleRotatorZ", "position": [0, 0, 0.8]})");
  ASSERT_TRUE(level.start());
  auto* rotator = level.find<ObstacleRotatorZ>("ObstacleRotatorZ");
  GameObject* rotor = &rotator->gameObject();
  const float before = rollOf(rotor);
  level.seconds(0.5f);
  EXPECT_NEAR(std::remainder(rollOf(rotor) - before, 360.f), 45.f, 1.5f);
  EXPECT_NEAR(rotator->reach(), 0.19f, 0.002f);  // the pencil's half length
  ASSERT_TRUE(level.driveUntil([&] { return rotator->OnMove; }, 400));
  const float stopped = rollOf(rotor);
  level.seconds(1);
  EXPECT_FLOAT_EQ(rollOf(rotor), stopped);
}

// An arm that is a body of its own hears its own contacts: touching it stops the barrier it
// belongs to, found among its parents.
TEST(ObstacleRotatorZ, TouchingAnArmStopsTheWholeBarrier) {
  HazardLevel level(R"({"name": "Mill", "position": [0, 0.2, 0.6], "components": [
    {"type": "Rigidbody", "isKinematic": true}, {"type": "ObstacleRotatorZ", "_rotatorSpeed": 120}], "children": [
    {"name": "Arm", "position": [0, -0.1, 0], "components": [{"type": "Rigidbody", "isKinematic": true},
      {"type": "BoxCollider", "size": [0.6, 0.17, 0.02]}, {"type": "RotatorElementsOnColl"}]}]})");
  ASSERT_TRUE(level.start());
  auto* rotator = level.find<ObstacleRotatorZ>("Mill");
  ASSERT_TRUE(level.driveUntil([&] { return rotator->OnMove; }, 400));
  const Quat stopped = rotator->transform().localRotation();
  level.seconds(1);
  EXPECT_EQ(rotator->transform().localRotation(), stopped);
}

// The colliders and poses a barrier answers from are kept between questions: each change to the
// tree or to a transform between two questions (no frame in between) shows in the next answer.
TEST(ObstacleRotatorZ, TouchesFollowsTheTreeAndTheTransformsBetweenFrames) {
  HazardLevel level(R"({"name": "Mill", "position": [0, 0.2, 0.6], "components": [
    {"type": "Rigidbody", "isKinematic": true}, {"type": "ObstacleRotatorZ", "_rotatorSpeed": 120}], "children": [
    {"name": "Arm", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [0.6, 0.17, 0.02]}]}]})");
  ASSERT_TRUE(level.start());
  auto* rotator = level.find<ObstacleRotatorZ>("Mill");
  GameObject* mill = &rotator->gameObject();
  GameObject* arm = level.object("Arm");
  const Vec3 onArm = arm->transform().position() + mill->transform().right() * 0.2f;
  EXPECT_TRUE(rotator->touches(onArm, 0.005f));
  arm->setActive(false);
  EXPECT_FALSE(rotator->touches(onArm, 0.005f));
  arm->setActive(true);
  EXPECT_TRUE(rotator->touches(onArm, 0.005f));
  auto* box = arm->getComponent<BoxCollider>();
  box->isTrigger = true;
  EXPECT_FALSE(rotator->touches(onArm, 0.005f));
  box->isTrigger = false;
  box->setEnabled(false);
  EXPECT_FALSE(rotator->touches(onArm, 0.005f));
  box->setEnabled(true);
  EXPECT_TRUE(rotator->touches(onArm, 0.005f));
  // A turn of the pivot moves the arm off the point; the same turn taken back in the forecast
  // puts it on again.
  mill->transform().setLocalRotation(mill->transform().localRotation() * Quat::angleAxis(90, Vec3::forward()));
  EXPECT_FALSE(rotator->touches(onArm, 0.005f));
  EXPECT_TRUE(rotator->touches(onArm, 0.005f, -90.f / 120.f));
  arm->transform().setLocalPosition({0, -0.1f, 1});  // the arm slid off along the axis
  EXPECT_FALSE(rotator->touches(onArm, 0.005f, -90.f / 120.f));
  // A box added counts at once; once destroyed it no longer does.
  GameObject* extra = level.world().createObject("Extra", mill);
  extra->transform().setLocalPosition({0.5f, 0, 0});
  extra->addComponent<BoxCollider>()->size = {0.05f, 0.05f, 0.05f};
  const Vec3 onExtra = mill->transform().transformPoint({0.5f, 0, 0});
  EXPECT_TRUE(rotator->touches(onExtra, 0.005f));
  rotator->OnMove = true;  // stands still over the frame the destruction takes
  level.world().destroy(extra);
  level.frames(1);
  EXPECT_FALSE(rotator->touches(onExtra, 0.005f));
}

// At the tip of an arm, for turns asked in turn and asked again (repeats are answered from the
// turns kept since the last move), a sphere 2 mm clear of the tip is clear and one reaching 1 mm
// past it touches.
TEST(ObstacleRotatorZ, TouchesIsExactAtTheArmsTipForEveryTurnAskedAgain) {
  HazardLevel level(R"({"name": "Mill", "position": [0, 0.2, 0.6], "components": [
    {"type": "Rigidbody", "isKinematic": true}, {"type": "ObstacleRotatorZ", "_rotatorSpeed": 120}], "children": [
    {"name": "Arm", "position": [0, -0.1, 0], "components": [{"type": "BoxCollider", "size": [0.6, 0.17, 0.02]}]}]})");
  ASSERT_TRUE(level.start());
  auto* rotator = level.find<ObstacleRotatorZ>("Mill");
  const Transform& mill = rotator->transform();
  const Vec3 pivot = mill.position(), centre = level.object("Arm")->transform().position();
  const float radius = 0.01f;
  for (float seconds : {0.f, 0.25f, 0.5f, 1.f, 0.25f, 0.f, 0.75f, 0.5f}) {
    const Quat turn = Quat::angleAxis(120.f * seconds, mill.forward());
    const Vec3 along = turn * mill.right();
    const Vec3 tip = pivot + turn * (centre - pivot) + along * 0.3f;
    EXPECT_FALSE(rotator->touches(tip + along * (radius + 0.002f), radius, seconds)) << seconds << " s";
    EXPECT_TRUE(rotator->touches(tip + along * (radius - 0.001f), radius, seconds)) << seconds << " s";
  }
}

// A sphere reaching 1 mm into a corner of an arm that is tilted and set off its pivot touches at
// every turn asked, alone or among other times (the quick test that rules out spheres beyond the
// arms' slab and ring keeps it in); one well ahead of the disc along the axis touches at no time.
TEST(ObstacleRotatorZ, SpheresAtTheCornersOfATiltedArmTouchAtEveryTimeAskedAndOnesAheadNever) {
  HazardLevel level(R"({"name": "Mill", "position": [0, 0.2, 0.6], "rotation": [0, 20, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true}, {"type": "ObstacleRotatorZ", "_rotatorSpeed": 90}], "children": [
    {"name": "Arm", "position": [0.1, -0.05, 0.01], "rotation": [15, 0, 30], "components": [
      {"type": "BoxCollider", "size": [0.3, 0.04, 0.03]}]}]})");
  ASSERT_TRUE(level.start());
  auto* rotator = level.find<ObstacleRotatorZ>("Mill");
  const Transform& mill = rotator->transform();
  const Transform& arm = level.object("Arm")->transform();
  const Vec3 pivot = mill.position(), centre = arm.position();
  const float radius = 0.03f;
  for (float seconds : {0.f, 0.5f, 1.25f, 2.f, 3.5f})
    for (int corner = 0; corner < 8; ++corner) {
      const Quat turn = Quat::angleAxis(90.f * seconds, mill.forward());
      const Vec3 local{corner & 1 ? 0.15f : -0.15f, corner & 2 ? 0.02f : -0.02f, corner & 4 ? 0.015f : -0.015f};
      const Vec3 at = pivot + turn * (arm.transformPoint(local) - pivot);
      const Vec3 out = (at - (pivot + turn * (centre - pivot))).normalized();
      const Vec3 sphere = at + out * (radius - 0.001f);
      EXPECT_TRUE(rotator->touches(sphere, radius, seconds)) << seconds << " s, corner " << corner;
      const float times[] = {seconds + 1.f, seconds};
      EXPECT_TRUE(rotator->touchesAtAny(sphere, radius, times)) << seconds << " s, corner " << corner;
    }
  const float allTimes[] = {0.f, 0.5f, 1.25f, 2.f, 3.5f};
  EXPECT_FALSE(rotator->touchesAtAny(pivot + mill.forward() * 0.2f, radius, allTimes));
}
