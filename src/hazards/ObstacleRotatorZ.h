#pragma once
// A barrier that spins about its local z axis until the car touches it or one of its elements
// (RotatorElementsOnColl), then stands still for the rest of the level. Its solid parts are box
// colliders on a kinematic body on this object (or below it), so the car in the way is pushed.
#include <span>

#include "hazards/HazardGeometry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class ObstacleRotatorZ : public Component {
 public:
  int _rotatorSpeed = 0;  // scene value: degrees per second about the local z axis
  bool OnMove = false;    // true once the car has touched it: the spin has stopped for good

  void start() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;

  // For a driver planning its pass (see ObstacleRotator).
  bool spinning() const { return !OnMove; }
  float turnIn(float seconds) const { return OnMove ? 0.f : float(_rotatorSpeed) * seconds; }
  bool touches(Vec3 worldPoint, float radius, float secondsFromNow = 0) const;
  // Whether that sphere touches at any of these times (seconds from now, at most 8), asked in turn.
  bool touchesAtAny(Vec3 worldPoint, float radius, std::span<const float> secondsFromNow) const;
  // Radius of the disc its arms sweep about the pivot (this object's position), metres.
  float reach() const;

 private:
  mutable SweptBoxes _sweptBoxes;  // touches() is asked many times a frame
  BodyLookup _body;                // the kinematic body update() turns
  TurnMemo _turn;                  // and the turn of one frame
};

}  // namespace cr
