#pragma once
// Where a spinning barrier's solid parts will be: its box colliders turned further about the
// barrier's own axis, tested against a sphere (the autopilot plans the car as circles).
#include "platform/core/Math.h"

namespace cr {

class GameObject;

// True when a sphere at worldPoint (metres) with radius would touch one of the solid box colliders
// on pivot or below it after pivot has turned a further extraDegrees about its local axis.
bool sweptBoxesTouch(const GameObject& pivot, Vec3 localAxis, float extraDegrees, Vec3 worldPoint, float radius);
// Metres from pivot's axis (through its position) to the farthest corner of those box colliders:
// the radius of the disc they sweep.
float sweptRadius(const GameObject& pivot, Vec3 localAxis);

}  // namespace cr

namespace cr {

// Turns obj by degrees about its own local axis. A kinematic body on obj is moved with
// moveRotation, so the car in the way is pushed with the speed of the turn.
void turnAboutLocalAxis(GameObject& obj, Vec3 localAxis, float degrees);

}  // namespace cr
