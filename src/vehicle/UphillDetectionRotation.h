#pragma once
// Slope assist on the car: climbing in the direction of travel gets the uphill motor torque;
// descending in the direction of travel lowers the forward grip of every wheel. The grip is a
// two-state latch: curves are rewritten only when the car passes from normal to downhill
// conditions or back, so a friction volume's curves survive until the next switch.
// Judged once per physics step on the gear the last step drove in (CarController::stepForward),
// not on the lever as a frame's scripts left it: a replay sets the lever only inside the step, and
// the grip and torque a step uses must come out the same in a run and in its replay.
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace cr {

class CarController;
class Transform;

class UphillDetectionRotation : public Component {
 public:
  float _carRotationX = 0;  // pitch in degrees: negative nose-up, positive nose-down
  float _uphillMotorTorque = 0;
  float _angleChanger = 0;  // pitch threshold, degrees
  float _downhillForwardFrictionStifness = 0;
  bool _downhillFriction = false;  // the downhill curves may be applied
  bool _normalFriction = false;    // the normal curves may be applied

  void start() override;
  void fixedUpdate() override;
  void NormalFrictionBrake();
  void DownhillFrictionBrake();

 private:
  CarController* _carController = nullptr;
  Transform* _transformCar = nullptr;
  float _deafualtMotorTorque = 0;
  WheelFrictionCurve _defaultCurveForward;
  WheelFrictionCurve _defaultCurveSideways;
};

}  // namespace cr
