#pragma once
// A patch of different grip: a trigger volume on the track. A wheel inside gets the volume's
// stiffness on its curves (the rest of each curve is the wheel's own); leaving, it gets back the
// curves saved when the last wheel of its kind (front or rear) entered.
#include "platform/core/Component.h"
#include "platform/physics/Physics.h"

namespace cr {

class FrictionChanger : public Component {
 public:
  float _forwardFrictionStifness = 1;
  float _sidewaysFrictionStifness = 1;
  float _sidewaysRearFrictionStifness = 1;

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  WheelFrictionCurve _defaultCurveForwardFront;
  WheelFrictionCurve _defaultCurveSidewaysFront;
  WheelFrictionCurve _defaultCurveForwardRear;
  WheelFrictionCurve _defaultCurveSidewaysRear;
};

}  // namespace cr
