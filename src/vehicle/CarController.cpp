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

// A released pedal is +0 in either gear, never -0: the step input a replay stores has no signed zero.
void CarController::AccelerationInput(float input) {
  Acceleration = input == 0 ? 0.f : _drivingForward ? input : -input;
}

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

// Brake torque stays on a wheel until it is overwritten, so a BrakeInput needs this call
// afterwards to let the wheels turn freely again.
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
  // Found once here, not on every step: each step below returns quietly while its part is missing.
  gearBox();
  checkStepParts();
  if (rb) rb->setCenterOfMass(_centerOfMass);
}

GearBoxManager* CarController::gearBox() {
  GameObject* g = world().find(names::GearBoxManager);
  GearBoxManager* gear = g ? g->getComponent<GearBoxManager>() : nullptr;
  _gearFault.check(gear, [] { return "CarController: no GearBoxManager found under \"GearBoxManager\""; });
  return gear;
}

cr::SteeringWheel* CarController::checkStepParts() {
  cr::SteeringWheel* wheel = SteeringWheel ? SteeringWheel->getComponent<cr::SteeringWheel>() : nullptr;
  std::size_t brokenAxle = axleInfos.size();
  for (std::size_t i = 0; i < axleInfos.size() && brokenAxle == axleInfos.size(); ++i)
    if (!axleInfos[i].leftWheel || !axleInfos[i].rightWheel) brokenAxle = i;
  const bool ok = wheel && brokenAxle == axleInfos.size() && rb;
  _stepFault.check(ok, [&]() -> std::string {
    if (!wheel) return "CarController: no SteeringWheel component on the steering wheel object";
    if (brokenAxle < axleInfos.size())
      return "CarController: axle " + std::to_string(brokenAxle) + " is missing a wheel";
    return "CarController: no rigid body set on '" + gameObject().name() + "'";
  });
  return wheel;
}

void CarController::update() {
  GearBoxManager* gear = gearBox();
  if (!gear) return;
  _drivingForward = gear->DrivingForward;
  CarStuckChecker();
}

void CarController::CarStuckChecker() {
  if (!rb) return;  // logged once by the step check
  auto speed = [this] { return rb->velocity().length(); };
  // Judged on the pedal the last physics step drove with, not on Acceleration: that may be set
  // anywhere in the frame (a script's update before or after this one), and a replay sets it only
  // in the step, so the frame's value could differ between a run and its replay.
  const float pedal = _stepPedal;
  int state = 0;  // 1 stuck step, -1 free step, 0 nothing
  if (pedal == 1 && speed() < kStuckSpeed) state = 1;
  else if (pedal == 1 && speed() > kFreeSpeed) state = -1;
  else if (pedal == -1 && speed() < kStuckSpeed) state = 1;
  else if (pedal == -1 && speed() > kFreeSpeed) state = -1;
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
  // A missing part stops the step where it is needed, as far as the step got; logged once.
  cr::SteeringWheel* wheel = checkStepParts();
  if (!wheel) return;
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
    wheel->setOutPut(in.steer);
  }
  _stepPedal = in.acceleration;
  _stepForward = in.forward;
  const float steer = MaxSteeringAngle * in.steer;
  const float torque = MaxMotorTorque * in.acceleration;
  for (AxleInfo& a : axleInfos) {
    if (!a.leftWheel || !a.rightWheel) return;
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
  if (!rb) return;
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
  if (!rb) return;  // logged once by the step check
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
