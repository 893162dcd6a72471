// CarController: pedal sign and gear, brakes, speed shown and capped, stuck detection.
#include <gtest/gtest.h>

#include "support/CarRig.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"

using namespace cr;
using cr::testutil::CarRig;

TEST(CarController, GearSignIsFixedWhenThePedalIsPressed) {
  CarRig rig;
  rig.frame();  // the car reads the gear lever: forward
  rig.car->AccelerationInput(1);
  EXPECT_EQ(rig.car->Acceleration, 1);
  rig.gear->GearChanger();  // to backward while the pedal stays down
  rig.frame();
  EXPECT_FALSE(rig.car->_drivingForward);
  EXPECT_EQ(rig.car->Acceleration, 1) << "the sign changes only with the next pedal call";
  EXPECT_FLOAT_EQ(rig.wheels[2]->motorTorque, 0.03f);
  rig.car->AccelerationInput(0);
  rig.car->AccelerationInput(1);
  EXPECT_EQ(rig.car->Acceleration, -1);
  rig.frame();
  EXPECT_FLOAT_EQ(rig.wheels[2]->motorTorque, -0.03f);
  EXPECT_FLOAT_EQ(rig.wheels[3]->motorTorque, -0.03f);
  EXPECT_FLOAT_EQ(rig.wheels[0]->motorTorque, 0) << "the front axle is not driven";
}

TEST(CarController, BrakesActOnDrivenAxlesOnly) {
  for (bool frontDriven : {false, true}) {
    CarRig rig(frontDriven);
    rig.car->BrakeInput();
    EXPECT_FLOAT_EQ(rig.wheels[2]->brakeTorque, 2.f);
    EXPECT_FLOAT_EQ(rig.wheels[3]->brakeTorque, 2.f);
    EXPECT_FLOAT_EQ(rig.wheels[0]->brakeTorque, frontDriven ? 2.f : 0.f);
    EXPECT_FLOAT_EQ(rig.wheels[1]->brakeTorque, frontDriven ? 2.f : 0.f);
    // Motor torque still goes on while the brake is held.
    rig.frame();
    rig.car->AccelerationInput(1);
    rig.frame();
    EXPECT_FLOAT_EQ(rig.wheels[2]->motorTorque, 0.03f);
    rig.car->BrakeInput2();
    for (WheelCollider* w : rig.wheels) EXPECT_FLOAT_EQ(w->brakeTorque, 0.f);
  }
}

TEST(CarController, SpeedShownAndCapped) {
  struct Case {
    float kmh, maxSpeed, shownKmh, afterKmh;
  } cases[] = {
      {9, 5, 9, 9},                                               // below 10 km/h no cap, whatever the top speed
      {12, 5, 12, 5},                                             // above it the velocity is clamped to the top speed
      {25, 18, 25, 18}, {17, 18, 17, 17}, {0.05f, 18, 0, 0.05f},  // under 0.1 km/h shows as 0
  };
  for (const Case& c : cases) {
    CarRig rig;
    rig.car->_maxSpeed = c.maxSpeed;
    Vec3 dir = Vec3{1, 0.2f, 2}.normalized();
    rig.rb->setVelocity(dir * (c.kmh / 3.6f));
    rig.car->fixedUpdate();
    EXPECT_NEAR(rig.car->ScaledSpeed, c.shownKmh, 1e-3f) << c.kmh;
    EXPECT_NEAR(rig.rb->velocity().length() * 3.6f, c.afterKmh, 1e-3f) << c.kmh;
    EXPECT_NEAR(dot(rig.rb->velocity().normalized(), dir), 1.f, 1e-5f) << "direction kept";
  }
}

TEST(CarController, StuckTimerFollowsTheThresholds) {
  struct Case {
    float acceleration, speed;
    float timerAfter;   // from 1.0 s, one frame of 0.02 s
    bool isStuckFrom2;  // starting from a stuck car (timer 2.5)
  } cases[] = {
      {1, 0.01f, 1.02f, true},                          // stuck step
      {-1, 0.01f, 1.02f, true},                         // reverse counts the same
      {1, 0.1f, 1.0f, true},                            // between the thresholds: nothing changes
      {1, 0.3f, 0.f, false},                            // moving under full throttle: free
      {-1, 0.3f, 0.f, false},   {0, 0.0f, 1.0f, true},  // pedal released: frozen
      {0.5f, 0.0f, 1.0f, true},                         // a half pedal is not recognised
      {0, 1.0f, 1.0f, true},
  };
  for (const Case& c : cases) {
    CarRig rig;
    rig.frame();
    rig.car->Acceleration = c.acceleration;
    rig.rb->setVelocity({0, 0, c.speed});
    rig.car->_timer = 1.0f;
    rig.frame();
    EXPECT_NEAR(rig.car->_timer, c.timerAfter, 1e-5f) << c.acceleration << " " << c.speed;
    EXPECT_FALSE(rig.car->IsStuck);
    rig.car->_timer = 2.5f;
    rig.frame();
    EXPECT_EQ(rig.car->IsStuck, c.isStuckFrom2) << c.acceleration << " " << c.speed;
  }
}

TEST(CarController, MissingPartsLogTheirErrorOnceAndTheGameGoesOn) {
  struct Case {
    const char* what;
    std::function<void(CarRig&)> breakIt;
    const char* line;
  } cases[] = {
      {"wheel", [](CarRig& r) { r.car->axleInfos[1].rightWheel = nullptr; }, "axle 1 is missing a wheel"},
      {"rigid body", [](CarRig& r) { r.car->rb = nullptr; }, "no rigid body"},
      {"gear box", [](CarRig& r) { r.world.destroy(&r.gear->gameObject()); },
       "no GearBoxManager found under \"GearBoxManager\""},
  };
  for (const Case& c : cases) {
    CarRig rig;
    LogCapture log;
    c.breakIt(rig);
    rig.frame(3);
    EXPECT_EQ(log.count(c.line), 1) << c.what << ": found once, not on every step";
    // The rest of the car still works: the steering wheel springs back, the other axle turns.
    rig.steering->_wheelAngle = 30;
    rig.frame(3);
    EXPECT_LT(rig.steering->_wheelAngle, 30.f) << c.what;
  }
}

// In the proving ground: full throttle into the wall.
TEST(CarController, StuckAgainstTheWallAndFrozenWhenThePedalIsReleased) {
  testutil::TempFolder tmp;
  testutil::DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  CarController* car = g.car();
  g.key("up", true);
  // It reaches the wall (5 m ahead) and pushes against it.
  ASSERT_TRUE(g.game->runUntil([&] { return car->_isStuck; }, 60 * 5));
  EXPECT_FALSE(car->IsStuck);
  ASSERT_TRUE(g.game->runUntil([&] { return car->IsStuck; }, 60 * 3));
  EXPECT_GE(car->_timer, 2.f);
  g.key("up", false);
  g.seconds(1);
  float frozen = car->_timer;
  EXPECT_TRUE(car->IsStuck) << "releasing the pedal keeps it stuck";
  g.seconds(1);
  EXPECT_EQ(car->_timer, frozen);
  // Reverse away with the pedal held: free again.
  g.key("r", true);
  g.seconds(0.1f);
  g.key("r", false);
  g.key("up", true);
  ASSERT_TRUE(g.game->runUntil([&] { return !car->IsStuck; }, 60 * 2));
  EXPECT_EQ(car->_timer, 0.f);
  EXPECT_EQ(car->Acceleration, -1);
  EXPECT_LT(car->rb->velocity().z, -0.2f);
}

TEST(CarController, ReachesTopSpeedInAboutTwoAndAHalfSeconds) {
  testutil::TempFolder tmp;
  testutil::DrivingGround g(tmp.path());
  CarController* car = g.car();
  g.place({0, 0, -10}, {0, 0, 0});
  g.seconds(0.5f);
  g.key("up", true);
  int frames = 0;
  ASSERT_TRUE(g.game->runUntil([&] { return ++frames, car->ScaledSpeed >= car->_maxSpeed - 0.05f; }, 60 * 5));
  float seconds = frames / 60.f;
  EXPECT_GT(seconds, 1.8f);
  EXPECT_LT(seconds, 3.2f);
  g.seconds(1);
  EXPECT_NEAR(car->ScaledSpeed, car->_maxSpeed, 0.3f) << "held at the top speed";
}

// The accelerator pressed before the controller's first frame drives the way the lever points
// (forward at the start), not backwards.
TEST(CarController, APedalPressedInTheFirstFrameDrivesForward) {
  testutil::TempFolder tmp;
  testutil::DrivingGround g(tmp.path());
  CarController* car = g.car();
  ASSERT_NE(car, nullptr);
  const float z = car->transform().position().z;
  car->AccelerationInput(1);
  EXPECT_GT(car->Acceleration, 0.f);
  g.seconds(1);
  EXPECT_GT(car->transform().position().z - z, 0.2f);
}
