#pragma once
// A barrier that spins about its local up (y) axis until the car touches it, then stands still for
// the rest of the level. Its solid parts are box colliders on a kinematic body on this object (or
// below it), so the car in the way is pushed.
#include "hazards/HazardGeometry.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class ObstacleRotator : public Component {
 public:
  int _rotatorSpeed = 0;  // scene value: degrees per second about the local y axis
  bool _onMove = false;   // true once the car has touched it: the spin has stopped for good

  void start() override;
  void update() override;
  void onCollisionEnter(const Collision& collision) override;

  // For a driver planning its pass: whether it still turns, the degrees it will have turned
  // further `seconds` from now, and whether a sphere (world metres) would touch one of its box
  // colliders then.
  bool spinning() const { return !_onMove; }
  float turnIn(float seconds) const { return _onMove ? 0.f : float(_rotatorSpeed) * seconds; }
  bool touches(Vec3 worldPoint, float radius, float secondsFromNow = 0) const;
  // Radius of the disc its arms sweep about the pivot (this object's position), metres.
  float reach() const;

 private:
  mutable SweptBoxes _sweptBoxes;  // touches() is asked many times a frame
  BodyLookup _body;                // the kinematic body update() turns
  TurnMemo _turn;                  // and the turn of one frame
};

}  // namespace cr
