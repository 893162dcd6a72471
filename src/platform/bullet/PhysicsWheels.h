#pragma once
// The physics wheel on Bullet casts. Each fixed step, before Bullet steps:
//   1. every wheel casts a ray from one radius above its hardpoint down its travel plus its radius
//      (one broadphase query per car, boxes tested exactly); the hit gives the wheel's centre,
//      the contact point and the ground normal; faces steeper than about 78 degrees are no ground;
//   2. the spring (holding the wheel at its target under the car's weight) and the damper push the
//      body at the contact with an impulse; that force is the tyre's load N;
//   3. the tyre impulses are solved together for all wheels of a body (sequential impulses, a few
//      passes): sideways the tyre cancels the contact's sideways velocity, but no more than the
//      sideways curve allows at the current slip angle; forward it passes the motor torque on as
//      drive force up to what the forward curve allows, and while braking it holds the contact
//      still up to the brake torque and the curve. Below walking pace both directions blend toward
//      static grip (the curves' extremum), and every velocity target includes the gravity the step
//      is about to add, so a braked car on a slope holds still instead of creeping.
// The wheel's spin is quasi-static on the ground (a toy wheel's inertia is tiny next to the car's):
// it rolls with the ground plus the slip; in the air it spins up from the motor and down from the
// brake and the rolling resistance.
//
// A wheel's trigger sensor (a sphere at the wheel's centre, for trigger enter and leave) only
// pairs with trigger volumes, so away from every trigger volume it sleeps: Bullet then neither
// re-bounds it each step nor tests it against the (sleeping) static triggers.
#include <vector>

#include "platform/physics/Physics.h"

class btCollisionObject;

namespace cr {

class BulletPhysics;
struct BodyRec;

class PhysicsWheels {
 public:
  explicit PhysicsWheels(BulletPhysics& sys);
  ~PhysicsWheels();
  void step(float dt);
  // After Bullet's step: the wheels' world poses follow the bodies' new poses.
  void afterStep(float dt);

 private:
  struct WheelState;
  void stepBody(BodyRec& b, float dt);
  // Wakes a car's wheel sensors near a trigger volume and lets them sleep elsewhere.
  void gateSensors(BodyRec& b);
  void wakeSensors(BodyRec& b);

  BulletPhysics& _sys;
  // Per-step working buffers, kept to spare an allocation each step.
  std::vector<WheelState> _wheels;
  std::vector<const btCollisionObject*> _candidates;
};

}  // namespace cr
