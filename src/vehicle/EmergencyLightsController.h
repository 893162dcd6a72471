#pragma once
// The hazard lamps: the children of this object are shown while the car's CarController says it
// is stuck, hidden otherwise; switched after every update of the frame.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class CarController;
class Transform;

class EmergencyLightsController : public Component {
 public:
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
