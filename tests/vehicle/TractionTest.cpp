// Slope assist (torque and the friction latch) and friction volumes.
#include <gtest/gtest.h>

#include "support/CarRig.h"
#include "support/DrivingSupport.h"
#include "support/TempFolder.h"

using namespace cr;
using cr::testutil::CarRig;

namespace {

void pitch(CarRig& rig, float degreesNoseDown) { rig.body->transform().setLocalEulerAngles({degreesNoseDown, 0, 0}); }

bool downhillCurves(CarRig& rig) {
  for (WheelCollider* w : rig.wheels)
    if (w->forwardFriction.stiffness != 0.4f) return false;
  return true;
}

}  // namespace

TEST(SlopeAssist, TorqueAndFrictionFollowPitchAndGear) {
  struct Case {
    float pitch;   // degrees nose-down
    bool forward;  // gear
    bool uphillTorque;
    bool downhillFriction;
  } cases[] = {
      {-10, true, true, false},   // climbing forward
      {10, true, false, true},    // descending forward
      {10, false, true, false},   // backing up a slope (nose down)
      {-10, false, false, true},  // backing down a slope (nose up)
      {2, true, false, false},   {-2, false, false, false},
  };
  for (const Case& c : cases) {
    CarRig rig;
    if (!c.forward) rig.gear->GearChanger();
    rig.frame();  // normal conditions once: the downhill switch becomes armed
    pitch(rig, c.pitch);
    rig.frame();
    EXPECT_FLOAT_EQ(rig.car->MaxMotorTorque, c.uphillTorque ? 0.08f : 0.03f) << c.pitch << " " << c.forward;
    EXPECT_EQ(downhillCurves(rig), c.downhillFriction) << c.pitch << " " << c.forward;
    EXPECT_NEAR(rig.uphill->_carRotationX, c.pitch, 1e-3f);
    // Level again: default torque and curves.
    pitch(rig, 0);
    rig.frame();
    EXPECT_FLOAT_EQ(rig.car->MaxMotorTorque, 0.03f);
    EXPECT_FALSE(downhillCurves(rig));
  }
}

TEST(SlopeAssist, AtTheThresholdNothingChanges) {
  CarRig rig;
  rig.frame();
  rig.car->MaxMotorTorque = 0.05f;
  pitch(rig, 5);  // exactly _angleChanger
  rig.frame();
  EXPECT_FLOAT_EQ(rig.car->MaxMotorTorque, 0.05f);
  EXPECT_FALSE(downhillCurves(rig));
}

TEST(SlopeAssist, CurvesAreWrittenOnlyOnTransitions) {
  CarRig rig;
  // Downhill from the start: the downhill switch is not armed until a normal case has run.
  pitch(rig, 10);
  rig.frame(2);
  EXPECT_FALSE(downhillCurves(rig));
  EXPECT_FALSE(rig.uphill->_downhillFriction);
  pitch(rig, 0);
  rig.frame();
  EXPECT_TRUE(rig.uphill->_downhillFriction);
  EXPECT_FALSE(rig.uphill->_normalFriction);
  pitch(rig, 10);
  rig.frame();
  EXPECT_TRUE(downhillCurves(rig));
  // A friction volume's curve on that slope survives until the next armed switch.
  rig.wheels[0]->forwardFriction.stiffness = 0.1f;
  rig.frame(5);
  EXPECT_FLOAT_EQ(rig.wheels[0]->forwardFriction.stiffness, 0.1f);
  pitch(rig, 0);
  rig.frame();
  EXPECT_FLOAT_EQ(rig.wheels[0]->forwardFriction.stiffness, 1.f);
}

TEST(FrictionChanger, WheelsGetTheVolumesStiffnessAndTheirOwnCurvesBack) {
  CarRig rig;
  GameObject* patch = rig.world.createObject("Patch");
  auto* a = patch->addComponent<FrictionChanger>();
  a->_forwardFrictionStifness = 0.3f;
  a->_sidewaysFrictionStifness = 0.2f;
  a->_sidewaysRearFrictionStifness = 0.1f;
  GameObject* patch2 = rig.world.createObject("Patch2");
  auto* b = patch2->addComponent<FrictionChanger>();
  b->_forwardFrictionStifness = 0.7f;
  WheelCollider& front = *rig.wheels[0];
  WheelCollider& rear = *rig.wheels[2];
  front.forwardFriction.extremumSlip = 0.33f;  // the wheel's own curve shape is kept
  const WheelFrictionCurve frontF = front.forwardFriction, frontS = front.sidewaysFriction;

  a->onTriggerEnter(front);
  a->onTriggerEnter(rear);
  EXPECT_FLOAT_EQ(front.forwardFriction.stiffness, 0.3f);
  EXPECT_FLOAT_EQ(front.forwardFriction.extremumSlip, 0.33f);
  EXPECT_FLOAT_EQ(front.sidewaysFriction.stiffness, 0.2f);
  EXPECT_FLOAT_EQ(rear.sidewaysFriction.stiffness, 0.1f);
  // Into a second volume while inside the first; leaving it gives back the first one's curves.
  b->onTriggerEnter(front);
  EXPECT_FLOAT_EQ(front.forwardFriction.stiffness, 0.7f);
  b->onTriggerExit(front);
  EXPECT_FLOAT_EQ(front.forwardFriction.stiffness, 0.3f);
  // Whatever the slope assist wrote meanwhile, leaving restores the curves at entry.
  front.forwardFriction.stiffness = 0.9f;
  a->onTriggerExit(front);
  EXPECT_EQ(front.forwardFriction, frontF);
  EXPECT_EQ(front.sidewaysFriction, frontS);
  // Other colliders change nothing.
  GameObject* crate = rig.world.createObject("Crate");
  auto* box = crate->addComponent<BoxCollider>();
  rig.body->addComponent<BoxCollider>();
  a->onTriggerEnter(*box);
  a->onTriggerEnter(*rig.body->getComponent<BoxCollider>());
  EXPECT_EQ(front.forwardFriction, frontF);
}

TEST(FrictionChanger, DrivingThroughThePatchChangesAndRestoresGrip) {
  testutil::TempFolder tmp;
  testutil::DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  g.place({6, 0, 0}, {0, 0, 0});
  g.seconds(0.3f);
  WheelCollider* fl = g.car()->axleInfos[0].leftWheel;
  WheelCollider* rl = g.car()->axleInfos[1].leftWheel;
  const WheelFrictionCurve before = fl->forwardFriction, beforeRear = rl->sidewaysFriction;
  g.key("up", true);
  ASSERT_TRUE(g.game->runUntil([&] { return fl->forwardFriction.stiffness == 0.3f; }, 120));
  EXPECT_FLOAT_EQ(fl->sidewaysFriction.stiffness, 0.25f);
  ASSERT_TRUE(g.game->runUntil([&] { return rl->sidewaysFriction.stiffness == 0.2f; }, 60));
  // Past the patch (it ends at z = 4).
  ASSERT_TRUE(g.game->runUntil([&] { return g.car()->transform().position().z > 5; }, 120));
  EXPECT_EQ(fl->forwardFriction, before);
  EXPECT_EQ(rl->sidewaysFriction, beforeRear);
}

TEST(SlopeAssist, ClimbsTheFifteenDegreeRampWithTheUphillTorque) {
  testutil::TempFolder tmp;
  testutil::DrivingGround g(tmp.path());
  g.place({3, 0, 1.5f}, {0, 0, 0});
  g.seconds(0.3f);
  g.key("up", true);
  float maxTorque = 0;
  ASSERT_TRUE(g.game->runUntil(
      [&] {
        maxTorque = std::max(maxTorque, g.car()->MaxMotorTorque);
        return g.car()->transform().position().z > 5.2f;
      },
      60 * 4));
  EXPECT_FLOAT_EQ(maxTorque, 0.06f);
  EXPECT_NEAR(g.car()->transform().position().y, 0.402f + 0.0623f, 0.01f) << "on the ramp's top";
  EXPECT_GT(g.car()->transform().up().y, 0.99f);
}

namespace {
// Counts the trigger events that wheels cause on its object.
struct WheelTriggerCounter : Component {
  int enters = 0, exits = 0;
  static bool wheel(Collider& c) { return c.gameObject().tag().rfind("WheelMeshCollider", 0) == 0; }
  void onTriggerEnter(Collider& c) override { enters += wheel(c); }
  void onTriggerExit(Collider& c) override { exits += wheel(c); }
};
}  // namespace

// A trigger volume carried by a moving prop sweeps over a parked car: every wheel enters and
// leaves once, although the wheels' sensors rest while no trigger is near them.
TEST(FrictionChanger, AMovingTriggerCrossingAParkedCarMeetsEveryWheel) {
  testutil::TempFolder tmp;
  testutil::DrivingGround g(tmp.path());
  ASSERT_TRUE(g.started);
  g.place({6, 0, -3}, {0, 0, 0});
  g.seconds(0.5f);
  const Vec3 car = g.car()->transform().position();
  GameObject* sweeper = g.world().createObject("Sweeper");
  sweeper->transform().setPosition(car + Vec3{-3, 0.05f, 0});
  auto* rb = sweeper->addComponent<Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
  auto* box = sweeper->addComponent<BoxCollider>();
  box->size = {0.6f, 0.3f, 1.0f};
  box->isTrigger = true;
  auto* counter = sweeper->addComponent<WheelTriggerCounter>();
  g.seconds(0.1f);
  EXPECT_EQ(counter->enters, 0);
  // 6 m across the car in 3 s, 2 m/s.
  for (int i = 1; i <= 150; ++i) {
    rb->movePosition(car + Vec3{-3 + 6 * float(i) / 150, 0.05f, 0});
    g.game->runFrames(1);
  }
  g.seconds(0.2f);
  EXPECT_EQ(counter->enters, 4);
  EXPECT_EQ(counter->exits, 4);
}
