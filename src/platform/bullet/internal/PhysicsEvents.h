#pragma once
// Trigger and contact events from Bullet's manifolds: after each step every manifold point that
// overlaps (triggers) or touches (contacts) marks its pair of objects; the set is diffed against the
// previous step and the differences are delivered to the components, leaves first, in the order
// the objects became active. Removing a collider ends its pairs at once.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/physics/Physics.h"

class btCollisionObject;

namespace cr {

class BulletPhysics;
struct ColliderRec;

class PhysicsEvents {
 public:
  explicit PhysicsEvents(BulletPhysics& sys) : _sys(sys) {}

  // After a step.
  void collect();
  // Before a collider's record goes away: its pairs end now (delivered at once, or after the
  // event being delivered when this happens inside a handler).
  void colliderRemoved(const ColliderRec& rec);
  // Whether two colliders' objects currently form a pair (tests, queries).
  bool touching(const Collider& a, const Collider& b) const;
  std::size_t pairCount() const { return _pairs.size(); }

 private:
  struct Pair {
    uint64_t objA = 0, objB = 0;  // objA < objB
    bool trigger = false;
    const ColliderRec* a = nullptr;
    const ColliderRec* b = nullptr;
    // Contacts only: as seen from a (normals point from b toward a).
    std::vector<ContactPoint> contacts;
    Vec3 impulseOnA;
    Vec3 velocityA, velocityB;  // at the first contact point
    bool operator<(const Pair& o) const {
      if (objA != o.objA) return objA < o.objA;
      if (objB != o.objB) return objB < o.objB;
      return trigger < o.trigger;
    }
    bool sameKey(const Pair& o) const { return objA == o.objA && objB == o.objB && trigger == o.trigger; }
  };
  struct Event {
    Pair pair;
    bool enter = false;
    bool dead = false;
  };

  void deliverQueue();
  void deliver(const Event& e);
  void sendSide(const ColliderRec& self, const ColliderRec& other, const Pair& p, bool selfIsA, bool enter);

  BulletPhysics& _sys;
  std::vector<Pair> _pairs;  // sorted
  std::deque<Event> _queue;
  bool _delivering = false;
};

}  // namespace cr
