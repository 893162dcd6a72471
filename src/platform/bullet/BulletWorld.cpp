#include "platform/bullet/BulletWorld.h"

namespace cr {

void BulletWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  _stale = true;
}

void BulletWorld::removeCollisionObject(btCollisionObject* o) {
  btDiscreteDynamicsWorld::removeCollisionObject(o);
  _stale = true;
}

void BulletWorld::addRigidBody(btRigidBody* b) {
  btDiscreteDynamicsWorld::addRigidBody(b);
  _stale = true;
}

void BulletWorld::addRigidBody(btRigidBody* b, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
  _stale = true;
}

void BulletWorld::removeRigidBody(btRigidBody* b) {
  btDiscreteDynamicsWorld::removeRigidBody(b);
  _stale = true;
}

// Removing an object moves the last one into its place, so the lists are taken again from the
// world's array whenever it changed, in its order.
void BulletWorld::relist() {
  _mayWake.clear();
  _bodies.clear();
  const btCollisionObjectArray& all = getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i) {
    btCollisionObject* o = all[i];
    if (btRigidBody* b = btRigidBody::upcast(o)) _bodies.push_back(b);
    const bool sleepingStatic =
        o->isStaticObject() && !o->isKinematicObject() && o->getActivationState() == ISLAND_SLEEPING;
    if (!sleepingStatic) _mayWake.push_back(o);
  }
  _stale = false;
}

void BulletWorld::updateAabbs() {
  if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
  if (_stale) relist();
  for (btCollisionObject* o : _mayWake)
    if (o->isActive()) updateSingleAabb(o);
}

void BulletWorld::saveKinematicState(btScalar timeStep) {
  if (_stale) relist();
  for (btRigidBody* b : _bodies)
    if (b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(timeStep);
}

}  // namespace cr
