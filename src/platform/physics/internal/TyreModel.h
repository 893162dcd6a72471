#pragma once
// Our tyre model: what the wheels of one car do in one fixed step once the backend has cast their
// rays. The backend supplies contact velocities, impulse denominators and applies impulses
// (WheelContactBody); everything else happens here, in these phases and in this order:
//   1. suspension: the spring (holding the wheel at its target under the car's weight) and the
//      damper push the body at the contact with an impulse; that force is the tyre's load N;
//   2. tyre frames and limits: the tyre's forward and sideways axes in the ground plane, the grip
//      each curve allows at the current slip and load, and the forward impulse range: the motor's
//      drive widened by the brake and the rolling resistance (TyreDef), within the forward curve;
//   3. grip: the sideways and forward impulses are solved together for all wheels of the car
//      (sequential impulses, a few passes), each aiming at the velocity after this step's gravity:
//      a moving wheel gets the end of its range that opposes the motion, a wheel at rest holds
//      still within it, so a parked or braked car stays put instead of creeping;
//   4. what the wheels report (ground hit, slips) and their spin.
// Below walking pace both grip directions blend toward static grip (TyreDef::staticSpeed).
// The wheel's spin is quasi-static on the ground (a toy wheel's inertia is tiny next to the car's):
// it rolls with the ground plus the slip; in the air it spins up from the motor and down from the
// brake and the rolling resistance.
#include <span>

#include "platform/physics/Physics.h"

namespace cr {

// One wheel's working state for one step. The backend fills the first block (hardpoint, axes and
// what the ray hit); the tyre model the rest.
struct WheelContact {
  WheelCollider* wheel = nullptr;
  Vec3 hard, up, forward;  // hardpoint, suspension up, wheel forward (steered), world
  float radius = 0;        // m, scaled
  float travel = 0;        // m from the hardpoint down to the wheel centre
  bool grounded = false;
  Vec3 point, normal;  // contact point, ground normal
  Collider* groundCollider = nullptr;
  void* groundBody = nullptr;  // the backend's moving ground body, nullptr on static ground

  Vec3 fwd, side, app;       // tyre axes in the ground plane, point the tyre forces act at
  float load = 0;            // N
  float limitY = 0;          // sideways impulse limit, N*s
  float lo = 0, hi = 0;      // forward impulse range (motor, brake, rolling resistance), N*s
  bool spinning = false;     // more motor torque than the tyre's grip
  float denY = 0, denX = 0;  // impulse denominators sideways and forward at app, 1/kg
  float accX = 0, accY = 0;  // impulses accumulated by the grip passes, N*s
  float slipX = 0, slipY = 0;
};

// The car (and a moving ground under a wheel) as the tyre model sees it.
class WheelContactBody {
 public:
  virtual ~WheelContactBody() = default;
  // Velocity of the car at world point p relative to the wheel's ground, m/s.
  virtual Vec3 velocityAt(const WheelContact& w, Vec3 p) const = 0;
  // Impulse on the car at p, N*s; a moving dynamic ground gets the opposite one.
  virtual void push(const WheelContact& w, Vec3 p, Vec3 impulse) = 0;
  // Velocity change along dir per unit impulse along dir at p, car and moving ground, 1/kg.
  virtual float denominator(const WheelContact& w, Vec3 p, Vec3 dir) const = 0;
};

// One step of the model for one car's wheels.
struct TyreStep {
  float dt = 0.02f;      // s
  float sprungMass = 0;  // kg carried by each wheel
  Vec3 gravity;          // m/s^2, zero when the body ignores gravity
  Vec3 bodyUp;           // the car's up, world
};

class TyreModel {
 public:
  TyreModel(WheelContactBody& body, const TyreStep& step) : _body(body), _step(step) {}
  // All phases, in order, for the wheels of one car.
  void run(std::span<WheelContact> wheels);

  void suspend(WheelContact& w);
  void frameAndLimits(WheelContact& w);
  void solveGrip(std::span<WheelContact> wheels);
  void finish(WheelContact& w);

 private:
  void limitDrive(WheelContact& w, float vx, float still);
  void groundSpin(WheelContact& w);
  void airSpin(WheelCollider& wc, float radius) const;

  WheelContactBody& _body;
  TyreStep _step;
};

}  // namespace cr
