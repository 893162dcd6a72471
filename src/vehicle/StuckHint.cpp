/*
 * A two-state watch on the car's speed and accelerator: while hidden, update adds up the time
 * spent pushing without moving; while shown, it only waits for the car to move. Both changes of
 * state go through show, which resets the count, so a hint that went away needs the full
 * StuckSeconds again.
 */
#include "vehicle/StuckHint.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/UiGraphics.h"
#include "vehicle/CarController.h"

namespace cr {

void StuckHint::awake() {
  _car = world().findObjectOfType<CarController>();
  show(false);
}

void StuckHint::update() {
  if (!_car || _car->destroyed()) _car = world().findObjectOfType<CarController>();
  if (!_car || !_car->rb) return;
  const float speed = _car->rb->velocity().length();
  // The gap between the two speeds stops flicker: with 0.3 and 0.6, a car creeping at 0.4 keeps a
  // shown hint but cannot raise a new one.
  if (_shown) {
    if (speed > MovingSpeed) show(false);
    else if (_hintText) _hintText->text = text();  // follows a change of device
    return;
  }
  if (_car->Acceleration != 0 && speed < StillSpeed) {
    _stuckFor += world().time().deltaTime;
    _forward = _car->Acceleration > 0;
  } else {
    _stuckFor = 0;
  }
  if (_stuckFor >= StuckSeconds) show(true);
}

void StuckHint::show(bool on) {
  _shown = on;
  _stuckFor = 0;
  if (on && _hintText) _hintText->text = text();
  if (_hint && world().alive(_hint)) _hint->setActive(on);
}

const std::string& StuckHint::text() const {
  switch (world().input().lastDevice()) {
    case InputDevice::Keyboard: return _forward ? _keyboardReverseText : _keyboardForwardText;
    case InputDevice::Gamepad: return _forward ? _gamepadReverseText : _gamepadForwardText;
    case InputDevice::Touch: break;
  }
  return _forward ? _touchReverseText : _touchForwardText;
}

}  // namespace cr
