#pragma once
// The physics wheel on Bullet: each fixed step, before Bullet steps, every wheel casts a ray from the
// highest ground it can climb (TyreDef::maxClimb) down its travel plus its radius (one broadphase query per car, boxes
// tested exactly); the hit gives the wheel's centre, the contact point and the ground normal; faces
// steeper than about 78 degrees are no ground. Our tyre model (platform/physics/internal/TyreModel.h) then
// does the rest, with this file supplying contact velocities and applying its impulses.
//
// A wheel's trigger sensor (a sphere at the wheel's centre, for trigger enter and leave) only
// pairs with trigger volumes, so away from every trigger volume it sleeps: Bullet then neither
// re-bounds it each step nor tests it against the (sleeping) static triggers.
#include <vector>

#include <LinearMath/btVector3.h>

#include "platform/physics/Physics.h"
#include "platform/physics/internal/TyreModel.h"

class btCollisionObject;

namespace cr {

class BulletPhysics;
struct BodyRec;
struct ColliderRec;

class PhysicsWheels {
 public:
  explicit PhysicsWheels(BulletPhysics& sys);
  ~PhysicsWheels();
  void step(float dt);
  // After Bullet's step: the wheels' world poses follow the bodies' new poses.
  void afterStep(float dt);

 private:
  struct Ray {
    btVector3 from, to;
  };
  void stepBody(BodyRec& b, float dt);
  void gatherWheels(BodyRec& b);
  void findCandidates(BodyRec& b);
  void castWheel(WheelContact& w, const Ray& ray);
  // Wakes a car's wheel sensors near a trigger volume and lets them sleep elsewhere.
  void gateSensors(BodyRec& b);
  void wakeSensors(BodyRec& b);

  BulletPhysics& _sys;
  // Per-step working buffers, kept to spare an allocation each step.
  std::vector<WheelContact> _wheels;
  std::vector<ColliderRec*> _wheelRecs;  // beside _wheels
  std::vector<Ray> _rays;                // beside _wheels
  std::vector<const btCollisionObject*> _candidates;
};

}  // namespace cr
