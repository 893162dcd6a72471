// Registration of the vehicle components: fields under the names scenes use, and the methods the
// on-screen controls call.
#include "platform/core/Registry.h"
#include "platform/render/CameraRig.h"
#include "platform/render/Render.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiWidgets.h"
#include "vehicle/BrakeLightsController.h"
#include "vehicle/CameraInputChanger.h"
#include "vehicle/CameraPriorityManager.h"
#include "vehicle/CameraSaveManager.h"
#include "vehicle/CameraViewButtons.h"
#include "vehicle/CamerasController.h"
#include "vehicle/CarColorMaterial.h"
#include "vehicle/CarController.h"
#include "vehicle/CarEngineSound.h"
#include "vehicle/CarRotationManager.h"
#include "vehicle/DesktopDrivingInput.h"
#include "vehicle/EmergencyLightsController.h"
#include "vehicle/EnigneCarAudio.h"
#include "vehicle/FrictionChanger.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/GearBoxVisualSwitch.h"
#include "vehicle/IntroCameraManager.h"
#include "vehicle/ReversingLighgtsController.h"
#include "vehicle/SpeedoMeter.h"
#include "vehicle/SteeringWheel.h"
#include "vehicle/StickerDisplayManager.h"
#include "vehicle/StuckHint.h"
#include "vehicle/UphillDetectionRotation.h"

namespace cr {

namespace {

// The main menu's display car: one car per room, turned with a finger, its sticker switch.
void registerMenuCarComponents(ComponentRegistry& r) {
  // The string is the name a scene uses, the member pointer is what it reaches. The compiler
  // checks only the pointer, so a changed string still builds but no longer matches the scenes.
  r.add<CarRotationManager>("CarRotationManager")
      .field("_carDisplayHolder", &CarRotationManager::_carDisplayHolder)
      .field("_rotationSpeed", &CarRotationManager::_rotationSpeed)
      .method("CarAreaPointerEnter", &CarRotationManager::CarAreaPointerEnter)
      .method("CarAreaPointerExit", &CarRotationManager::CarAreaPointerExit);
  // The toggle's change must reach StickerDisplayToggle, since that is where the player's choice
  // is stored; start only reads the setting back and writes the default.
  r.add<StickerDisplayManager>("StickerDisplayManager")
      .field("_stickerDisplayOffToggle", &StickerDisplayManager::_stickerDisplayOffToggle)
      .field("_stickerUiHolderCar", &StickerDisplayManager::_stickerUiHolderCar)
      .method("StickerDisplayToggle", &StickerDisplayManager::StickerDisplayToggle);
}

// What the player hears and sees of the car: engine note, speedometer, lamps, lever picture, paint.
// Fields that divide (volume, gear span, touch sensitivity) take positive values only.
void registerPresentationComponents(ComponentRegistry& r) {
  // _volumeDivide is a divisor, so the range keeps out zero, which would spoil the volume.
  r.add<CarEngineSound>("CarEngineSound")
      .field("_minSpeed", &CarEngineSound::_minSpeed)
      .field("_maxSpeed", &CarEngineSound::_maxSpeed)
      .field("_minPitch", &CarEngineSound::_minPitch)
      .field("_maxPitch", &CarEngineSound::_maxPitch)
      .field("_minVolume", &CarEngineSound::_minVolume)
      .field("_volumeDivide", &CarEngineSound::_volumeDivide, FieldRange::positive())
      .field("CarPitchDivide", &CarEngineSound::CarPitchDivide);
  r.add<EnigneCarAudio>("EnigneCarAudio")
      .field("_gearLength", &EnigneCarAudio::_gearLength, FieldRange::positive())
      .field("_pithBoost", &EnigneCarAudio::_pithBoost)
      .field("_pithRange", &EnigneCarAudio::_pithRange);
  // The caption may be left out of a scene: awake fills an empty one. The two references may not,
  // as update does nothing until both are set.
  r.add<SpeedoMeter>("SpeedoMeter")
      .field("_carControler", &SpeedoMeter::_carControler)
      .field("_speedDisplay", &SpeedoMeter::_speedDisplay)
      .field("_speedoMeterText", &SpeedoMeter::_speedoMeterText);
  // Needs no fields: awake collects the lamps from the object's own children and finds the lever
  // by its object name.
  r.add<ReversingLighgtsController>("ReversingLighgtsController");
  r.add<EmergencyLightsController>("EmergencyLightsController");
  r.add<BrakeLightsController>("BrakeLightsController");
  // Two separate methods rather than one toggle, so each control states the picture it wants and
  // calling one twice changes nothing.
  r.add<GearBoxVisualSwitch>("GearBoxVisualSwitch")
      .field("GearBoxUp", &GearBoxVisualSwitch::GearBoxUp)
      .method("GearBoxDownImage", &GearBoxVisualSwitch::GearBoxDownImage)
      .method("GearBoxUpImage", &GearBoxVisualSwitch::GearBoxUpImage);
  r.add<CarColorMaterial>("CarColorMaterial")
      .field("_carColor", &CarColorMaterial::_carColor)
      .field("_colors", &CarColorMaterial::_colors)
      .field("_saturation", &CarColorMaterial::_saturation)
      .field("_smoothness", &CarColorMaterial::_smoothness)
      .field("_metalic", &CarColorMaterial::_metalic);
  // The menu helper is reached only through this call; without it scenes could not use
  // CarRotationManager or StickerDisplayManager by name.
  registerMenuCarComponents(r);
}

// The level's view switch, swipe input, remembered orbit and the cameras' car.
void registerCameraManagerComponents(ComponentRegistry& r) {
  r.add<CameraPriorityManager>("CameraPriorityManager")
      .field("_topDownLocked", &CameraPriorityManager::_topDownLocked)
      .field("_freeLook", &CameraPriorityManager::_freeLook)
      .field("CameraRotatorUi", &CameraPriorityManager::CameraRotatorUi)
      .method("TopDownView", &CameraPriorityManager::TopDownView)
      .method("FreeLookView", &CameraPriorityManager::FreeLookView)
      .method("NewCameraIntro", &CameraPriorityManager::NewCameraIntro);
  r.add<CameraViewButtons>("CameraViewButtons")
      .field("_priorityManager", &CameraViewButtons::_priorityManager)
      .field("_topDownButton", &CameraViewButtons::_topDownButton)
      .field("_freeLookButton", &CameraViewButtons::_freeLookButton)
      .field("ActiveColor", &CameraViewButtons::ActiveColor)
      .field("ActiveInkColor", &CameraViewButtons::ActiveInkColor)
      .field("IdleColor", &CameraViewButtons::IdleColor)
      .field("IdleInkColor", &CameraViewButtons::IdleInkColor);
  // Both sensitivities are divisors, hence the positive range.
  r.add<CameraInputChanger>("CameraInputChanger")
      .field("TouchSensitivity_x", &CameraInputChanger::TouchSensitivity_x, FieldRange::positive())
      .field("TouchSensitivity_y", &CameraInputChanger::TouchSensitivity_y, FieldRange::positive())
      .method("notTouchedOn", &CameraInputChanger::notTouchedOn)
      .method("notTouchedOff", &CameraInputChanger::notTouchedOff);
  r.add<CameraSaveManager>("CameraSaveManager")
      .field("_freeLookCamera", &CameraSaveManager::_freeLookCamera)
      .method("SaveCameraOnPauseEnable", &CameraSaveManager::SaveCameraOnPauseEnable);
  r.add<CamerasController>("CamerasController").field("_carName", &CamerasController::_carName);
  // The intro director is not a field here, because start asks the scene's CamerasController for
  // it. _skipIntroButton has to be set, or start stops before the flight plays.
  r.add<IntroCameraManager>("IntroCameraManager")
      .field("_skipIntroButton", &IntroCameraManager::_skipIntroButton)
      .field("_uI", &IntroCameraManager::_uI);
}

}  // namespace

// The entry point for all components of this folder registered here: it adds the driving ones
// itself and leaves the rest to the helpers above, which are local to this file. A new component
// needs an entry in one of them before a scene can name it.
void registerVehicleComponents(ComponentRegistry& r) {
  // The scene's MaxMotorTorque is the value for level ground: UphillDetectionRotation captures it
  // in start and then overwrites the member while driving. StuckHint reads the speed from rb and
  // does nothing while it is unset.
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
  // MaxSteerAngle both limits the turn and scales the output: at 200, a wheel turned 50 degrees
  // gives 0.25. ReleaseSpeed is per second, so 300 takes back 6 degrees in a frame of 0.02 s.
  r.add<SteeringWheel>("SteeringWheel")
      .field("Wheel", &SteeringWheel::Wheel)
      .field("MaxSteerAngle", &SteeringWheel::MaxSteerAngle)
      .field("ReleaseSpeed", &SteeringWheel::ReleaseSpeed);
  // DrivingForward is a field so that a scene can choose the starting gear; the class default is
  // forward.
  r.add<GearBoxManager>("GearBoxManager")
      .field("_gearBoxImage", &GearBoxManager::_gearBoxImage)
      .field("_gearBoxForward", &GearBoxManager::_gearBoxForward)
      .field("_gearBoxBackward", &GearBoxManager::_gearBoxBackward)
      .field("DrivingForward", &GearBoxManager::DrivingForward)
      .method("GearChanger", &GearBoxManager::GearChanger);
  // All three are 0 in the class, so a scene has to supply them: an uphill torque left at 0 would
  // take the motor's torque away on a climb. The pitch and the two friction flags are left out
  // because the component works them out itself.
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
  // StuckSeconds must be above zero: the hint shows once the count reaches it, and the count rests
  // at 0, so a limit of 0 would raise the hint with no pedal held. Keep MovingSpeed above
  // StillSpeed, or the hint could vanish while the car still counts as standing. Texts not given
  // by the scene keep the class defaults.
  r.add<StuckHint>("StuckHint")
      .field("_hint", &StuckHint::_hint)
      .field("_hintText", &StuckHint::_hintText)
      .field("StuckSeconds", &StuckHint::StuckSeconds, FieldRange::positive())
      .field("StillSpeed", &StuckHint::StillSpeed)
      .field("MovingSpeed", &StuckHint::MovingSpeed)
      .field("_touchReverseText", &StuckHint::_touchReverseText)
      .field("_keyboardReverseText", &StuckHint::_keyboardReverseText)
      .field("_gamepadReverseText", &StuckHint::_gamepadReverseText)
      .field("_touchForwardText", &StuckHint::_touchForwardText)
      .field("_keyboardForwardText", &StuckHint::_keyboardForwardText)
      .field("_gamepadForwardText", &StuckHint::_gamepadForwardText);
  // Also brings in the main menu's display car, through the helper it calls last.
  registerPresentationComponents(r);
  registerCameraManagerComponents(r);
}

}  // namespace cr
