#include "platform/bullet/PhysicsWheels.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btBroadphaseInterface.h>
#include <LinearMath/btAabbUtil2.h>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/GameObject.h"

namespace cr {

namespace {

constexpr int kSolverPasses = 4;
constexpr float kStaticSpeed = 0.4f;  // m/s: below it the tyre blends toward static grip
constexpr float kSlipSpeedFloor = 0.1f;  // m/s: slip ratios are taken against at least this speed
constexpr float kMaxSideSlip = 10.f;
constexpr float kBumpStiffness = 0.3f;  // share of an over-compression removed per step by the bump stop
// m: a wheel sensor this far from every trigger volume's bounds sleeps. Well beyond Bullet's
// contact breaking distance, so the step that finds it this far has emptied its manifolds.
constexpr float kSensorReach = 0.1f;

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

}  // namespace

struct PhysicsWheels::WheelState {
  WheelCollider* wc = nullptr;
  ColliderRec* rec = nullptr;
  btVector3 hard, up, forward;  // hardpoint, suspension up, wheel forward (steered), world
  float radius = 0;
  bool grounded = false;
  btVector3 point, normal, fwd, side, app;  // contact point, ground normal, tyre axes, force point
  btRigidBody* ground = nullptr;              // a moving ground's body
  Collider* groundCollider = nullptr;
  float travel = 0;
  float load = 0;  // N
  float limitY = 0;
  float lo = 0, hi = 0;  // brake mode: longitudinal impulse range
  bool braking = false;
  float drive = 0;       // drive mode: impulse applied once
  btScalar denY = 0, denX = 0;  // impulse denominators sideways and forward at app
  float accX = 0, accY = 0;
  float slipX = 0, slipY = 0;
};

PhysicsWheels::PhysicsWheels(BulletPhysics& sys) : _sys(sys) {}
PhysicsWheels::~PhysicsWheels() = default;

void PhysicsWheels::step(float dt) {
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

static btVector3 relativeVelocity(const btRigidBody& car, const btRigidBody* ground, const btVector3& p) {
  btVector3 v = car.getVelocityInLocalPoint(p - car.getCenterOfMassPosition());
  if (ground) v -= ground->getVelocityInLocalPoint(p - ground->getCenterOfMassPosition());
  return v;
}

static void push(btRigidBody& car, btRigidBody* ground, const btVector3& p, const btVector3& impulse) {
  car.applyImpulse(impulse, p - car.getCenterOfMassPosition());
  if (ground && ground->getInvMass() > 0) ground->applyImpulse(-impulse, p - ground->getCenterOfMassPosition());
}

void PhysicsWheels::stepBody(BodyRec& b, float dt) {
  btRigidBody& car = *b.body;
  btDiscreteDynamicsWorld& dyn = _sys.dynamics();
  const btVector3 g = b.rb->useGravity ? toBt(_sys.gravity()) : btVector3(0, 0, 0);
  const float sprung = (b.rb->mass > 0 ? b.rb->mass : 1e-3f) / float(b.wheels.size());

  const btTransform objectPose = car.getWorldTransform() * b.comToObject();
  std::vector<WheelState>& ws = _wheels;
  ws.clear();
  for (ColliderRec* rec : b.wheels) {
    auto* wc = static_cast<WheelCollider*>(rec->collider);
    if (!wc) continue;
    WheelState w;
    w.wc = wc;
    w.rec = rec;
    const btTransform pose = objectPose * rec->localPose;
    w.radius = std::max(1e-3f, wc->radius * rec->scale);
    w.hard = pose.getOrigin();
    w.up = pose.getBasis().getColumn(1);
    const ColliderRec& st = steering(*rec, wc->steerAngle);
    w.forward = pose.getBasis() * btVector3(st.steerSin, 0, st.steerCos);
    wc->_sprungMass = sprung;

    const float travelMax = std::max(0.f, wc->suspensionDistance);
    w.travel = travelMax;
    ws.push_back(w);
  }

  // 1. Find the ground: a ray from one radius above the hardpoint down the travel and the radius.
  // One broadphase query for the whole car, then each wheel's ray against those candidates.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  for (WheelState& w : ws) {
    const float travelMax = std::max(0.f, w.wc->suspensionDistance);
    for (const btVector3& p : {w.hard + w.up * w.radius, w.hard - w.up * (travelMax + w.radius)}) {
      lo.setMin(p);
      hi.setMax(p);
    }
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
  if (!ws.empty()) dyn.getBroadphase()->aabbTest(lo, hi, candidates);
  for (WheelState& w : ws) {
    const float travelMax = std::max(0.f, w.wc->suspensionDistance);
    const float length = 2 * w.radius + travelMax;
    btTransform from(btMatrix3x3::getIdentity(), w.hard + w.up * w.radius);
    btTransform to(btMatrix3x3::getIdentity(), w.hard - w.up * (travelMax + w.radius));
    btCollisionWorld::ClosestRayResultCallback cb(from.getOrigin(), to.getOrigin());
    for (const btCollisionObject* o : candidates.found) {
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
    if (!cb.hasHit() || cb.m_hitNormalWorld.dot(w.up) < 0.2f) continue;
    w.grounded = true;
    w.travel = float(cb.m_closestHitFraction) * length - 2 * w.radius;
    w.point = cb.m_hitPointWorld;
    w.normal = cb.m_hitNormalWorld.normalized();
    ColliderRec* gr = _sys.colliderRecOf(cb.m_collisionObject, -1);
    w.groundCollider = gr ? gr->collider : nullptr;
    const btRigidBody* gb = btRigidBody::upcast(cb.m_collisionObject);
    w.ground = gb && !gb->isStaticObject() ? const_cast<btRigidBody*>(gb) : nullptr;
  }

  // 2. Suspension: spring toward the target (carrying this wheel's share of the weight there),
  // damper on the compression speed, bump stop past full compression.
  const float gUp = -float(g.dot(toBt(b.object->transform().up())));
  for (WheelState& w : ws) {
    if (!w.grounded) continue;
    WheelCollider& wc = *w.wc;
    const float travelMax = std::max(0.f, wc.suspensionDistance);
    float x = travelMax - w.travel;  // compression
    btVector3 p = w.point;
    btVector3 vRel = relativeVelocity(car, w.ground, p);
    float xdot = -float(vRel.dot(w.up));
    btScalar den = denominator(&car, p, w.up) + denominator(w.ground, p, w.up);
    float mEff = den > 0 ? float(1 / den) : 0;
    const JointSpring& sp = wc.suspensionSpring;
    float springF = sp.spring * (x - sp.targetPosition * travelMax) + sprung * std::max(0.f, gUp);
    float damp = sp.damper * xdot * dt;
    damp = std::clamp(damp, -std::fabs(xdot) * mEff, std::fabs(xdot) * mEff);
    float jn = std::max(0.f, springF * dt + damp);
    float over = x - travelMax;
    if (over > 0) jn += (std::max(0.f, xdot) + kBumpStiffness * over / dt) * mEff;
    w.load = jn / dt;
    push(car, w.ground, p, w.up * jn);
  }

  // 3. Tyre frames, slips and limits.
  for (WheelState& w : ws) {
    if (!w.grounded) continue;
    WheelCollider& wc = *w.wc;
    btVector3 f = w.forward - w.normal * w.forward.dot(w.normal);
    if (f.length2() < 1e-8f) f = w.normal.cross(w.up.cross(w.forward));
    w.fwd = f.normalized();
    w.side = w.normal.cross(w.fwd).normalized();
    w.app = w.point + w.up * wc.forceAppPointDistance;
    btVector3 v = relativeVelocity(car, w.ground, w.app);
    float vx = float(v.dot(w.fwd)), vy = float(v.dot(w.side));
    float speed = std::sqrt(vx * vx + vy * vy);
    float still = std::clamp(1.f - speed / kStaticSpeed, 0.f, 1.f);
    const WheelFrictionCurve& cf = wc.forwardFriction;
    const WheelFrictionCurve& cs = wc.sidewaysFriction;
    const float nDt = w.load * dt;

    float sideSlip = std::clamp(vy / std::max(std::fabs(vx), kSlipSpeedFloor), -kMaxSideSlip, kMaxSideSlip);
    float sideDynamic = cs.value(sideSlip) * cs.stiffness * nDt;
    float sidePeak = cs.extremumValue * cs.stiffness * nDt;
    w.limitY = sideDynamic + (sidePeak - sideDynamic) * still;
    w.slipY = sideSlip;

    float peakX = cf.extremumValue * cf.stiffness * nDt;
    float slideX = std::max(cf.asymptoteValue, 0.f) * cf.stiffness * nDt;
    slideX += (peakX - slideX) * still;
    float r = w.radius;
    float motor = wc.motorTorque * dt / r;  // impulse the motor asks for
    if (wc.brakeTorque > 0) {
      w.braking = true;
      float brake = wc.brakeTorque * dt / r;
      // A brake stronger than the tyre's grip locks the wheel: it slides at the asymptote.
      float limit = brake + std::fabs(motor) >= peakX ? slideX : peakX;
      w.lo = std::max(-limit, motor - brake);
      w.hi = std::min(limit, motor + brake);
      if (w.lo > w.hi) w.lo = w.hi = std::clamp(motor, -limit, limit);
    } else {
      float roll = wc.wheelDampingRate * (vx / r) / r * dt;  // rolling resistance impulse
      float want = motor - std::clamp(roll, -std::fabs(vx) * sprung, std::fabs(vx) * sprung);
      w.drive = std::fabs(want) <= peakX ? want : std::copysign(slideX, want);
      float grip = std::fabs(w.drive) / std::max(1e-9f, cf.stiffness * nDt);
      w.slipX = std::fabs(want) <= peakX ? std::copysign(cf.slipForValue(grip), want)
                                         : std::copysign(std::max(1.f, cf.asymptoteSlip), want);
      push(car, w.ground, w.app, w.fwd * w.drive);
      w.accX = w.drive;
    }
  }

  // 4. Sequential passes over the wheels: sideways grip, and braked wheels holding the contact,
  // each aiming at the velocity after this step's gravity. Impulses change velocities only, so
  // the denominators hold for all passes.
  for (WheelState& w : ws) {
    if (!w.grounded) continue;
    w.denY = denominator(&car, w.app, w.side) + denominator(w.ground, w.app, w.side);
    if (w.braking) w.denX = denominator(&car, w.app, w.fwd) + denominator(w.ground, w.app, w.fwd);
  }
  const btVector3 gDt = g * dt;
  for (int pass = 0; pass < kSolverPasses; ++pass)
    for (WheelState& w : ws) {
      if (!w.grounded) continue;
      btVector3 v = relativeVelocity(car, w.ground, w.app) + gDt;
      {
        const btScalar den = w.denY;
        if (den > 0) {
          float next = std::clamp(w.accY - float(v.dot(w.side) / den), -w.limitY, w.limitY);
          push(car, w.ground, w.app, w.side * (next - w.accY));
          w.accY = next;
        }
      }
      if (w.braking) {
        v = relativeVelocity(car, w.ground, w.app) + gDt;
        const btScalar den = w.denX;
        if (den > 0) {
          float next = std::clamp(w.accX - float(v.dot(w.fwd) / den), w.lo, w.hi);
          push(car, w.ground, w.app, w.fwd * (next - w.accX));
          w.accX = next;
        }
      }
    }

  // 5. What the wheels report, and their spin.
  for (WheelState& w : ws) {
    WheelCollider& wc = *w.wc;
    wc._grounded = w.grounded;
    wc._travel = w.travel;
    const float inertia = std::max(1e-6f, 0.5f * std::max(0.f, wc.mass) * w.radius * w.radius);
    if (w.grounded) {
      btVector3 v = relativeVelocity(car, w.ground, w.app);
      float vx = float(v.dot(w.fwd));
      const WheelFrictionCurve& cf = wc.forwardFriction;
      if (w.braking) {
        float nDt = std::max(1e-9f, w.load * dt * cf.stiffness);
        bool heldByBrake = w.accX <= w.lo + 1e-9f || w.accX >= w.hi - 1e-9f;
        float peakX = cf.extremumValue * nDt;
        if (heldByBrake && std::fabs(w.accX) < peakX - 1e-9f) {
          // The brake slips: the wheel turns with the ground, slowed.
          w.slipX = std::copysign(cf.slipForValue(std::fabs(w.accX) / nDt), w.accX);
          wc._spinVelocity = vx * (1 + w.slipX) / w.radius;
        } else {
          // Locked: held still, or sliding on a locked tyre.
          w.slipX = std::fabs(vx) > 1e-3f ? -std::copysign(1.f, vx) : 0.f;
          wc._spinVelocity = 0;
        }
      } else {
        wc._spinVelocity = vx * (1 + w.slipX) / w.radius;
      }
      wc._hit.point = fromBt(w.point);
      wc._hit.normal = fromBt(w.normal);
      wc._hit.forwardDir = fromBt(w.fwd);
      wc._hit.sidewaysDir = fromBt(w.side);
      wc._hit.force = w.load;
      wc._hit.forwardSlip = w.slipX;
      wc._hit.sidewaysSlip = w.slipY;
      wc._hit.collider = w.groundCollider;
    } else {
      // In the air: motor spins it up, brake and rolling resistance slow it (never past zero).
      float omega = wc._spinVelocity + (wc.motorTorque - wc.wheelDampingRate * wc._spinVelocity) * dt / inertia;
      float brake = std::max(0.f, wc.brakeTorque) * dt / inertia;
      omega = std::fabs(omega) <= brake ? 0.f : omega - std::copysign(brake, omega);
      wc._spinVelocity = std::clamp(omega, -2000.f, 2000.f);
      wc._hit = WheelHit{};
    }
    wc._rpm = wc._spinVelocity * 60.f / (2 * kPi);
    wc._spinAngle = std::fmod(wc._spinAngle + wc._spinVelocity * dt * kRad2Deg, 360.f);
    // The trigger sensor sits at the wheel's centre.
    if (w.rec->own) {
      btTransform t(btMatrix3x3::getIdentity(), w.hard - w.up * w.travel);
      w.rec->own->setWorldTransform(t);
      w.rec->own->setInterpolationWorldTransform(t);
    }
  }
  gateSensors(b);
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
