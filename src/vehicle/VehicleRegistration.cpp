// Registration of the vehicle components: fields under the names scenes use, and the methods the
// on-screen controls call.
#include "platform/core/Registry.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "vehicle/CarController.h"
#include "vehicle/DesktopDrivingInput.h"
#include "vehicle/FrictionChanger.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/UphillDetectionRotation.h"

namespace cr {

void registerVehicleComponents(ComponentRegistry& r) {
  r.add<CarController>("CarController")
      .field("axleInfos", &CarController::axleInfos)
      .field("MaxMotorTorque", &CarController::MaxMotorTorque)
      .field("MaxSteeringAngle", &CarController::MaxSteeringAngle)
      .field("SteeringWheel", &CarController::SteeringWheel)
      .field("rb", &CarController::rb)
      .field("_maxSpeed", &CarController::_maxSpeed)
      .field("_centerOfMass", &CarController::_centerOfMass)
      .field("_brakePower", &CarController::_brakePower)
      .method("AccelerationInput", &CarController::AccelerationInput)
      .method("BrakeInput", &CarController::BrakeInput)
      .method("BrakeInput2", &CarController::BrakeInput2);
  r.add<SteeringWheel>("SteeringWheel")
      .field("Wheel", &SteeringWheel::Wheel)
      .field("MaxSteerAngle", &SteeringWheel::MaxSteerAngle)
      .field("ReleaseSpeed", &SteeringWheel::ReleaseSpeed);
  r.add<GearBoxManager>("GearBoxManager")
      .field("_gearBoxImage", &GearBoxManager::_gearBoxImage)
      .field("_gearBoxForward", &GearBoxManager::_gearBoxForward)
      .field("_gearBoxBackward", &GearBoxManager::_gearBoxBackward)
      .field("DrivingForward", &GearBoxManager::DrivingForward)
      .method("GearChanger", &GearBoxManager::GearChanger);
  r.add<UphillDetectionRotation>("UphillDetectionRotation")
      .field("_uphillMotorTorque", &UphillDetectionRotation::_uphillMotorTorque)
      .field("_angleChanger", &UphillDetectionRotation::_angleChanger)
      .field("_downhillForwardFrictionStifness", &UphillDetectionRotation::_downhillForwardFrictionStifness);
  r.add<FrictionChanger>("FrictionChanger")
      .field("_forwardFrictionStifness", &FrictionChanger::_forwardFrictionStifness)
      .field("_sidewaysFrictionStifness", &FrictionChanger::_sidewaysFrictionStifness)
      .field("_sidewaysRearFrictionStifness", &FrictionChanger::_sidewaysRearFrictionStifness);
  r.add<DesktopDrivingInput>("DesktopDrivingInput")
      .field("SteerSpeed", &DesktopDrivingInput::SteerSpeed)
      .field("FingerRadius", &DesktopDrivingInput::FingerRadius)
      .field("StickDeadZone", &DesktopDrivingInput::StickDeadZone);
}

}  // namespace cr
