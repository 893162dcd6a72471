#pragma once
// Keeps a level playable when the car can no longer drive on: a car that has fallen below the
// course is put back at once at its restart point (the checkpoint passed last in this run, else
// where the car stood when the level started), and a car that has lain on its roof or side for
// UpsideDownSeconds is set back on its wheels where it lies. Each placement posts a "returned"
// run-report event with its reason ("fell" or "upsideDown").
//
// The car controller never moves the car; this component, on its own object in the level, does.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class CarController;

class CarRecovery : public Component {
 public:
  // Metres below the lower of the start and the restart point at which the car has fallen.
  float FallDepth = 1.5f;
  // Seconds (scaled time: a pause stops the count) on its roof or side before the car is righted.
  float UpsideDownSeconds = 2.f;
  // The car counts as on its roof or side while its up axis makes more than this angle, degrees,
  // with the world's up.
  float TiltLimit = 65.f;
  // Metres the righted car is lifted above where it lay, so it drops onto its wheels.
  float RightingLift = 0.08f;

  void update() override;

  float upsideDownTime() const { return _upsideDown; }

 private:
  bool findCar();
  void restartPoint(Vec3& position, Quat& rotation);
  void returnToRestartPoint();
  void setBackOnWheels();
  void stopCar();

  CarController* _car = nullptr;
  GameObject* _root = nullptr;  // "---------Player------------"
  GameObject* _body = nullptr;  // the object with the car's rigid body
  bool _started = false;
  // Poses at the car's first frame (after a checkpoint restart has placed it).
  Vec3 _startPosition;
  Quat _startRotation;
  Vec3 _bodyLocalPosition;
  Quat _bodyLocalRotation;
  float _upsideDown = 0;  // seconds
};

}  // namespace cr
