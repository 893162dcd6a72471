#pragma once
// One axle of the car: its two physics wheels and whether it is driven (motor torque, and brake
// torque from the brake pedal) and whether it steers. A plain record set in the scene.
#include "platform/core/Registry.h"
#include "platform/physics/Physics.h"

namespace cr {

struct AxleInfo {
  WheelCollider* leftWheel = nullptr;
  WheelCollider* rightWheel = nullptr;
  bool motor = false;
  bool steering = false;

  static void reflect(StructFields<AxleInfo>& f) {
    f.field("leftWheel", &AxleInfo::leftWheel)
        .field("rightWheel", &AxleInfo::rightWheel)
        .field("motor", &AxleInfo::motor)
        .field("steering", &AxleInfo::steering);
  }
};

}  // namespace cr
