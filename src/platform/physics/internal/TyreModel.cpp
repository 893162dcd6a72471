#include "platform/physics/internal/TyreModel.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

constexpr int kSolverPasses = 4;

// v scaled to unit length by its reciprocal length (v must not be zero).
Vec3 unit(Vec3 v) { return v * (1.f / v.length()); }

}  // namespace

// ---- Friction curve -----------------------------------------------------------------------------

// Rising part: a cubic Hermite from (0, 0) with slope 3 * extremumValue / extremumSlip to the
// extremum with slope 0, i.e. ye * (1 - (1 - t)^3); a steep start keeps grip near zero slip.
// Falling (or rising) part: smoothstep from the extremum to the asymptote, flat beyond.
float WheelFrictionCurve::value(float slip) const {
  float s = std::fabs(slip);
  if (!(s > 0)) return 0;
  if (s < extremumSlip) {
    float u = 1.f - s / extremumSlip;
    return extremumValue * (1.f - u * u * u);
  }
  if (s < asymptoteSlip && asymptoteSlip > extremumSlip) {
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    return extremumValue + (asymptoteValue - extremumValue) * t * t * (3.f - 2.f * t);
  }
  return asymptoteSlip > extremumSlip ? asymptoteValue : extremumValue;
}

float WheelFrictionCurve::slipForValue(float v) const {
  if (!(v > 0)) return 0;
  if (v >= extremumValue || extremumValue <= 0) return extremumSlip;
  return extremumSlip * (1.f - std::cbrt(1.f - v / extremumValue));
}

// ---- The wheel step -----------------------------------------------------------------------------

void TyreModel::run(std::span<WheelContact> wheels) {
  for (WheelContact& w : wheels) w.wheel->_sprungMass = _step.sprungMass;
  for (WheelContact& w : wheels) suspend(w);
  for (WheelContact& w : wheels) frameAndLimits(w);
  solveGrip(wheels);
  for (WheelContact& w : wheels) finish(w);
}

// Spring toward the target (carrying this wheel's share of the weight there), damper on the
// compression speed (never more than stops it), bump stop past full compression.
void TyreModel::suspend(WheelContact& w) {
  if (!w.grounded) return;
  const WheelCollider& wc = *w.wheel;
  const float dt = _step.dt;
  const float travelMax = std::max(0.f, wc.suspensionDistance);
  const float gUp = -dot(_step.gravity, _step.bodyUp);
  float x = travelMax - w.travel;  // compression
  Vec3 vRel = _body.velocityAt(w, w.point);
  float xdot = -dot(vRel, w.up);
  float den = _body.denominator(w, w.point, w.up);
  float mEff = den > 0 ? 1 / den : 0;
  const JointSpring& sp = wc.suspensionSpring;
  float springF = sp.spring * (x - sp.targetPosition * travelMax) + _step.sprungMass * std::max(0.f, gUp);
  float damp = sp.damper * xdot * dt;
  damp = std::clamp(damp, -std::fabs(xdot) * mEff, std::fabs(xdot) * mEff);
  float jn = std::max(0.f, springF * dt + damp);
  float over = x - travelMax;
  if (over > 0) jn += (std::max(0.f, xdot) + std::min(wc.tyre.bumpStiffness * over / dt, wc.tyre.bumpSpeed)) * mEff;
  w.load = jn / dt;
  _body.push(w, w.point, w.up * jn);
}

// The tyre's axes, the sideways limit at the current slip angle, and the forward range.
void TyreModel::frameAndLimits(WheelContact& w) {
  if (!w.grounded) return;
  const WheelCollider& wc = *w.wheel;
  const TyreDef& def = wc.tyre;
  Vec3 f = w.forward - w.normal * dot(w.forward, w.normal);
  if (f.sqrLength() < 1e-8f) f = cross(w.normal, cross(w.up, w.forward));
  w.fwd = unit(f);
  w.side = unit(cross(w.normal, w.fwd));
  w.app = w.point + w.up * wc.forceAppPointDistance;
  Vec3 v = _body.velocityAt(w, w.app);
  float vx = dot(v, w.fwd), vy = dot(v, w.side);
  float speed = std::sqrt(vx * vx + vy * vy);
  float still = std::clamp(1.f - speed / def.staticSpeed, 0.f, 1.f);
  const WheelFrictionCurve& cs = wc.sidewaysFriction;
  const float nDt = w.load * _step.dt;

  float sideSlip = std::clamp(vy / std::max(std::fabs(vx), def.slipSpeedFloor), -def.maxSideSlip, def.maxSideSlip);
  float sideDynamic = cs.value(sideSlip) * cs.stiffness * nDt;
  float sidePeak = cs.extremumValue * cs.stiffness * nDt;
  w.limitY = sideDynamic + (sidePeak - sideDynamic) * still;
  w.slipY = sideSlip;
  limitDrive(w, vx, still);
}

// The forward range the grip passes may use: around the motor's impulse by the brake and the
// rolling resistance. Moving, the passes take the end that opposes the motion (the wheel rolls,
// slowed); at rest they hold the contact still within it (the wheel stands).
void TyreModel::limitDrive(WheelContact& w, float vx, float still) {
  const WheelCollider& wc = *w.wheel;
  const WheelFrictionCurve& cf = wc.forwardFriction;
  const TyreDef& def = wc.tyre;
  const float dt = _step.dt;
  const float nDt = w.load * dt;
  float peakX = cf.extremumValue * cf.stiffness * nDt;
  float slideX = std::max(cf.asymptoteValue, 0.f) * cf.stiffness * nDt;
  slideX += (peakX - slideX) * still;
  float r = w.radius;
  float motor = wc.motorTorque * dt / r;  // impulse the motor asks for
  const float sprung = _step.sprungMass;
  float roll = std::min(wc.wheelDampingRate * (std::fabs(vx) / r) / r * dt, std::fabs(vx) * sprung);
  float resist = (def.rollingResistance + (wc.motorTorque == 0 ? def.idleDrag : 0.f)) * nDt + roll;
  float brake = std::max(0.f, wc.brakeTorque) * dt / r;
  w.spinning = std::fabs(motor) > peakX;
  // A brake stronger than the tyre's grip locks the wheel: it slides at the asymptote.
  float limit = brake > 0 && brake + std::fabs(motor) >= peakX ? slideX : peakX;
  if (w.spinning) limit = slideX;  // more torque than grip: the wheel spins up and slides
  brake += resist;
  w.lo = std::max(-limit, motor - brake);
  w.hi = std::min(limit, motor + brake);
  if (w.lo > w.hi) w.lo = w.hi = std::clamp(motor, -limit, limit);
}

// Sequential passes over the wheels: sideways grip, and braked wheels holding the contact, each
// aiming at the velocity after this step's gravity. Impulses change velocities only, so the
// denominators hold for all passes.
void TyreModel::solveGrip(std::span<WheelContact> wheels) {
  for (WheelContact& w : wheels) {
    if (!w.grounded) continue;
    w.denY = _body.denominator(w, w.app, w.side);
    w.denX = _body.denominator(w, w.app, w.fwd);
  }
  const Vec3 gDt = _step.gravity * _step.dt;
  for (int pass = 0; pass < kSolverPasses; ++pass)
    for (WheelContact& w : wheels) {
      if (!w.grounded) continue;
      Vec3 v = _body.velocityAt(w, w.app) + gDt;
      if (w.denY > 0) {
        float next = std::clamp(w.accY - dot(v, w.side) / w.denY, -w.limitY, w.limitY);
        _body.push(w, w.app, w.side * (next - w.accY));
        w.accY = next;
      }
      v = _body.velocityAt(w, w.app) + gDt;
      if (w.denX > 0) {
        float next = std::clamp(w.accX - dot(v, w.fwd) / w.denX, w.lo, w.hi);
        _body.push(w, w.app, w.fwd * (next - w.accX));
        w.accX = next;
      }
    }
}

void TyreModel::finish(WheelContact& w) {
  WheelCollider& wc = *w.wheel;
  wc._grounded = w.grounded;
  wc._travel = w.travel;
  if (w.grounded) groundSpin(w);
  else airSpin(wc, w.radius);
  wc._rpm = wc._spinVelocity * 60.f / (2 * kPi);
  wc._spinAngle = std::fmod(wc._spinAngle + wc._spinVelocity * _step.dt * kRad2Deg, 360.f);
}

void TyreModel::groundSpin(WheelContact& w) {
  WheelCollider& wc = *w.wheel;
  float vx = dot(_body.velocityAt(w, w.app), w.fwd);
  const WheelFrictionCurve& cf = wc.forwardFriction;
  float nDt = std::max(1e-9f, w.load * _step.dt * cf.stiffness);
  bool atEnd = w.accX <= w.lo + 1e-9f || w.accX >= w.hi - 1e-9f;
  float peakX = cf.extremumValue * nDt;
  if (w.spinning) {
    // More motor torque than grip: the tyre spins on the ground.
    w.slipX = std::copysign(std::max(1.f, cf.asymptoteSlip), wc.motorTorque);
    wc._spinVelocity = vx * (1 + w.slipX) / w.radius;
  } else if (atEnd && std::fabs(w.accX) < peakX - 1e-9f) {
    // Rolling, driven or slowed: the wheel turns with the ground plus the slip its force needs.
    w.slipX = std::copysign(cf.slipForValue(std::fabs(w.accX) / nDt), w.accX);
    wc._spinVelocity = vx * (1 + w.slipX) / w.radius;
  } else if (wc.brakeTorque > 0) {
    // Locked: held still, or sliding on a locked tyre.
    w.slipX = std::fabs(vx) > 1e-3f ? -std::copysign(1.f, vx) : 0.f;
    wc._spinVelocity = 0;
  } else {
    // Standing: held by its rolling resistance.
    w.slipX = 0;
    wc._spinVelocity = vx / w.radius;
  }
  wc._hit.point = w.point;
  wc._hit.normal = w.normal;
  wc._hit.forwardDir = w.fwd;
  wc._hit.sidewaysDir = w.side;
  wc._hit.force = w.load;
  wc._hit.forwardSlip = w.slipX;
  wc._hit.sidewaysSlip = w.slipY;
  wc._hit.collider = w.groundCollider;
}

// In the air: the motor spins the wheel up, brake and rolling resistance slow it (never past zero).
void TyreModel::airSpin(WheelCollider& wc, float radius) const {
  const float dt = _step.dt;
  const float inertia = std::max(1e-6f, 0.5f * std::max(0.f, wc.mass) * radius * radius);
  float omega = wc._spinVelocity + (wc.motorTorque - wc.wheelDampingRate * wc._spinVelocity) * dt / inertia;
  float brake = std::max(0.f, wc.brakeTorque) * dt / inertia;
  omega = std::fabs(omega) <= brake ? 0.f : omega - std::copysign(brake, omega);
  wc._spinVelocity = std::clamp(omega, -2000.f, 2000.f);
  wc._hit = WheelHit{};
}

}  // namespace cr
