#pragma once
// The hint for a car that will not move: once the accelerator has been held for StuckSeconds with
// the car standing still (a wall corner, a jammed wheel), a plate shows how to back out with the
// control the player is using (on-screen pedals and lever, keys, gamepad: Input::lastDevice), or
// how to drive forward again when the car is stuck in reverse. It goes as soon as the car moves.
// Counted in scaled time: a tip or the pause stops the count.
#include <string>

#include "platform/core/Component.h"

namespace cr {

class CarController;
class Text;

class StuckHint : public Component {
 public:
  GameObject* _hint = nullptr;  // the plate, shown while the hint is on (scene value)
  Text* _hintText = nullptr;    // its label (scene value)
  float StuckSeconds = 3.f;     // seconds of accelerator held while standing still
  float StillSpeed = 0.3f;      // m/s: slower than this counts as standing still
  float MovingSpeed = 0.6f;     // m/s: faster than this the car has got free
  // Stuck going forward: how to back out.
  std::string _touchReverseText =
      "Stuck? Let go of the pedal, flip the gear lever,\nthen hold the right pedal to back out.";
  std::string _keyboardReverseText = "Stuck? Let go of Up and hold Down (or S) to back out.";
  std::string _gamepadReverseText = "Stuck? Let go of the trigger, press Y,\nthen hold the right trigger to back out.";
  // Stuck backing up: how to drive forward again.
  std::string _touchForwardText =
      "Stuck? Let go of the pedal, flip the gear lever forward,\nthen hold the right pedal.";
  std::string _keyboardForwardText = "Stuck? Let go of Down and hold Up (or W) to drive forward.";
  std::string _gamepadForwardText =
      "Stuck? Let go of the trigger, press Y,\nthen hold the right trigger to drive forward.";

  void awake() override;
  void update() override;

  bool shown() const { return _shown; }
  float stuckSeconds() const { return _stuckFor; }

 private:
  void show(bool on);
  const std::string& text() const;

  CarController* _car = nullptr;
  float _stuckFor = 0;   // seconds of accelerator held while standing still, in a row
  bool _forward = true;  // the way the car was pushing when it got stuck
  bool _shown = false;
};

}  // namespace cr
