#pragma once
// Where a spinning barrier's solid parts will be: its box colliders turned further about the
// barrier's own axis, tested against a sphere (the autopilot plans the car as circles).
#include <array>
#include <cstdint>
#include <span>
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
    float extent;   // length of half: no point of the box is farther from its centre, metres
    // Where the box lies about the pivot's axis, the same at every further turn about it (metres):
    float along;   // its centre's distance along the axis from the pivot
    float radial;  // its centre's distance from the axis
    float depth;   // half its extent along the axis
  };
  struct Pose {
    Vec3 origin;     // the pivot's world position
    Vec3 worldAxis;  // its local axis turned into the world
    Vec3 unitAxis;   // worldAxis made unit length
    const std::vector<Box>* boxes;
  };
  Pose of(const GameObject& pivot, Vec3 localAxis);
  // The boxes of the last of() turned a further extraDegrees about the pivot's axis, one per box:
  // a pass asks about the same few angles for every point along the car, so the last few angles'
  // turns are kept until the poses change.
  struct Turned {
    Vec3 centre;   // world centre after the turn
    Quat inverse;  // inverse of the box's world rotation after the turn
  };
  const std::vector<Turned>& turnedBy(float extraDegrees);

 private:
  struct Slot {
    bool used = false;
    uint32_t degreesBits = 0;  // the angle's bits: -0 and 0 turn to quaternions of other signs
    std::vector<Turned> boxes;
  };
  const World* _world = nullptr;
  uint64_t _hierarchyRevision = 0;
  uint64_t _poseRevision = 0;
  Vec3 _localAxis;
  std::vector<BoxCollider*> _colliders;
  Vec3 _origin, _worldAxis, _unitAxis;
  std::vector<Box> _boxes;  // one per collider
  std::array<Slot, 4> _turned;
  std::size_t _nextSlot = 0;
};

// True when a sphere at worldPoint (metres) with radius would touch one of the solid box colliders
// on pivot or below it after pivot has turned a further extraDegrees about its local axis.
bool sweptBoxesTouch(const GameObject& pivot, Vec3 localAxis, float extraDegrees, Vec3 worldPoint, float radius);
// The same, with the colliders and poses kept in cache between calls.
bool sweptBoxesTouch(SweptBoxes& cache, const GameObject& pivot, Vec3 localAxis, float extraDegrees, Vec3 worldPoint,
                     float radius);
// The same for several further turns, asked in turn: true when the sphere touches at any of them.
bool sweptBoxesTouchAny(SweptBoxes& cache, const GameObject& pivot, Vec3 localAxis, std::span<const float> extraDegrees,
                        Vec3 worldPoint, float radius);
// Metres from pivot's axis (through its position) to the farthest corner of those box colliders:
// the radius of the disc they sweep.
float sweptRadius(const GameObject& pivot, Vec3 localAxis);

}  // namespace cr

namespace cr {

class Rigidbody;

// The rigidbody on an object, looked up again only when the world's hierarchy revision moved
// (a component attached, destroyed, enabled or disabled): a hazard turning every frame asks often.
class BodyLookup {
 public:
  Rigidbody* of(const GameObject& obj);

 private:
  const GameObject* _object = nullptr;
  uint64_t _hierarchyRevision = 0;
  Rigidbody* _body = nullptr;
};

// Quat::angleAxis with the last answer kept: a barrier turns by the same degrees about the same
// axis every frame while the frame time is steady.
class TurnMemo {
 public:
  Quat angleAxis(float degrees, Vec3 axis);

 private:
  bool _kept = false;
  uint32_t _degreesBits = 0;  // the angle's bits: -0 and 0 give quaternions of other signs
  Vec3 _axis;
  Quat _turn;
};

// Turns obj by degrees about its own local axis. A kinematic body on obj is moved with
// moveRotation, so the car in the way is pushed with the speed of the turn.
void turnAboutLocalAxis(GameObject& obj, Vec3 localAxis, float degrees);
// The same, with obj's rigidbody kept in `body` and the last turn in `turn` between calls.
void turnAboutLocalAxis(GameObject& obj, Vec3 localAxis, float degrees, BodyLookup& body, TurnMemo& turn);

}  // namespace cr
