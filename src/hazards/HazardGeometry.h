#pragma once
// Where a spinning barrier's solid parts will be: its box colliders turned further about the
// barrier's own axis, tested against a sphere (the autopilot plans the car as circles).
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace cr {

class BoxCollider;
class GameObject;
class World;

// The box colliders on a pivot or below it and their world poses, as a driver's many questions a
// frame need them: the tree is walked again only when the world's hierarchy revision moved, the
// poses computed again only when a transform was written (Transform::poseRevision). The values are
// the ones a fresh walk gives, computed the same way.
class SweptBoxes {
 public:
  struct Box {
    const BoxCollider* collider;
    Vec3 centre;    // world position of the collider's centre, metres
    Quat rotation;  // world rotation of the collider's object
    Vec3 half;      // half extents in world units
  };
  struct Pose {
    Vec3 origin;     // the pivot's world position
    Vec3 worldAxis;  // its local axis turned into the world
    const std::vector<Box>* boxes;
  };
  Pose of(const GameObject& pivot, Vec3 localAxis);

 private:
  const World* _world = nullptr;
  uint64_t _hierarchyRevision = 0;
  uint64_t _poseRevision = 0;
  Vec3 _localAxis;
  std::vector<BoxCollider*> _colliders;
  Vec3 _origin, _worldAxis;
  std::vector<Box> _boxes;  // one per collider
};

// True when a sphere at worldPoint (metres) with radius would touch one of the solid box colliders
// on pivot or below it after pivot has turned a further extraDegrees about its local axis.
bool sweptBoxesTouch(const GameObject& pivot, Vec3 localAxis, float extraDegrees, Vec3 worldPoint, float radius);
// The same, with the colliders and poses kept in cache between calls.
bool sweptBoxesTouch(SweptBoxes& cache, const GameObject& pivot, Vec3 localAxis, float extraDegrees, Vec3 worldPoint,
                     float radius);
// Metres from pivot's axis (through its position) to the farthest corner of those box colliders:
// the radius of the disc they sweep.
float sweptRadius(const GameObject& pivot, Vec3 localAxis);

}  // namespace cr

namespace cr {

// Turns obj by degrees about its own local axis. A kinematic body on obj is moved with
// moveRotation, so the car in the way is pushed with the speed of the turn.
void turnAboutLocalAxis(GameObject& obj, Vec3 localAxis, float degrees);

}  // namespace cr
