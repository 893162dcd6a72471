#include "vehicle/CarController.h"

#include <algorithm>
#include <cmath>

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/SteeringWheel.h"

namespace cr {

namespace {
// Stuck thresholds, m/s: below the first under full throttle counts as stuck, above the second
// counts as moving again; in between nothing changes.
constexpr float kStuckSpeed = 0.02f;
constexpr float kFreeSpeed = 0.2f;
constexpr float kStuckSeconds = 2.0f;
constexpr float kCapFromKmh = 10.f;
}  // namespace

void CarController::AccelerationInput(float input) { Acceleration = _drivingForward ? input : -input; }

void CarController::BrakeInput() {
  for (std::size_t i = 0; i < axleInfos.size(); ++i) {
    AxleInfo& a = axleInfos[i];
    if (!a.motor) continue;
    if (!a.leftWheel || !a.rightWheel)
      return log::error("CarController.BrakeInput: axle " + std::to_string(i) + " is missing a wheel");
    a.leftWheel->brakeTorque = float(_brakePower);
    a.rightWheel->brakeTorque = float(_brakePower);
  }
}

void CarController::BrakeInput2() {
  for (std::size_t i = 0; i < axleInfos.size(); ++i) {
    AxleInfo& a = axleInfos[i];
    if (!a.motor) continue;
    if (!a.leftWheel || !a.rightWheel)
      return log::error("CarController.BrakeInput2: axle " + std::to_string(i) + " is missing a wheel");
    a.leftWheel->brakeTorque = 0;
    a.rightWheel->brakeTorque = 0;
  }
}

void CarController::start() {
  if (!rb) return log::error("CarController: no rigid body set on '" + gameObject().name() + "'");
  rb->setCenterOfMass(_centerOfMass);
}

void CarController::update() {
  GameObject* g = world().find(names::GearBoxManager);
  GearBoxManager* gear = g ? g->getComponent<GearBoxManager>() : nullptr;
  if (!gear) return log::error("CarController: no GearBoxManager found under \"GearBoxManager\"");
  _drivingForward = gear->DrivingForward;
  CarStuckChecker();
}

void CarController::CarStuckChecker() {
  if (!rb) return log::error("CarController: no rigid body set on '" + gameObject().name() + "'");
  auto speed = [this] { return rb->velocity().length(); };
  int state = 0;  // 1 stuck step, -1 free step, 0 nothing
  if (Acceleration == 1 && speed() < kStuckSpeed) state = 1;
  else if (Acceleration == 1 && speed() > kFreeSpeed) state = -1;
  else if (Acceleration == -1 && speed() < kStuckSpeed) state = 1;
  else if (Acceleration == -1 && speed() > kFreeSpeed) state = -1;
  if (state == 1) {
    _isStuck = true;
    _timer += world().time().deltaTime;
  } else if (state == -1) {
    _isStuck = false;
    _timer = 0;
  }
  IsStuck = _timer >= kStuckSeconds;
}

void CarController::fixedUpdate() {
  cr::SteeringWheel* wheel = SteeringWheel ? SteeringWheel->getComponent<cr::SteeringWheel>() : nullptr;
  if (!wheel) return log::error("CarController: no SteeringWheel component on the steering wheel object");
  DriveInput in;
  in.steer = std::round(wheel->OutPut() * DriveInput::kSteerSteps) / DriveInput::kSteerSteps;
  in.acceleration = Acceleration;
  in.brake = brakeHeld();
  in.forward = _drivingForward;
  const bool brake = in.brake;
  if (inputHook && inputHook->stepInput(*this, in)) {
    // A replay hands the step its recorded inputs; the car then holds them as if a finger had.
    Acceleration = in.acceleration;
    if (in.brake != brake) in.brake ? BrakeInput() : BrakeInput2();
    wheel->_wheelAngle = in.steer * wheel->MaxSteerAngle;
  }
  const float steer = MaxSteeringAngle * in.steer;
  const float torque = MaxMotorTorque * in.acceleration;
  for (std::size_t i = 0; i < axleInfos.size(); ++i) {
    AxleInfo& a = axleInfos[i];
    if (!a.leftWheel || !a.rightWheel)
      return log::error("CarController: axle " + std::to_string(i) + " is missing a wheel");
    if (a.steering) {
      a.leftWheel->steerAngle = steer;
      a.rightWheel->steerAngle = steer;
    }
    if (a.motor) {
      a.leftWheel->motorTorque = torque;
      a.rightWheel->motorTorque = torque;
    }
    ApplyLocalPositionToVisuals(*a.leftWheel);
    ApplyLocalPositionToVisuals(*a.rightWheel);
  }
  if (!rb) return log::error("CarController: no rigid body set on '" + gameObject().name() + "'");
  ActualSpeed();
  if (ScaledSpeed > kCapFromKmh) {
    Vec3 v = rb->velocity();
    float cap = std::max(0.f, _maxSpeed / 3.6f);
    if (v.length() > cap) rb->setVelocity(v.normalized() * cap);
  }
}

bool CarController::brakeHeld() const {
  for (const AxleInfo& a : axleInfos)
    if (a.motor && a.leftWheel) return a.leftWheel->brakeTorque > 0;
  return false;
}

void CarController::ActualSpeed() {
  if (!rb) return log::error("CarController: no rigid body set on '" + gameObject().name() + "'");
  ScaledSpeed = rb->velocity().length() * 3.6f;
  if (ScaledSpeed < 0.1f) ScaledSpeed = 0;
}

void CarController::ApplyLocalPositionToVisuals(WheelCollider& wheel) {
  GameObject* visual = wheel.gameObject().child(0);
  if (!visual) return;
  Vec3 position;
  Quat rotation;
  wheel.getWorldPose(position, rotation);
  visual->transform().setPosition(position);
  visual->transform().setRotation(rotation);
}

}  // namespace cr
