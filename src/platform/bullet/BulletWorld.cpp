#include "platform/bullet/BulletWorld.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace cr {

// Bullet's island manager, walking only the listed members (this build of Bullet numbers the
// islands over the objects that are neither static nor kinematic, as this does). Right after the
// lists were rebuilt it runs Bullet's own walk over every object once.
class ListedIslands final : public btSimulationIslandManager {
 public:
  explicit ListedIslands(BulletWorld& world) : _world(world) {}

  void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override {
    if (_world._stale) _world.relist();
    if (_world._islandsFull) return btSimulationIslandManager::updateActivationState(colWorld, dispatcher);
    int index = 0;
    for (const BulletWorld::IslandMember& m : _world._islandMembers) {
      btCollisionObject* o = m.object;
      if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
      o->setCompanionId(-1);
      o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, colWorld);
  }

  void storeIslandActivationState(btCollisionWorld* colWorld) override {
    if (_world._islandsFull) {
      btSimulationIslandManager::storeIslandActivationState(colWorld);
      _world._islandsFull = false;
      return;
    }
    int index = 0;
    for (const BulletWorld::IslandMember& m : _world._islandMembers) {
      btCollisionObject* o = m.object;
      if (!o->isStaticOrKinematicObject()) {
        o->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = m.index;  // where the object sits in the world's array
        o->setCompanionId(-1);
        ++index;
      } else {
        o->setIslandTag(-1);
        o->setCompanionId(-2);
      }
    }
  }

 private:
  BulletWorld& _world;
};

void BulletWorld::useListedIslands() {
  const bool split = m_islandManager->getSplitIslands();
  if (m_ownsIslandManager) {
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
  }
  void* mem = btAlignedAlloc(sizeof(ListedIslands), 16);
  auto* islands = new (mem) ListedIslands(*this);
  islands->setSplitIslands(split);
  m_islandManager = islands;
  m_ownsIslandManager = true;
}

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
  _islandMembers.clear();
  const btCollisionObjectArray& all = getCollisionObjectArray();
  for (int i = 0; i < all.size(); ++i) {
    btCollisionObject* o = all[i];
    if (btRigidBody* b = btRigidBody::upcast(o)) _bodies.push_back(b);
    const bool sleepingStatic =
        o->isStaticObject() && !o->isKinematicObject() && o->getActivationState() == ISLAND_SLEEPING;
    if (!sleepingStatic) _mayWake.push_back(o);
    if (btRigidBody::upcast(o) || !(o->getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT))
      _islandMembers.push_back({o, i});
  }
  _turns.assign(_bodies.size(), TurnMemo{});
  _islandsFull = true;
  _stale = false;
}

void BulletWorld::updateAabbs() {
  if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
  if (_stale) relist();
  for (btCollisionObject* o : _mayWake)
    if (o->isActive()) updateSingleAabb(o);
}

namespace {

bool sameBits(const btMatrix3x3& a, const btMatrix3x3& b) {
  for (int r = 0; r < 3; ++r)
    if (std::memcmp(&a[r][0], &b[r][0], 3 * sizeof(btScalar)) != 0) return false;
  return true;
}

}  // namespace

// Bullet's kinematic state: the velocities that carry the body from its last pose to this one, and
// that pose kept for the next step. For a body that did not turn, the linear part is worked out
// here as Bullet does it and the angular one is Bullet's own for the same basis, taken again.
void BulletWorld::saveKinematicState(btScalar timeStep) {
  if (_stale) relist();
  for (std::size_t i = 0; i < _bodies.size(); ++i) {
    btRigidBody* b = _bodies[i];
    if (b->getActivationState() == ISLAND_SLEEPING || !b->isKinematicObject()) continue;
    TurnMemo& m = _turns[i];
    const btTransform& from = b->getInterpolationWorldTransform();
    const btTransform& to = b->getWorldTransform();
    const bool still = sameBits(from.getBasis(), to.getBasis());
    if (!still || !m.known || m.step != timeStep || !sameBits(to.getBasis(), m.basis) || b->getMotionState()) {
      m.known = still && timeStep != btScalar(0) && !b->getMotionState();
      m.basis = to.getBasis();
      b->saveKinematicState(timeStep);
      m.step = timeStep;
      m.angular = b->getAngularVelocity();
      continue;
    }
    const btVector3 linear = (to.getOrigin() - from.getOrigin()) / timeStep;
    b->setLinearVelocity(linear);
    b->setAngularVelocity(m.angular);
    b->setInterpolationLinearVelocity(linear);
    b->setInterpolationAngularVelocity(m.angular);
    b->setInterpolationWorldTransform(to);
  }
}

// The solver has found the contact impulses; before they move the body, a limited body's roll and
// pitch rate is held to what it had or maxTumbleRate (whichever is larger), and its upward speed
// to what gravity left it (at least 0) plus maxLift. Yaw and everything in the ground plane stay
// as solved, so walls still stop and turn the car.
void BulletWorld::integrateTransforms(btScalar timeStep) {
  const btVector3 up(0, 1, 0);
  for (const ContactLimit& l : _limits) {
    btRigidBody& b = *l.body;
    btVector3 w = b.getAngularVelocity();
    const btVector3 yaw = up * w.dot(up), tumble = w - yaw;
    const btVector3 before = l.angularVelocity - up * l.angularVelocity.dot(up);
    const btScalar limit = std::max(btScalar(l.maxTumbleRate), before.length());
    if (tumble.length() > limit) b.setAngularVelocity(yaw + tumble * (limit / tumble.length()));
    btVector3 v = b.getLinearVelocity();
    const btScalar free = l.velocity.dot(up) + getGravity().dot(up) * timeStep;
    const btScalar lift = std::max(btScalar(0), free) + l.maxLift;
    if (v.dot(up) > lift) b.setLinearVelocity(v - up * (v.dot(up) - lift));
  }
  _limits.clear();
  btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

}  // namespace cr
