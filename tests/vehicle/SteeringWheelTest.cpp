// The on-screen steering wheel turned by a finger around its centre, its dead zone, clamp and return
// to centre, and the keyboard's virtual finger.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/UiEvents.h"
#include "support/CarRig.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"
#include "vehicle/SteeringWheel.h"

using namespace cr;
using cr::testutil::CarRig;

namespace {

// A finger at `angle` degrees clockwise from straight up, `radius` pixels from the wheel's centre.
Vec2 at(CarRig& rig, float angle, float radius = 150) {
  Vec2 c = rig.wheelCentre();
  return {c.x + radius * std::sin(angle * kDeg2Rad), c.y + radius * std::cos(angle * kDeg2Rad)};
}

PointerEvent ev(Vec2 p) {
  PointerEvent e;
  e.position = p;
  return e;
}

}  // namespace

TEST(SteeringWheel, FingerAroundTheRightSideTurnsItThenItClamps) {
  CarRig rig;
  auto e = ev(at(rig, 0));
  rig.steering->onPointerDown(e);
  EXPECT_TRUE(rig.steering->_wheelBeingHeld);
  for (int a = 5; a <= 180; a += 5) {
    auto d = ev(at(rig, float(a) - (a == 180 ? 0.01f : 0.f)));
    rig.steering->onDrag(d);
  }
  EXPECT_NEAR(rig.steering->_wheelAngle, 180.f, 0.1f);
  // On past the bottom, up the left side: it keeps turning clockwise until MaxSteerAngle.
  for (int a = 185; a <= 300; a += 5) {
    auto d = ev(at(rig, float(a)));
    rig.steering->onDrag(d);
  }
  EXPECT_FLOAT_EQ(rig.steering->_wheelAngle, 200.f);
  EXPECT_FLOAT_EQ(rig.steering->OutPut(), 1.f);
  // Counter-clockwise from the top turns it the other way (negative, a left turn).
  CarRig left;
  auto p = ev(at(left, 0));
  left.steering->onPointerDown(p);
  for (int a = -5; a >= -90; a -= 5) {
    auto d = ev(at(left, float(a)));
    left.steering->onDrag(d);
  }
  EXPECT_NEAR(left.steering->_wheelAngle, -90.f, 0.01f);
  EXPECT_NEAR(left.steering->OutPut(), -0.45f, 1e-4f);
}

TEST(SteeringWheel, WithinTwentyPixelsOfTheCentreItDoesNotTurnButFollowsTheFinger) {
  CarRig rig;
  auto down = ev(at(rig, 0, 100));
  rig.steering->onPointerDown(down);
  // Into the dead zone and around inside it (19 px from the centre).
  for (int a = 0; a <= 90; a += 10) {
    auto d = ev(at(rig, float(a), 19));
    rig.steering->onDrag(d);
    EXPECT_FLOAT_EQ(rig.steering->_wheelAngle, 0.f) << a;
  }
  EXPECT_NEAR(rig.steering->_lastWheelAngle, 90.f, 0.01f);
  // Out of the zone at the same angle: no jump.
  auto out = ev(at(rig, 90, 100));
  rig.steering->onDrag(out);
  EXPECT_NEAR(rig.steering->_wheelAngle, 0.f, 0.01f);
  auto more = ev(at(rig, 100, 100));
  rig.steering->onDrag(more);
  EXPECT_NEAR(rig.steering->_wheelAngle, 10.f, 0.01f);
  // Just inside 20 px nothing turns; exactly 20 px (12, 16) counts as outside.
  Vec2 c = rig.wheelCentre();
  auto inside = ev({c.x + 12, c.y + 15.9f});
  rig.steering->onDrag(inside);
  EXPECT_NEAR(rig.steering->_wheelAngle, 10.f, 0.01f);
  float insideAngle = rig.steering->_lastWheelAngle;
  auto edge = ev({c.x + 12, c.y + 16});
  rig.steering->onDrag(edge);
  EXPECT_NEAR(rig.steering->_wheelAngle, 10.f + (std::acos(0.8f) * kRad2Deg - insideAngle), 1e-3f);
  EXPECT_NE(rig.steering->_wheelAngle, 10.f);
}

TEST(SteeringWheel, ReleasedItReturnsToCentreWithoutOvershoot) {
  CarRig rig;
  auto down = ev(at(rig, 0));
  rig.steering->onPointerDown(down);
  for (int a = 10; a <= 100; a += 10) {
    auto d = ev(at(rig, float(a)));
    rig.steering->onDrag(d);
  }
  auto up = ev(at(rig, 100));
  rig.steering->onPointerUp(up);
  EXPECT_FALSE(rig.steering->_wheelBeingHeld);
  ASSERT_NEAR(rig.steering->_wheelAngle, 100.f, 0.01f);
  // 300 degrees a second in frames of 1/50 s: 6 degrees a frame, never below 0.
  int frames = 0;
  float last = rig.steering->_wheelAngle;
  while (rig.steering->_wheelAngle != 0 && frames < 100) {
    rig.frame();
    ++frames;
    EXPECT_GE(rig.steering->_wheelAngle, 0.f);
    EXPECT_LE(rig.steering->_wheelAngle, last);
    last = rig.steering->_wheelAngle;
  }
  EXPECT_EQ(rig.steering->_wheelAngle, 0.f);
  EXPECT_EQ(frames, 17);  // 100 / 6 = 16.7 frames: about 1/3 s
  rig.frame(5);
  EXPECT_EQ(rig.steering->_wheelAngle, 0.f);
  // The image shows the turn clockwise (negative about the screen normal).
  rig.steering->_wheelAngle = 0;
  auto d2 = ev(at(rig, 0));
  rig.steering->onPointerDown(d2);
  auto d3 = ev(at(rig, 45));
  rig.steering->onDrag(d3);
  rig.frame();
  EXPECT_NEAR(wrapAngle180(rig.steering->Wheel->transform().localEulerAngles().z), -45.f, 0.01f);
}

TEST(SteeringWheel, DisablingCentresItAndReleasesTheAccelerator) {
  CarRig rig;
  rig.frame();
  rig.car->AccelerationInput(1);
  rig.car->Brake = 1;
  rig.steering->_wheelAngle = 50;
  rig.car->BrakeInput();
  rig.steering->setEnabled(false);
  EXPECT_EQ(rig.steering->_wheelAngle, 0.f);
  EXPECT_EQ(rig.car->Acceleration, 0.f);
  EXPECT_EQ(rig.car->Brake, 0.f);
  EXPECT_FLOAT_EQ(rig.wheels[2]->brakeTorque, 2.f) << "brake torque already applied stays";
}

TEST(SteeringWheel, SteeringKeysTurnTheWheelAsAFingerWould) {
  testutil::TempFolder tmp;
  testutil::DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  auto* wheel = g.car()->SteeringWheel->getComponent<SteeringWheel>();
  g.key("right", true);
  g.seconds(0.25f);
  EXPECT_TRUE(wheel->_wheelBeingHeld);
  EXPECT_GT(wheel->_wheelAngle, 60.f);
  g.seconds(1);
  EXPECT_FLOAT_EQ(wheel->_wheelAngle, wheel->MaxSteerAngle);
  g.game->runFrames(2);
  EXPECT_GT(g.car()->axleInfos[0].leftWheel->steerAngle, 27.f) << "full lock reaches the front wheels";
  g.key("right", false);
  g.seconds(0.1f);
  EXPECT_FALSE(wheel->_wheelBeingHeld);
  EXPECT_LT(wheel->_wheelAngle, wheel->MaxSteerAngle);
  g.seconds(1);
  EXPECT_EQ(wheel->_wheelAngle, 0.f);
  g.key("a", true);
  g.seconds(0.2f);
  EXPECT_LT(wheel->_wheelAngle, -30.f);
}
