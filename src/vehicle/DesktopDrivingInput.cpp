#include "vehicle/DesktopDrivingInput.h"

#include <algorithm>
#include <cmath>

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "vehicle/CarController.h"
#include "vehicle/GearBoxManager.h"
#include "vehicle/SteeringWheel.h"

namespace cr {

namespace {
constexpr int kVirtualFinger = -7;  // pointer id no real touch uses
constexpr float kTriggerPressed = 0.5f;
}  // namespace

void DesktopDrivingInput::update() {
  World& w = world();
  Input& in = w.input();
  GameObject* player = w.find(names::Player);
  CarController* car = player ? player->getComponentInChildren<CarController>() : nullptr;
  if (!car) return;

  // Keys press the pedals a finger would press: while the pedals are hidden (the intro, a tip, a
  // panel) a finger cannot reach them, and neither can the keys.
  const bool pedalsShown = w.find(names::Accelerator) != nullptr;
  // A key pressed during the frame counts as held for it, also when it was let go before the
  // frame began: at a low frame rate a quick tap comes and goes between two frames.
  auto held = [&in](const char* name) { return in.key(name) || in.keyDown(name); };
  bool forwardKey = pedalsShown && (held("up") || held("w"));
  bool accelerate = forwardKey || (pedalsShown && in.gamepadAxis("righttrigger") > kTriggerPressed);
  if (forwardKey && _reversedByKeys) {
    setGear(*car, true);
    _reversedByKeys = false;
    _accelerating = false;  // pressed anew below, with the forward sign
  }
  backKey(*car, pedalsShown && !forwardKey && (held("down") || held("s")));
  accelerate = accelerate || _back == BackKey::Reversing;
  bool brake =
      pedalsShown && (held("space") || in.gamepadAxis("lefttrigger") > kTriggerPressed || _back == BackKey::Braking);
  if (accelerate != _accelerating) {
    _accelerating = accelerate;
    car->AccelerationInput(accelerate ? 1.f : 0.f);
  }
  if (brake != _braking) {
    _braking = brake;
    if (brake) car->BrakeInput();
    else car->BrakeInput2();
  }
  if (in.keyDown("r") || in.gamepadButtonDown("y")) {
    if (GameObject* g = w.find(names::GearBoxManager))
      if (auto* gear = g->getComponent<GearBoxManager>()) gear->GearChanger();
  }

  SteeringWheel* wheel = car->SteeringWheel ? car->SteeringWheel->getComponent<SteeringWheel>() : nullptr;
  if (!wheel || !wheel->Wheel || !wheel->isActiveAndEnabled()) return;
  float keys = float((held("right") || held("d")) - (held("left") || held("a")));
  float stick = in.gamepadAxis("leftx");
  if (std::fabs(stick) < StickDeadZone) stick = 0;
  float dt = w.time().unscaledDeltaTime;
  if (keys != 0) steer(*wheel, true, keys * wheel->MaxSteerAngle, SteerSpeed * dt);
  else if (stick != 0) steer(*wheel, true, stick * wheel->MaxSteerAngle, 4 * SteerSpeed * dt);
  else steer(*wheel, false, 0, 0);
}

// Down / s: braking while the car moves, reversing once it stands.
void DesktopDrivingInput::backKey(CarController& car, bool held) {
  if (!held) {
    _back = BackKey::Released;
    return;
  }
  if (_back == BackKey::Reversing) return;
  if (car.ScaledSpeed >= ReverseBelowSpeed) {
    _back = BackKey::Braking;
    return;
  }
  if (car._drivingForward) {
    if (!setGear(car, false)) return;
    _reversedByKeys = true;
  }
  _back = BackKey::Reversing;
  // A new press of the accelerator takes its sign from the lever as it is now.
  if (_accelerating) {
    _accelerating = false;
    car.AccelerationInput(0);
  }
}

bool DesktopDrivingInput::setGear(CarController& car, bool forward) {
  GameObject* g = world().find(names::GearBoxManager);
  auto* gear = g ? g->getComponent<GearBoxManager>() : nullptr;
  if (!gear) return false;
  if (gear->DrivingForward != forward) gear->GearChanger();
  // The controller copies the lever each frame; the pedal pressed in this frame needs it now.
  car._drivingForward = gear->DrivingForward;
  return true;
}

Vec2 DesktopDrivingInput::fingerAt(SteeringWheel& wheel, float angle) const {
  Vec2 c = wheel.Wheel->pivotOnScreen();
  float a = angle * kDeg2Rad;
  return {c.x + FingerRadius * std::sin(a), c.y + FingerRadius * std::cos(a)};
}

void DesktopDrivingInput::steer(SteeringWheel& wheel, bool active, float target, float maxStep) {
  PointerEvent e;
  e.pointerId = kVirtualFinger;
  e.pressed = &wheel.gameObject();
  if (active) {
    if (!_steering) {
      if (wheel.held()) return;  // a real finger has it
      // Grip the wheel where its current turn puts the finger.
      _fingerAngle = wheel.angle();
      e.position = e.pressPosition = fingerAt(wheel, _fingerAngle);
      wheel.onPointerDown(e);
      _steering = true;
    }
    // The finger circles in small steps until the wheel shows the target (crossing the bottom of
    // the wheel costs a finger a little turn, so the finger's own angle is not the wheel's).
    float left = maxStep;
    while (left > 0) {
      float want = target - wheel.angle();
      if (std::fabs(want) < 1e-3f) break;
      float step = std::min({left, 10.f, std::fabs(want)});
      left -= step;
      _fingerAngle += std::copysign(step, want);
      // Straight below the centre neither half of the wheel owns the finger: step past it.
      float m = std::fmod(std::fabs(_fingerAngle), 360.f);
      if (std::fabs(m - 180.f) < 0.05f) _fingerAngle += std::copysign(0.1f, want);
      e.position = fingerAt(wheel, _fingerAngle);
      wheel.onDrag(e);
    }
  } else if (_steering) {
    e.position = fingerAt(wheel, _fingerAngle);
    wheel.onPointerUp(e);
    _steering = false;
  }
}

}  // namespace cr
