#pragma once
// The brake lamps: the children of this object are shown while the brake pedal holds the car's
// driven wheels (brake torque on them), hidden otherwise; switched after every update of the
// frame, like the reversing and hazard lamps.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class CarController;
class Transform;

class BrakeLightsController : public Component {
 public:
  // Whether the brake holds any driven wheel.
  bool braking() const;

  void awake() override;
  void start() override;
  void lateUpdate() override;

 private:
  // This object's transform first, then every descendant active on creation; index 0 is never
  // switched.
  std::vector<Transform*> _childs;
  CarController* _carController = nullptr;  // on this object or its nearest parent
};

}  // namespace cr
