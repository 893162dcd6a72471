/*
 * Each physics step turns the car's pitch and gear into a motor torque and a grip setting. start
 * first captures the car's torque and the first wheel's curves as the normal values, which every
 * wheel later gets back. The torque is written on each step that falls in a branch, the curves
 * only on a switch.
 */
#include "vehicle/UphillDetectionRotation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "vehicle/CarController.h"

namespace cr {

void UphillDetectionRotation::start() {
  _carController = gameObject().getComponent<CarController>();
  _transformCar = &transform();
  if (!_carController) return log::error("UphillDetectionRotation: no CarController on '" + gameObject().name() + "'");
  _deafualtMotorTorque = _carController->MaxMotorTorque;
  WheelCollider* wheel = gameObject().getComponentInChildren<WheelCollider>();
  if (!wheel) return log::error("UphillDetectionRotation: no physics wheel on '" + gameObject().name() + "'");
  _defaultCurveForward = wheel->forwardFriction;
  _defaultCurveSideways = wheel->sidewaysFriction;
  // Arms only the normal switch; its first run arms the downhill one. If start returned before
  // this line for want of a wheel, both flags stay false and only the torque changes.
  _normalFriction = true;
}

void UphillDetectionRotation::fixedUpdate() {
  if (!_carController || !_transformCar) return;  // logged once where it started
  float x = _transformCar->localEulerAngles().x;  // 0..360, positive nose-down
  // Makes nose-up angles negative: 350 becomes -10, while 10 stays 10. With a threshold of 5 the
  // first is a climb in forward gear, the second a descent.
  if (x > 100) x = -(360 - x);
  _carRotationX = x;
  const float a = _angleChanger;
  const bool forward = _carController->stepForward();
  if (x < -a) {  // nose up
    if (forward) {
      _carController->MaxMotorTorque = _uphillMotorTorque;
      NormalFrictionBrake();
    } else {
      _carController->MaxMotorTorque = _deafualtMotorTorque;
      DownhillFrictionBrake();
    }
  } else if (x > -a && x < a) {
    // A pitch exactly at the threshold matches no branch, so torque and grip stay as the last step
    // left them.
    _carController->MaxMotorTorque = _deafualtMotorTorque;
    NormalFrictionBrake();
  } else if (x > a) {  // nose down
    if (forward) {
      _carController->MaxMotorTorque = _deafualtMotorTorque;
      DownhillFrictionBrake();
    } else {
      _carController->MaxMotorTorque = _uphillMotorTorque;
      NormalFrictionBrake();
    }
  }
}

void UphillDetectionRotation::NormalFrictionBrake() {
  if (!_normalFriction) return;
  _normalFriction = false;
  for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>()) {
    w->sidewaysFriction = _defaultCurveSideways;
    w->forwardFriction = _defaultCurveForward;
  }
  _downhillFriction = true;
}

void UphillDetectionRotation::DownhillFrictionBrake() {
  if (!_downhillFriction) return;
  _downhillFriction = false;
  // Starts from a copy of the captured curve, so only the forward stiffness differs and the normal
  // curve stays intact for the way back.
  WheelFrictionCurve forward = _defaultCurveForward;
  forward.stiffness = _downhillForwardFrictionStifness;
  for (WheelCollider* w : gameObject().getComponentsInChildren<WheelCollider>()) {
    w->sidewaysFriction = _defaultCurveSideways;
    w->forwardFriction = forward;
  }
  _normalFriction = true;
}

}  // namespace cr
