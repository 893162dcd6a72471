#pragma once
// The on-screen steering wheel, turned with one finger around its centre. Its angle (degrees,
// positive clockwise, within +-MaxSteerAngle) follows the finger's rotation about the centre; within
// 20 pixels of the centre the wheel does not turn. Let go, it springs back to centre at
// ReleaseSpeed degrees per second without overshooting.
#include "game/FaultOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class RectTransform;
class CarController;

class SteeringWheel : public Component {
 public:
  RectTransform* Wheel = nullptr;  // the image rotated on screen
  float MaxSteerAngle = 200;       // degrees either way
  float ReleaseSpeed = 300;        // degrees per second back to centre
  bool _wheelBeingHeld = false;
  float _wheelAngle = 0;      // degrees, positive clockwise
  float _lastWheelAngle = 0;  // unsigned angle (degrees) of the finger from screen-up at the last event

  // What a finger other than the player's (the autopilot, keys) needs to know before it grips.
  float angle() const { return _wheelAngle; }
  bool held() const { return _wheelBeingHeld; }
  // -1..1, positive turns right.
  float OutPut() const { return _wheelAngle / MaxSteerAngle; }
  // Turns the wheel to an output of -1..1 (a replay holds it where the recorded step had it).
  void setOutPut(float output) { _wheelAngle = output * MaxSteerAngle; }
  // Unsigned angle in degrees between screen-up and the finger at p, seen from _center.
  float pointerAngle(Vec2 p) const;

  void awake() override;
  void start() override;
  void onDisable() override;
  void update() override;
  bool receivesPointerEvents() const override { return true; }
  bool handlesDrag() const override { return true; }
  void onPointerDown(PointerEvent& e) override;
  void onDrag(PointerEvent& e) override;
  void onPointerUp(PointerEvent& e) override;

 private:
  void dragTo(Vec2 p);
  bool hasWheel();  // Wheel is set; logged once while it is not
  FaultOnce _noWheel;
  Vec2 _center;  // the wheel's centre in screen pixels, taken at the press
  CarController* _carController = nullptr;
};

}  // namespace cr
