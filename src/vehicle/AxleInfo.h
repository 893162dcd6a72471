#pragma once
// One axle of the car: its two physics wheels and whether it is driven (motor torque, and brake
// torque from the brake pedal) and whether it steers. A plain record set in the scene.
#include "platform/core/RegistryFwd.h"
#include "platform/physics/Physics.h"

namespace cr {

struct AxleInfo {
  WheelCollider* leftWheel = nullptr;
  WheelCollider* rightWheel = nullptr;
  bool motor = false;
  bool steering = false;

  static void reflect(StructFields<AxleInfo>& f);
};

}  // namespace cr
