#pragma once
// Bullet's discrete dynamics world with two of its per-step walks over every collision object cut
// down to the objects that can take part. A course is mostly static pieces that sleep from the
// moment they join the world and are never woken again (nothing in the engine wakes a static
// object; one that changes leaves the world and joins again), yet Bullet visits each of them
// every step to find that its bounds need no update and that it is no kinematic body. Here those
// walks go over lists kept in the world's own order and rebuilt whenever an object joins or
// leaves, so every object Bullet would update is updated, in the order Bullet would update it.
// The same goes for the island bookkeeping of each step: a static solid of the course only ever
// gets the same three constants written, so it is written once when the lists are rebuilt (by
// Bullet's own full walk) and left alone after.
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace cr {

class BulletWorld final : public btDiscreteDynamicsWorld {
 public:
  BulletWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    useListedIslands();
  }

  void addCollisionObject(btCollisionObject* o, int group = btBroadphaseProxy::StaticFilter,
                          int mask = btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter) override;
  void removeCollisionObject(btCollisionObject* o) override;
  void addRigidBody(btRigidBody* b) override;
  void addRigidBody(btRigidBody* b, int group, int mask) override;
  void removeRigidBody(btRigidBody* b) override;

  // Bounds of the objects that are awake, as Bullet's own walk does.
  void updateAabbs() override;

  // A body whose tumbling and lift are limited in the next step (the cars): its velocities before
  // the step, and the limits. Cleared after each step.
  struct ContactLimit {
    btRigidBody* body;
    btVector3 velocity;         // before the step
    btVector3 angularVelocity;  // the rate the limit counts from
    float maxTumbleRate;        // rad/s about horizontal axes the contacts may reach
    float maxLift;              // m/s upward the contacts may add
  };
  std::vector<ContactLimit>& contactLimits() { return _limits; }

 protected:
  // Velocities of the awake kinematic bodies from their moves, as Bullet's own walk does.
  void saveKinematicState(btScalar timeStep) override;
  // The contact limits, between the solver and the integration of the new poses.
  void integrateTransforms(btScalar timeStep) override;

 private:
  friend class ListedIslands;
  struct IslandMember {
    btCollisionObject* object;
    int index;  // in the world's collision object array
  };
  void relist();
  void useListedIslands();

  bool _stale = true;
  std::vector<btCollisionObject*> _mayWake;  // all but the statics asleep when listed
  std::vector<btRigidBody*> _bodies;         // every rigid body
  // Beside _bodies: the basis of a kinematic body that did not turn in its last step (by its
  // bits) and the angular velocity Bullet derived for it, which depends on nothing else. A prop
  // that slides without turning (or stands) asks for the same again every step.
  struct TurnMemo {
    bool known = false;
    btScalar step = 0;
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    btVector3 angular{0, 0, 0};
  };
  std::vector<TurnMemo> _turns;
  // Every object but the standalone static solids and triggers (their flags are set once, before
  // they join), in the world's order; and whether the next island pass must walk every object.
  std::vector<IslandMember> _islandMembers;
  bool _islandsFull = true;
  std::vector<ContactLimit> _limits;
};

}  // namespace cr
