#include "platform/bullet/BulletPhysics.h"

#include <algorithm>

#include "platform/bullet/internal/PhysicsEvents.h"
#include "platform/bullet/internal/PhysicsWheels.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cr {

namespace {

// Pairs Bullet may consider: group/mask both ways, and never two parts of one body (its
// triggers, wheel sensors and compound all carry the body's serial in the user index 2).
struct GroupFilter final : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
      return false;
    auto* oa = static_cast<const btCollisionObject*>(a->m_clientObject);
    auto* ob = static_cast<const btCollisionObject*>(b->m_clientObject);
    int sa = oa->getUserIndex2(), sb = ob->getUserIndex2();
    return !(sa != 0 && sa == sb);
  }
};

}  // namespace

std::unique_ptr<WorldSystem> createPhysicsSystem() { return std::make_unique<BulletPhysics>(); }

BulletPhysics::BulletPhysics() {
  // Bullet's default pools hold 4096 contact manifolds and 4096 collision algorithms (about 4 MB,
  // every page written when the pools are built): a start paid for that in page faults. The
  // courses peak at about a dozen manifolds and twenty algorithms; past a pool's size Bullet takes
  // the heap instead, with the same results.
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  _config = std::make_unique<btDefaultCollisionConfiguration>(info);
  _dispatcher = std::make_unique<btCollisionDispatcher>(_config.get());
  _broadphase = std::make_unique<btDbvtBroadphase>();
  _solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  _dynamics = std::make_unique<BulletWorld>(_dispatcher.get(), _broadphase.get(), _solver.get(), _config.get());
  _dynamics->setGravity(toBt(_gravity));
  // Static objects sleep and are never re-bounded (BulletWorld does not even visit them); moving
  // ones are updated by Bullet.
  _dynamics->setForceUpdateAllAabbs(false);
  _filter = std::make_unique<GroupFilter>();
  _dynamics->getPairCache()->setOverlapFilterCallback(_filter.get());
  // Our own continuous sweep handles fast bodies (Bullet's skips compound shapes).
  _dynamics->getDispatchInfo().m_useContinuous = false;
  _dynamics->getSolverInfo().m_numIterations = 10;
  // Every overlap is pushed apart by position, never by velocity: at toy scale a few centimetres
  // of overlap turned into speed would throw a car up off a wall it scrapes.
  _dynamics->getSolverInfo().m_splitImpulse = true;
  _dynamics->getSolverInfo().m_splitImpulsePenetrationThreshold = 0;
  _events = std::make_unique<PhysicsEvents>(*this);
  _wheels = std::make_unique<PhysicsWheels>(*this);
}

BulletPhysics::~BulletPhysics() {
  // Bullet objects go before the world that holds them.
  for (auto& [c, rec] : _colliders) {
    if (rec->own) _dynamics->removeCollisionObject(rec->own.get());
    if (rec->collider && rec->collider->backendData == rec.get()) rec->collider->backendData = nullptr;
  }
  for (BodyRec* b : _bodyList) {
    if (b->body) _dynamics->removeRigidBody(b->body.get());
    if (b->rb && b->rb->handle() == b) b->rb->setHandle(nullptr);
  }
  _colliders.clear();
  _bodies.clear();
}

// ---- registration ------------------------------------------------------------------------------

void BulletPhysics::bodyEnabled(Rigidbody& rb) { _pendingBodies.push_back(&rb); }

void BulletPhysics::bodyDisabled(Rigidbody& rb) {
  _pendingBodies.erase(std::remove(_pendingBodies.begin(), _pendingBodies.end(), &rb), _pendingBodies.end());
  auto it = _bodies.find(&rb);
  if (it == _bodies.end()) return;
  destroyBody(*it->second);
}

void BulletPhysics::destroyBody(BodyRec& b) {
  _triggersStale = true;
  // Its colliders stay: they join whatever body (or none) is above them at the next sync.
  std::vector<ColliderRec*> parts = b.solids;
  parts.insert(parts.end(), b.triggers.begin(), b.triggers.end());
  parts.insert(parts.end(), b.wheels.begin(), b.wheels.end());
  for (ColliderRec* r : parts) {
    removeStandalone(*r);
    r->body = nullptr;
    r->childIndex = -1;
    if (r->collider) _pendingColliders.push_back(r->collider);
  }
  if (b.body) _dynamics->removeRigidBody(b.body.get());
  if (b.rb->handle() == &b) b.rb->setHandle(nullptr);
  _bodyList.erase(std::remove(_bodyList.begin(), _bodyList.end(), &b), _bodyList.end());
  _bodies.erase(b.rb);
}

void BulletPhysics::colliderEnabled(Collider& c) { _pendingColliders.push_back(&c); }

void BulletPhysics::colliderDisabled(Collider& c) {
  _pendingColliders.erase(std::remove(_pendingColliders.begin(), _pendingColliders.end(), &c), _pendingColliders.end());
  eraseCollider(&c);
}

void BulletPhysics::colliderChanged(Collider& c) {
  ColliderRec* rec = recOf(&c);
  if (!rec) return;
  bool trigger = c.isTrigger || dynamic_cast<WheelCollider*>(&c);
  bool kindChanged = trigger != (rec->kind != ColliderRec::Kind::Solid);
  if (kindChanged) {
    // A solid turned trigger (or back) is a different Bullet object: start it again.
    eraseCollider(&c);
    _pendingColliders.push_back(&c);
    return;
  }
  rec->wantsShape = true;
  if (rec->body) rec->body->dirty = true;
  else _pendingColliders.push_back(&c);
}

void BulletPhysics::eraseCollider(const Collider* c) {
  auto it = _colliders.find(c);
  if (it == _colliders.end()) return;
  ColliderRec& rec = *it->second;
  _triggersStale = true;
  _events->colliderRemoved(rec);
  removeStandalone(rec);
  if (BodyRec* b = rec.body) {
    auto drop = [&](std::vector<ColliderRec*>& v) { v.erase(std::remove(v.begin(), v.end(), &rec), v.end()); };
    drop(b->solids);
    drop(b->triggers);
    drop(b->wheels);
    // The compound still points at this shape: rebuild it before the shape goes.
    if (rec.kind == ColliderRec::Kind::Solid) rebuildBody(*b);
  }
  _statics.erase(std::remove(_statics.begin(), _statics.end(), &rec), _statics.end());
  releaseObjectSerial(rec.object);
  if (rec.collider && rec.collider->backendData == &rec) rec.collider->backendData = nullptr;
  _graveyard.push_back(std::move(it->second));
  _colliders.erase(it);
}

uint64_t BulletPhysics::objectSerial(GameObject* o) {
  auto [it, added] = _objectSerials.try_emplace(o, ObjectSerial{0, 0});
  if (added) it->second.serial = _nextObjectSerial++;
  ++it->second.users;
  return it->second.serial;
}

void BulletPhysics::releaseObjectSerial(GameObject* o) {
  auto it = _objectSerials.find(o);
  if (it != _objectSerials.end() && --it->second.users <= 0) _objectSerials.erase(it);
}

ColliderRec* BulletPhysics::recOf(const Collider* c) const {
  auto it = _colliders.find(c);
  return it == _colliders.end() ? nullptr : it->second.get();
}

ColliderRec* BulletPhysics::colliderRecOf(const btCollisionObject* o, int childIndex) const {
  if (!o) return nullptr;
  if (o->getUserIndex() == kUserCollider) return static_cast<ColliderRec*>(o->getUserPointer());
  if (o->getUserIndex() == kUserBody) {
    auto* b = static_cast<BodyRec*>(o->getUserPointer());
    if (b->solids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < int(b->solids.size())) return b->solids[std::size_t(childIndex)];
    return b->solids.front();
  }
  return nullptr;
}

Collider* BulletPhysics::colliderOf(const btCollisionObject* o, int childIndex) const {
  ColliderRec* r = colliderRecOf(o, childIndex);
  return r ? r->collider : nullptr;
}

// ---- bringing components in ----------------------------------------------------------------------

BodyRec* BulletPhysics::ensureBody(Rigidbody& rb) {
  auto it = _bodies.find(&rb);
  if (it != _bodies.end()) return it->second.get();
  auto b = std::make_unique<BodyRec>();
  b->sys = this;
  b->rb = &rb;
  b->object = &rb.gameObject();
  b->serial = _nextBodySerial++;
  BodyRec* raw = b.get();
  _bodies.emplace(&rb, std::move(b));
  _bodyList.push_back(raw);
  return raw;
}

void BulletPhysics::attach(ColliderRec& rec) {
  _triggersStale = true;
  Collider& c = *rec.collider;
  Rigidbody* rb = c.attachedRigidbody();
  if (rb && !rb->isActiveAndEnabled()) rb = nullptr;
  BodyRec* owner = rb ? ensureBody(*rb) : nullptr;
  auto in = [&](const std::vector<ColliderRec*>& v) { return std::find(v.begin(), v.end(), &rec) != v.end(); };
  bool placed = owner ? in(owner->solids) || in(owner->triggers) || in(owner->wheels) : rec.own != nullptr;
  if (rec.body == owner && placed) {
    if (!owner && rec.wantsShape) {  // a static collider whose shape changed
      removeStandalone(rec);
      makeStandalone(rec, false);
    }
    return;
  }
  if (rec.body) {
    BodyRec* old = rec.body;
    auto drop = [&](std::vector<ColliderRec*>& v) { v.erase(std::remove(v.begin(), v.end(), &rec), v.end()); };
    drop(old->solids);
    drop(old->triggers);
    drop(old->wheels);
    old->dirty = true;
  }
  removeStandalone(rec);
  _statics.erase(std::remove(_statics.begin(), _statics.end(), &rec), _statics.end());
  rec.body = owner;
  if (owner) {
    if (rec.kind == ColliderRec::Kind::Solid) owner->solids.push_back(&rec);
    else if (rec.kind == ColliderRec::Kind::Trigger) owner->triggers.push_back(&rec);
    else owner->wheels.push_back(&rec);
    owner->dirty = true;
  } else if (rec.kind == ColliderRec::Kind::Wheel) {
    log::warning("WheelCollider on '" + c.gameObject().name() + "' has no Rigidbody above it and does nothing");
  } else {
    makeStandalone(rec, false);
    _statics.push_back(&rec);
  }
}

void BulletPhysics::sync() {
  if (_pendingBodies.empty() && _pendingColliders.empty() &&
      std::none_of(_bodyList.begin(), _bodyList.end(), [](BodyRec* b) { return b->dirty; }))
    return;
  std::vector<Rigidbody*> bodies;
  bodies.swap(_pendingBodies);
  for (Rigidbody* rb : bodies)
    if (rb->isActiveAndEnabled()) {
      BodyRec* b = ensureBody(*rb);
      b->dirty = true;
      // Colliders already simulated as statics (or on a parent's body) move onto this body.
      for (Collider* c : rb->gameObject().getComponentsInChildren<Collider>())
        if (c->isActiveAndEnabled() && c->attachedRigidbody() == rb) _pendingColliders.push_back(c);
    }
  std::vector<Collider*> colliders;
  colliders.swap(_pendingColliders);
  for (Collider* c : colliders) {
    if (!c->isActiveAndEnabled()) continue;
    ColliderRec* rec = recOf(c);
    if (!rec) {
      auto r = std::make_unique<ColliderRec>();
      r->collider = c;
      r->object = &c->gameObject();
      r->objectSerial = objectSerial(r->object);
      r->kind = dynamic_cast<WheelCollider*>(c) ? ColliderRec::Kind::Wheel
                : c->isTrigger                  ? ColliderRec::Kind::Trigger
                                                : ColliderRec::Kind::Solid;
      c->backendData = r.get();
      rec = r.get();
      _colliders.emplace(c, std::move(r));
    }
    attach(*rec);
  }
  for (BodyRec* b : std::vector<BodyRec*>(_bodyList))
    if (b->dirty) rebuildBody(*b);
}

void BulletPhysics::removeStandalone(ColliderRec& rec) {
  if (!rec.own) return;
  _triggersStale = true;
  _dynamics->removeCollisionObject(rec.own.get());
  rec.own.reset();
}

// A static collider, a trigger or a wheel sensor: its own Bullet object.
void BulletPhysics::makeStandalone(ColliderRec& rec, bool onBody) {
  if (rec.wantsShape || !rec.shape) buildShape(rec);
  if (!rec.shape) return;
  _triggersStale = true;
  auto o = std::make_unique<btCollisionObject>();
  o->setCollisionShape(rec.shape.get());
  o->setUserPointer(&rec);
  o->setUserIndex(kUserCollider);
  o->setUserIndex2(onBody && rec.body ? int(rec.body->serial) : 0);
  o->setFriction(rec.collider->material.friction);
  o->setRestitution(rec.collider->material.bounciness);
  int group = 0, mask = 0;
  int flags = 0;
  if (rec.kind == ColliderRec::Kind::Solid) {
    group = kGroupStatic;
    mask = kGroupDynamic | kGroupTriggerMoving | kGroupQuery;
    flags = btCollisionObject::CF_STATIC_OBJECT;
  } else if (rec.kind == ColliderRec::Kind::Trigger) {
    group = onBody ? kGroupTriggerMoving : kGroupTriggerStatic;
    mask = kGroupKinematic | kGroupDynamic | kGroupTriggerMoving | kGroupWheel | kGroupQuery;
    if (onBody) mask |= kGroupStatic | kGroupTriggerStatic;
    flags = btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (onBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT);
  } else {
    group = kGroupWheel;
    mask = kGroupTriggers;
    flags = btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  o->setCollisionFlags(flags);
  rec.own = std::move(o);
  poseStandalone(rec);
  _dynamics->addCollisionObject(rec.own.get(), group, mask);
  // Statics never move by themselves: asleep, Bullet neither re-bounds nor tests them against
  // other sleepers. Moving parts stay awake.
  rec.own->forceActivationState(onBody ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void BulletPhysics::poseStandalone(ColliderRec& rec) {
  if (!rec.own) return;
  btTransform t;
  if (rec.body && rec.body->body) {
    btTransform objectPose = rec.body->body->getWorldTransform() * rec.body->comToObject();
    t = objectPose * rec.localPose;
  } else {
    const Transform& tr = rec.collider->transform();
    t = toBt(tr.transformPoint(rec.collider->center), tr.rotation());
  }
  rec.own->setWorldTransform(t);
  rec.own->setInterpolationWorldTransform(t);
}

void BulletPhysics::syncTransforms() {
  sync();
  _triggersStale = true;
  for (ColliderRec* r : _statics) {
    poseStandalone(*r);
    if (r->own) _dynamics->updateSingleAabb(r->own.get());
  }
}

const BulletPhysics::TriggerIndex& BulletPhysics::triggers() {
  if (_triggersStale) {
    _triggerIndex.statics.clear();
    _triggerIndex.riding.clear();
    for (ColliderRec* r : _statics)
      if (r->kind == ColliderRec::Kind::Trigger && r->own && r->own->getBroadphaseHandle()) {
        const btBroadphaseProxy* p = r->own->getBroadphaseHandle();
        _triggerIndex.statics.push_back({p->m_aabbMin, p->m_aabbMax});
      }
    for (BodyRec* b : _bodyList)
      _triggerIndex.riding.insert(_triggerIndex.riding.end(), b->triggers.begin(), b->triggers.end());
    _triggersStale = false;
  }
  return _triggerIndex;
}

void BulletPhysics::setGravity(Vec3 g) {
  _gravity = g;
  _dynamics->setGravity(toBt(g));
  for (BodyRec* b : _bodyList) applyBodyProperties(*b);
}

// ---- the step ------------------------------------------------------------------------------------

void BulletPhysics::beforeStarts(World& w) {
  _world = &w;
  sync();
}

void BulletPhysics::fixedStep(World& w, float dt) {
  _world = &w;
  _graveyard.clear();
  if (dt != _dt) {
    _dt = dt;
    for (BodyRec* b : _bodyList) applyBodyProperties(*b);  // drag depends on the step
  }
  sync();
  preStep();
  applyAirDrag(dt);
  _wheels->step(dt);
  for (BodyRec* b : _bodyList)
    if (b->body) b->stepStart = b->body->getWorldTransform();
  // One step of exactly dt: no sub-steps, no interpolation.
  _dynamics->stepSimulation(dt, 0, dt);
  postStep();
  _wheels->afterStep(dt);
  _events->collect();
}

// Quadratic air drag on the dynamic bodies that have it, never more than stops them.
void BulletPhysics::applyAirDrag(float dt) {
  for (BodyRec* b : _bodyList) {
    if (!b->body || b->kinematic() || !(b->rb->airDrag > 0) || !(b->rb->mass > 0)) continue;
    btRigidBody& body = *b->body;
    const btVector3 v = body.getLinearVelocity();
    const float slow = std::min(1.f, b->rb->airDrag * float(v.length()) / b->rb->mass * dt);
    if (slow > 0) body.setLinearVelocity(v * (1 - slow));
  }
}

void BulletPhysics::preStep() {
  for (BodyRec* b : _bodyList) {
    if (!b->body) continue;
    const Transform& t = b->object->transform();
    Vec3 p = t.position();
    Quat q = t.rotation();
    if (!(p == b->writtenPos) || !(q == b->writtenRot)) {
      // Moved by code: a kinematic body travels there during the step; a dynamic one teleports.
      btTransform com = b->comPoseAt(p, q);
      b->body->setWorldTransform(com);
      if (!b->kinematic()) {
        b->body->setInterpolationWorldTransform(com);
        b->body->activate(true);
        b->frozenOrigin = com.getOrigin();
        b->frozenRotation = com.getRotation();
      }
      b->writtenPos = p;
      b->writtenRot = q;
    }
    for (ColliderRec* r : b->triggers) poseStandalone(*r);
  }
}

void BulletPhysics::postStep() {
  for (BodyRec* b : _bodyList) {
    if (!b->body || b->kinematic()) continue;
    btRigidBody& body = *b->body;
    if (b->frozen) {
      btTransform t = body.getWorldTransform();
      btVector3 o = t.getOrigin(), v = body.getLinearVelocity(), w = body.getAngularVelocity();
      for (int axis = 0; axis < 3; ++axis) {
        if (b->frozen & (kFreezePositionX << axis)) {
          o[axis] = b->frozenOrigin[axis];
          v[axis] = 0;
        }
        if (b->frozen & (kFreezeRotationX << axis)) w[axis] = 0;
      }
      t.setOrigin(o);
      if ((b->frozen & kFreezeRotation) == kFreezeRotation) t.setRotation(b->frozenRotation);
      body.setWorldTransform(t);
      body.setInterpolationWorldTransform(t);
      body.setLinearVelocity(v);
      body.setAngularVelocity(w);
    }
    if (b->rb->continuousCollision) sweepFastBody(*b);
    writeBack(*b);
  }
}

namespace {

// What the core of a fast body is swept against: solids, never the body itself or its own parts.
bool sweepMeets(const btBroadphaseProxy* proxy, const btCollisionObject* self) {
  if (proxy->m_clientObject == self) return false;
  auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (o->getUserIndex2() != 0 && o->getUserIndex2() == self->getUserIndex2()) return false;
  return (proxy->m_collisionFilterGroup & kGroupSolids) != 0;
}

}  // namespace

// Whether any solid's broadphase bounds come near the box swept by a sphere of the radius from
// one centre to the other. Bullet's sweep reaches an object only through its broadphase bounds
// meeting the segment widened by the sphere's box, which lies inside this box; the slack (10% of
// the radius and 1 cm) is far above the rounding of that test and the turn Bullet reads from two
// equal rotations. So with nothing near, the sweep is known to hit nothing, at the price of a box
// query instead of a ray walk of the whole broadphase.
bool BulletPhysics::solidNearSweep(const btCollisionObject& self, const btVector3& from, const btVector3& to,
                                   float radius) {
  struct Near final : btBroadphaseAabbCallback {
    const btCollisionObject* self;
    bool found = false;
    explicit Near(const btCollisionObject* s) : self(s) {}
    bool process(const btBroadphaseProxy* proxy) override {
      if (!found && sweepMeets(proxy, self)) found = true;
      return true;
    }
  } near(&self);
  const btScalar reach = btScalar(1.1f * radius + 0.01f);
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  lo -= btVector3(reach, reach, reach);
  hi += btVector3(reach, reach, reach);
  _broadphase->aabbTest(lo, hi, near);
  return near.found;
}

// Continuous collision of a body's core: when the step moved it further than about its core
// radius, sweep that sphere along the move and stop it where it first meets a solid facing the
// motion. Bullet's contact then handles the touch at the next step.
void BulletPhysics::sweepFastBody(BodyRec& b) {
  btRigidBody& body = *b.body;
  btTransform end = body.getWorldTransform();
  btVector3 from = b.stepStart * b.ccdCenter, to = end * b.ccdCenter;
  btVector3 move = to - from;
  if (b.ccdRadius <= 0 || move.length2() < (0.5f * b.ccdRadius) * (0.5f * b.ccdRadius)) return;
  if (!solidNearSweep(body, from, to, b.ccdRadius)) return;
  struct Callback final : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* self;
    btVector3 move;
    Callback(const btVector3& a, const btVector3& c, const btCollisionObject* s)
        : ClosestConvexResultCallback(a, c), self(s), move(c - a) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return sweepMeets(proxy, self); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
      btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                  : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Grazing or leaving contacts (sliding along a wall, resting on a floor) do not stop it.
      if (n.dot(move) >= -0.01f * move.length()) return 1.f;
      return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
  };
  Callback cb(from, to, &body);
  cb.m_collisionFilterGroup = kGroupQuery;
  cb.m_collisionFilterMask = kGroupSolids;
  btSphereShape core(b.ccdRadius);
  btTransform a(end.getRotation(), from), c(end.getRotation(), to);
  _dynamics->convexSweepTest(&core, a, c, cb, 0.f);
  if (!cb.hasHit()) return;
  btScalar back = std::min<btScalar>(0.002f / move.length(), cb.m_closestHitFraction);
  // Move the whole body back by as much as its core has to go back.
  end.setOrigin(end.getOrigin() - move * (1 - (cb.m_closestHitFraction - back)));
  body.setWorldTransform(end);
  body.setInterpolationWorldTransform(end);
  // Keep only the velocity along the surface so the next step does not push through again.
  btVector3 n = cb.m_hitNormalWorld.normalized();
  btVector3 v = body.getLinearVelocity();
  btScalar into = v.dot(n);
  if (into < 0) body.setLinearVelocity(v - n * into);
}

void BulletPhysics::writeBack(BodyRec& b) {
  btTransform pose = b.body->getWorldTransform() * b.comToObject();
  Transform& t = b.object->transform();
  t.setPosition(fromBt(pose.getOrigin()));
  t.setRotation(fromBt(pose.getRotation()));
  // What the transform now holds (after its own rounding) is what a later move is compared with.
  b.writtenPos = t.position();
  b.writtenRot = t.rotation();
}

}  // namespace cr
