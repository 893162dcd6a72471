#include "platform/bullet/internal/PhysicsWheels.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/GameObject.h"
#include "platform/physics/internal/TyreModel.h"

namespace cr {

namespace {

// m: a wheel sensor this far from every trigger volume's bounds sleeps. Well beyond Bullet's
// contact breaking distance, so the step that finds it this far has emptied its manifolds.
constexpr float kSensorReach = 0.1f;
// A car's wheels and contacts with the course (walls, ramp sides, kerbs) may roll or pitch it at
// most this fast (rad/s, or as fast as it already turned), and the contacts lift it at most this
// much (m/s) in one step, so scraping a wall or clipping its end never throws it onto its roof.
constexpr float kMaxTumbleRate = 3.f;
constexpr float kMaxContactLift = 0.5f;

btScalar denominator(const btRigidBody* b, const btVector3& p, const btVector3& dir) {
  if (!b || b->getInvMass() == 0) return 0;
  return b->computeImpulseDenominator(p, dir);
}

// The wheel's steering terms, recomputed only when its steer angle changes.
const ColliderRec& steering(ColliderRec& rec, float steerAngle) {
  const uint32_t bits = std::bit_cast<uint32_t>(steerAngle);
  if (!rec.steerKnown || rec.steerBits != bits) {
    const float steer = steerAngle * kDeg2Rad;
    rec.steerSin = std::sin(steer);
    rec.steerCos = std::cos(steer);
    rec.steerRotation = Quat::angleAxis(steerAngle, Vec3::up());
    rec.steerBits = bits;
    rec.steerKnown = true;
  }
  return rec;
}

// The car and the moving ground under its wheels, for the tyre model.
class BulletContactBody final : public WheelContactBody {
 public:
  explicit BulletContactBody(btRigidBody& car) : _car(car) {}
  Vec3 velocityAt(const WheelContact& w, Vec3 p) const override {
    const btVector3 bp = toBt(p);
    btVector3 v = _car.getVelocityInLocalPoint(bp - _car.getCenterOfMassPosition());
    if (const btRigidBody* g = ground(w)) v -= g->getVelocityInLocalPoint(bp - g->getCenterOfMassPosition());
    return fromBt(v);
  }
  void push(const WheelContact& w, Vec3 p, Vec3 impulse) override {
    const btVector3 bp = toBt(p), j = toBt(impulse);
    _car.applyImpulse(j, bp - _car.getCenterOfMassPosition());
    btRigidBody* g = ground(w);
    if (g && g->getInvMass() > 0) g->applyImpulse(-j, bp - g->getCenterOfMassPosition());
  }
  float denominator(const WheelContact& w, Vec3 p, Vec3 dir) const override {
    const btVector3 bp = toBt(p), bd = toBt(dir);
    return float(cr::denominator(&_car, bp, bd) + cr::denominator(ground(w), bp, bd));
  }

 private:
  static btRigidBody* ground(const WheelContact& w) { return static_cast<btRigidBody*>(w.groundBody); }
  btRigidBody& _car;
};

}  // namespace

PhysicsWheels::PhysicsWheels(BulletPhysics& sys) : _sys(sys) {}
PhysicsWheels::~PhysicsWheels() = default;

void PhysicsWheels::step(float dt) {
  _sys.bulletWorld().contactLimits().clear();
  for (BodyRec* b : _sys.bodies()) {
    if (b->wheels.empty()) continue;
    if (b->body && !b->kinematic()) stepBody(*b, dt);
    else wakeSensors(*b);
  }
}

// Wheels that are not simulated (their body turned kinematic) keep their sensors as they were
// made: awake.
void PhysicsWheels::wakeSensors(BodyRec& b) {
  for (ColliderRec* rec : b.wheels) {
    rec->sensorNear = true;
    if (rec->own && rec->own->getActivationState() != DISABLE_DEACTIVATION)
      rec->own->forceActivationState(DISABLE_DEACTIVATION);
  }
}

void PhysicsWheels::stepBody(BodyRec& b, float dt) {
  btRigidBody& car = *b.body;
  TyreStep step;
  step.dt = dt;
  step.gravity = b.rb->useGravity ? _sys.gravity() : Vec3{};
  step.sprungMass = (b.rb->mass > 0 ? b.rb->mass : 1e-3f) / float(b.wheels.size());
  step.bodyUp = b.object->transform().up();

  gatherWheels(b);
  findCandidates(b);
  for (size_t i = 0; i < _wheels.size(); ++i) castWheel(_wheels[i], _rays[i]);

  // The roll and pitch limit counts from before the wheels push, so neither the wheels (one side
  // riding up a ramp's edge) nor the contacts can spin the car over; the lift limit counts from
  // after them (the springs carry the car up a ramp).
  const btVector3 spin = car.getAngularVelocity();
  BulletContactBody body(car);
  TyreModel(body, step).run(_wheels);

  // The trigger sensor sits at the wheel's centre.
  for (size_t i = 0; i < _wheels.size(); ++i) {
    const WheelContact& w = _wheels[i];
    if (btCollisionObject* own = _wheelRecs[i]->own.get()) {
      btTransform t(btMatrix3x3::getIdentity(), toBt(w.hard) - toBt(w.up) * w.travel);
      own->setWorldTransform(t);
      own->setInterpolationWorldTransform(t);
    }
  }
  gateSensors(b);
  if (!_wheels.empty())
    _sys.bulletWorld().contactLimits().push_back(
        {&car, car.getLinearVelocity(), spin, kMaxTumbleRate, kMaxContactLift});
}

// Each wheel's hardpoint and axes this step, and its ray: from the highest ground the wheel can
// climb (TyreDef::maxClimb) down the travel and the radius.
void PhysicsWheels::gatherWheels(BodyRec& b) {
  const btTransform objectPose = b.body->getWorldTransform() * b.comToObject();
  _wheels.clear();
  _wheelRecs.clear();
  _rays.clear();
  for (ColliderRec* rec : b.wheels) {
    auto* wc = static_cast<WheelCollider*>(rec->collider);
    if (!wc) continue;
    WheelContact w;
    w.wheel = wc;
    const btTransform pose = objectPose * rec->localPose;
    w.radius = std::max(1e-3f, wc->radius * rec->scale);
    const btVector3 hard = pose.getOrigin(), up = pose.getBasis().getColumn(1);
    const ColliderRec& st = steering(*rec, wc->steerAngle);
    w.hard = fromBt(hard);
    w.up = fromBt(up);
    w.forward = fromBt(pose.getBasis() * btVector3(st.steerSin, 0, st.steerCos));
    const float travelMax = std::max(0.f, wc->suspensionDistance);
    w.travel = travelMax;
    _wheels.push_back(w);
    _wheelRecs.push_back(rec);
    // The ray starts where the highest ground the wheel can climb would touch it, so a face higher
    // than that beside the wheel (a wall's top, a ramp's side) neither lifts it nor hides the
    // ground below.
    const float climb = std::clamp(wc->tyre.maxClimb, 0.f, 2.f) * w.radius;
    _rays.push_back({hard + up * (climb - w.radius), hard - up * (travelMax + w.radius)});
  }
}

// One broadphase query for the whole car: the solids (not the car's own) the rays may hit.
void PhysicsWheels::findCandidates(BodyRec& b) {
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (const Ray& r : _rays)
    for (const btVector3& p : {r.from, r.to}) {
      lo.setMin(p);
      hi.setMax(p);
    }
  struct Candidates final : btBroadphaseAabbCallback {
    int serial;
    std::vector<const btCollisionObject*>& found;
    Candidates(int s, std::vector<const btCollisionObject*>& into) : serial(s), found(into) {}
    bool process(const btBroadphaseProxy* proxy) override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      if ((proxy->m_collisionFilterGroup & kGroupSolids) && o->getUserIndex2() != serial) found.push_back(o);
      return true;
    }
  } candidates(int(b.serial), _candidates);
  _candidates.clear();
  if (!_rays.empty()) _sys.dynamics().getBroadphase()->aabbTest(lo, hi, candidates);
}

// The wheel's ray against the candidates; the nearest hit on a face the wheel can stand on
// (not steeper than about 78 degrees) is its ground.
void PhysicsWheels::castWheel(WheelContact& w, const Ray& ray) {
  const float travelMax = std::max(0.f, w.wheel->suspensionDistance);
  const float climb = std::clamp(w.wheel->tyre.maxClimb, 0.f, 2.f) * w.radius;
  const float length = climb + travelMax;
  btTransform from(btMatrix3x3::getIdentity(), ray.from);
  btTransform to(btMatrix3x3::getIdentity(), ray.to);
  btCollisionWorld::ClosestRayResultCallback cb(from.getOrigin(), to.getOrigin());
  for (const btCollisionObject* o : _candidates) {
    if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
      // Boxes (most of a course) exactly and cheaply: the ray in the box's frame against its extents.
      const btTransform& bt = o->getWorldTransform();
      btVector3 half = static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
      btVector3 a = bt.invXform(from.getOrigin()), c = bt.invXform(to.getOrigin());
      btScalar param = cb.m_closestHitFraction;
      btVector3 n;
      if (btRayAabb(a, c, -half, half, param, n) && param < cb.m_closestHitFraction) {
        cb.m_closestHitFraction = param;
        cb.m_collisionObject = o;
        cb.m_hitNormalWorld = bt.getBasis() * -n;  // btRayAabb's normal points into the box
        cb.m_hitPointWorld = from.getOrigin().lerp(to.getOrigin(), param);
      }
      continue;
    }
    btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                    o->getWorldTransform(), cb);
  }
  if (!cb.hasHit() || cb.m_hitNormalWorld.dot(toBt(w.up)) < 0.2f) return;
  w.grounded = true;
  w.travel = float(cb.m_closestHitFraction) * length - climb;
  w.point = fromBt(cb.m_hitPointWorld);
  w.normal = fromBt(cb.m_hitNormalWorld.normalized());
  ColliderRec* gr = _sys.colliderRecOf(cb.m_collisionObject, -1);
  w.groundCollider = gr ? gr->collider : nullptr;
  const btRigidBody* gb = btRigidBody::upcast(cb.m_collisionObject);
  w.groundBody = gb && !gb->isStaticObject() ? const_cast<btRigidBody*>(gb) : nullptr;
}

// A sensor is awake at a step when it is within kSensorReach of a trigger volume at this step or
// was at the last one: awake, Bullet bounds and tests it exactly as always; the one awake step
// after it left empties its manifolds (every point is then beyond the breaking distance), so a
// sleeping sensor holds no contact points and sleeping static triggers skip it. Trigger poses
// for this step are known here: static ones have their broadphase bounds, those riding on bodies
// were posed by preStep (their broadphase bounds catch up only during the step).
void PhysicsWheels::gateSensors(BodyRec& b) {
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  bool any = false;
  for (ColliderRec* rec : b.wheels) {
    if (!rec->own) continue;
    btVector3 mn, mx;
    rec->own->getCollisionShape()->getAabb(rec->own->getWorldTransform(), mn, mx);
    lo.setMin(mn);
    hi.setMax(mx);
    any = true;
  }
  if (!any) return;
  const btVector3 reach(kSensorReach, kSensorReach, kSensorReach);
  lo -= reach;
  hi += reach;
  const BulletPhysics::TriggerIndex& triggers = _sys.triggers();
  bool near = false;
  for (const auto& t : triggers.statics)
    if (TestAabbAgainstAabb2(lo, hi, t.lo, t.hi)) {
      near = true;
      break;
    }
  for (auto it = triggers.riding.begin(); !near && it != triggers.riding.end(); ++it) {
    const ColliderRec& t = **it;
    if (t.body == &b || !t.own) continue;  // a body's own triggers never pair with its wheels
    btVector3 mn, mx;
    t.own->getCollisionShape()->getAabb(t.own->getWorldTransform(), mn, mx);
    near = TestAabbAgainstAabb2(lo, hi, mn, mx);
  }
  for (ColliderRec* rec : b.wheels) {
    if (!rec->own) continue;
    const bool awake = near || rec->sensorNear;
    rec->sensorNear = near;
    const int state = awake ? DISABLE_DEACTIVATION : ISLAND_SLEEPING;
    if (rec->own->getActivationState() != state) rec->own->forceActivationState(state);
  }
}

void PhysicsWheels::afterStep(float) {
  for (BodyRec* b : _sys.bodies()) {
    if (!b->body || b->wheels.empty()) continue;
    const btTransform objectPose = b->body->getWorldTransform() * b->comToObject();
    for (ColliderRec* rec : b->wheels) {
      auto* wc = static_cast<WheelCollider*>(rec->collider);
      if (!wc) continue;
      const btTransform pose = objectPose * rec->localPose;
      Quat rot = fromBt(pose.getRotation());
      float travel = wc->_grounded ? wc->_travel : std::max(0.f, wc->suspensionDistance);
      if (b->kinematic()) travel = std::max(0.f, wc->suspensionDistance) * (1 - wc->suspensionSpring.targetPosition);
      wc->_worldPosition = fromBt(pose.getOrigin() - pose.getBasis().getColumn(1) * travel);
      const Quat& steer = steering(*rec, wc->steerAngle).steerRotation;
      wc->_worldRotation = (rot * steer * Quat::angleAxis(wc->_spinAngle, Vec3::right())).normalized();
      wc->_simulated = true;
    }
  }
}

}  // namespace cr
