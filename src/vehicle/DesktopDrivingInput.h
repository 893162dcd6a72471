#pragma once
// Keyboard and gamepad driving for desktop players, fed into the same controls a finger uses:
//   accelerator  up / w, or the right trigger      -> CarController.AccelerationInput(1) / (0)
//   brake        space, or the left trigger        -> BrakeInput / BrakeInput2
//   brake/back   down / s: brakes while the car moves; held at a stop (or pressed there) it puts
//                the gear lever into reverse and presses the accelerator, so the car backs up.
//                Up / w afterwards puts the lever forward again before it accelerates.
//   gear lever   r, or the gamepad's y button       -> GearBoxManager.GearChanger
//   steering     left / right / a / d, or the left stick's x: a virtual finger turns the on-screen
//                wheel around its centre (pointer down, drags, pointer up), so the wheel's angle,
//                its return to centre and everything reading them behave as with a finger.
// A real finger on the wheel wins: the virtual finger does not press while the wheel is held.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class CarController;
class SteeringWheel;
class GearBoxManager;

class DesktopDrivingInput : public Component {
 public:
  float SteerSpeed = 360;    // degrees per second the keys turn the wheel
  float FingerRadius = 120;  // pixels from the wheel's centre where the virtual finger moves
  float StickDeadZone = 0.15f;

  void update() override;

 private:
  // Below this speed (km/h) the car counts as stopped for down / s.
  float ReverseBelowSpeed = 0.5f;

  enum class BackKey { Released, Braking, Reversing };
  void backKey(CarController& car, bool held);
  // Sets the gear lever to forward or backward (if not there yet); false without a lever.
  bool setGear(CarController& car, bool forward);
  Vec2 fingerAt(SteeringWheel& wheel, float angle) const;
  void steer(SteeringWheel& wheel, bool active, float target, float dt);

  bool _accelerating = false;
  bool _braking = false;
  BackKey _back = BackKey::Released;
  bool _reversedByKeys = false;  // down / s put the lever into reverse: up / w puts it back
  bool _steering = false;
  float _fingerAngle = 0;  // degrees clockwise from screen-up, unwrapped
};

}  // namespace cr
