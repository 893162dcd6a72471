#pragma once
// The player's car driver. Each physics step it turns the pedal value, the gear and the on-screen
// steering wheel into motor torque and steer angle on the axles' wheels, poses the visible wheel
// meshes, refreshes the speed shown to the player (km/h) and caps the top speed; each frame it reads
// the gear lever ("GearBoxManager") and watches whether the car is stuck under full throttle.
// It never moves or resets the car by itself.
#include <vector>

#include "game/FaultOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "vehicle/AxleInfo.h"

namespace cr {

class CarController;
class GameObject;
class GearBoxManager;
class Rigidbody;
class SteeringWheel;
class WheelCollider;

// The inputs one physics step consumes: steering (-1..1 of full lock, in steps of 1/4096 so a
// replay stores it exactly), the signed pedal, the brake held, the gear lever.
struct DriveInput {
  static constexpr int kSteerSteps = 4096;
  float steer = 0;
  float acceleration = 0;
  bool brake = false;
  bool forward = true;
};

// Sees (recording) or replaces (replaying) each step's inputs before the car applies them; true
// when it replaced them.
class DriveInputHook {
 public:
  virtual ~DriveInputHook() = default;
  virtual bool stepInput(CarController& car, DriveInput& input) = 0;
};

class CarController : public Component {
 public:
  std::vector<AxleInfo> axleInfos;      // processed in this order
  float MaxMotorTorque = 0;             // N*m per driven wheel at full pedal
  float MaxSteeringAngle = 0;           // degrees at full wheel lock
  float Acceleration = 0;               // signed pedal: +1 full throttle the way the gear points, -1 the other way
  float Brake = 0;                      // cleared with Acceleration when the steering wheel is disabled
  GameObject* SteeringWheel = nullptr;  // the object carrying the on-screen SteeringWheel
  Rigidbody* rb = nullptr;
  float ScaledSpeed = 0;        // km/h, 0 below 0.1 km/h, refreshed every physics step
  bool _drivingForward = true;  // copy of GearBoxManager.DrivingForward, refreshed every frame;
                                // the lever starts forward, so a pedal pressed before the first
                                // refresh drives forward too
  float _maxSpeed = 0;          // km/h; enforced only above 10 km/h
  Vec3 _centerOfMass;           // car-local
  int _brakePower = 0;          // N*m on each driven wheel while the brake is held
  bool _isStuck = false;        // raw stuck condition of the last check
  float _timer = 0;             // seconds of full throttle below 0.02 m/s since last moving
  bool IsStuck = false;         // _timer has reached 2 s
  // The signed pedal the last physics step drove with (what a replay restores), 0 before the first.
  float stepPedal() const { return _stepPedal; }
  // The gear the last physics step drove in (the lever starts forward).
  bool stepForward() const { return _stepForward; }
  DriveInputHook* inputHook = nullptr;  // not a scene field; replays set it

  // Pedal value from the accelerator: 1 on press, 0 on release. The sign follows the gear at the
  // moment of the call.
  void AccelerationInput(float input);
  void BrakeInput();   // brake pressed: _brakePower on every driven wheel
  void BrakeInput2();  // brake released
  void CarStuckChecker();
  // Brake torque is on the driven wheels (BrakeInput since the last BrakeInput2).
  bool brakeHeld() const;
  void ActualSpeed();

  void start() override;
  void update() override;
  void fixedUpdate() override;

 private:
  // The lever found under "GearBoxManager", or nullptr (logged once while it stays missing).
  GearBoxManager* gearBox();
  // The steering wheel component when the physics step has it; checks the axles' wheels and the
  // rigid body too and logs the first missing part once while anything is missing.
  cr::SteeringWheel* checkStepParts();
  FaultOnce _gearFault, _stepFault;
  float _stepPedal = 0;
  bool _stepForward = true;
  // Puts the wheel's first child (its visible mesh) where the physics wheel is.
  void ApplyLocalPositionToVisuals(WheelCollider& wheel);
};

}  // namespace cr
