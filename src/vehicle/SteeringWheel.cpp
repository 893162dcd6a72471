#include "vehicle/SteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "game/ObjectNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "vehicle/CarController.h"

namespace cr {

namespace {
constexpr float kDeadZoneSquared = 400.f;  // pixels^2: a finger within 20 px of the centre does not turn it
}

void SteeringWheel::awake() {
  GameObject* player = world().find(names::Player);
  _carController = player ? player->getComponentInChildren<CarController>() : nullptr;
  if (!_carController) log::error("SteeringWheel: no CarController found under \"---------Player------------\"");
}

void SteeringWheel::start() { hasWheel(); }

bool SteeringWheel::hasWheel() {
  return _noWheel.check(Wheel, [this] { return "SteeringWheel: no wheel image set on '" + gameObject().name() + "'"; });
}

void SteeringWheel::onDisable() {
  _wheelAngle = 0;
  _wheelBeingHeld = false;  // a hidden wheel gets no pointer up: no finger holds it any more
  if (!_carController) return log::error("SteeringWheel: no CarController to release");
  _carController->Acceleration = 0;
  _carController->Brake = 0;
}

float SteeringWheel::pointerAngle(Vec2 p) const {
  Vec2 d = p - _center;
  // The angle between screen-up (length 1) and d.
  double denom = std::sqrt(double(d.x) * d.x + double(d.y) * d.y);
  if (denom < 1e-15) return 0;
  double c = std::clamp(double(d.y) / denom, -1.0, 1.0);
  return float(std::acos(c) * 57.29578);
}

void SteeringWheel::onPointerDown(PointerEvent& e) {
  _wheelBeingHeld = true;
  if (!Wheel) return log::error("SteeringWheel: no wheel image set");
  _center = Wheel->pivotOnScreen();
  _lastWheelAngle = pointerAngle(e.position);
}

void SteeringWheel::dragTo(Vec2 p) {
  float a = pointerAngle(p);
  Vec2 d = p - _center;
  if (d.x * d.x + d.y * d.y >= kDeadZoneSquared) {
    // On the right half a growing angle is a clockwise turn, on the left half a counter-clockwise one.
    if (p.x > _center.x) _wheelAngle += a - _lastWheelAngle;
    else _wheelAngle -= a - _lastWheelAngle;
  }
  _wheelAngle = std::clamp(_wheelAngle, -MaxSteerAngle, MaxSteerAngle);
  _lastWheelAngle = a;
}

void SteeringWheel::onDrag(PointerEvent& e) { dragTo(e.position); }

void SteeringWheel::onPointerUp(PointerEvent& e) {
  dragTo(e.position);
  _wheelBeingHeld = false;
}

void SteeringWheel::update() {
  if (!_wheelBeingHeld && _wheelAngle != 0) {
    float step = ReleaseSpeed * world().time().deltaTime;
    if (std::fabs(step) > std::fabs(_wheelAngle)) _wheelAngle = 0;
    else if (_wheelAngle > 0) _wheelAngle -= step;
    else _wheelAngle += step;
  }
  if (!hasWheel()) return;
  Wheel->transform().setLocalEulerAngles({0, 0, -_wheelAngle});
}

}  // namespace cr
