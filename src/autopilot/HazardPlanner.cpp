#include "autopilot/HazardPlanner.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "hazards/ObstacleRotator.h"
#include "hazards/ObstacleRotatorZ.h"
#include "hazards/SmasherAnimControler.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace cr {

namespace {
constexpr float kMargin = 0.08f;                  // m kept from a closed zone on either side
constexpr float kLookAhead = 6.0f;                // m before a zone the planner starts to care
constexpr float kCarRadius = 0.12f;               // m, the car planned as circles along its length
constexpr float kStep = 0.02f;                    // s per step of the rolled-forward pass
constexpr float kHorizon = 6.0f;                  // s a pass is rolled forward at most
constexpr float kHalfWidth = 0.08f;               // m, half the car's width
constexpr float kClear = 0.07f;                   // m kept between the car's side and a barrier's arm tip
constexpr float kMaxDetour = 0.3f;                // m the car leaves its line at most for a barrier
constexpr float kRampIn = 1.2f, kRampOut = 0.6f;  // m over which the detour builds up and eases off
constexpr float kDetourSpeed = 2.0f;              // m/s past a barrier on its far side
constexpr float kPropellerHalf = 0.05f;           // m of line either side of a propeller's plane it closes
// Under a propeller the car's body (0.16 m wide, 0.06 m tall, its middle 0.0625 m up) is planned
// as circles of this radius (m) about its middle, which take in its corners.
constexpr float kBodyUp = 0.0625f, kBodyRadius = 0.09f;
// s of slack either side of a propeller pass: the car from rest is slower than planned, so the arm
// behind must still be clear a little later and the one ahead a little earlier.
constexpr float kPropellerLate = 0.3f, kPropellerEarly = 0.1f;
// m/s at which the car comes up to and crosses a propeller, reached this many metres before its
// zone: a known, steady pass speed keeps the rolled-forward pass close to the real one.
constexpr float kPropellerSpeed = 2.0f, kPropellerRunIn = 2.0f;
// A car held for a hazard can brake this many times harder than planned before it is committed.
constexpr float kHardBrake = 1.5f;
// Approach speeds (m/s) tried for a flying pass, from the car's speed down, in these steps.
constexpr float kFlyingTop = 5.f, kFlyingLow = 0.75f, kFlyingStep = 0.25f;

// Speed cap (m/s) on the way to a propeller whose zone starts `toEntry` m ahead of the nose.
float propellerApproach(float toEntry, float brake) {
  return std::sqrt(kPropellerSpeed * kPropellerSpeed + 2 * brake * std::max(0.f, toEntry - kPropellerRunIn));
}
}  // namespace

void HazardPlanner::scan(World& w, const RacingPath& path, float reach) {
  _path = &path;
  _zones.clear();
  auto add = [&](GameObject& o, float halfAlong, SmasherAnimControler* sm, ObstacleRotator* rot) {
    Vec3 p = o.transform().position();
    float s = path.project(p, 0, 0, path.length());
    Vec3 q = path.pointAt(s), t = path.tangentAt(s);
    if (std::hypot(p.x - q.x, p.z - q.z) > reach) return;
    Zone z{s - halfAlong, s + halfAlong, 0, sm, rot};
    if (rot) {
      // Pivot off the line: pass on the far side, clear of the arm tip whatever its angle.
      float lateral = (p.x - q.x) * t.z - (p.z - q.z) * t.x;  // right of the line positive
      float side = lateral >= 0 ? -1.f : 1.f;
      float need = halfAlong + kHalfWidth + kClear - std::fabs(lateral);
      if (need <= 0) return;  // the arms never reach the car's lane
      if (std::fabs(lateral) > 0.05f && need <= kMaxDetour) z.detour = side * need;
    }
    _zones.push_back(z);
  };
  for (SmasherAnimControler* sm : w.findObjectsOfType<SmasherAnimControler>())
    add(sm->gameObject(), sm->Footprint.y * 0.5f, sm, nullptr);
  for (ObstacleRotatorZ* r : w.findObjectsOfType<ObstacleRotatorZ>()) {
    // Its arms turn in the plane across the road: the zone is that plane's thin slice of the line,
    // and only a propeller whose disc reaches the car's lane counts.
    Vec3 p = r->transform().position();
    float s = path.project(p, 0, 0, path.length());
    Vec3 q = path.pointAt(s);
    if (std::hypot(p.x - q.x, p.z - q.z) > r->reach() + kHalfWidth) continue;
    Zone z{s - kPropellerHalf, s + kPropellerHalf, 0, nullptr, nullptr};
    z.propeller = r;
    _zones.push_back(z);
  }
  for (ObstacleRotator* r : w.findObjectsOfType<ObstacleRotator>()) {
    // The arms' reach about the pivot, from their colliders.
    float radius = 0;
    Vec3 pivot = r->transform().position();
    for (BoxCollider* b : r->gameObject().getComponentsInChildren<BoxCollider>()) {
      Vec3 c = b->transform().position(), k = b->transform().lossyScale();
      float half = 0.5f * std::max(b->size.x * k.x, b->size.z * k.z);
      radius = std::max(radius, std::hypot(c.x - pivot.x, c.z - pivot.z) + half);
    }
    add(r->gameObject(), radius, nullptr, r);
  }
  std::sort(_zones.begin(), _zones.end(), [](const Zone& a, const Zone& b) { return a.s1 < b.s1; });
  _detours.clear();
  for (const Zone& z : _zones)
    if (z.detour != 0) _detours.push_back(z);
}

bool HazardPlanner::passClear(const Zone& z, float s, float v, float nose, float tail, float brake, float accel,
                              float approach) const {
  // Roll the pass forward from the car's speed now: no faster than `approach` until the nose
  // reaches the zone (braking down to it, or speeding up to it), then full throttle up to the
  // line's speed.
  float t = 0, x = s, speed = std::max(v, 0.f);
  for (; t < kHorizon; t += kStep) {
    bool inside = x + nose >= z.s1 - kMargin && x - tail <= z.s2 + kMargin;
    if (inside) {
      if (z.smasher && z.smasher->blocksRoad(t)) return false;
      if (z.rotator && z.rotator->spinning())
        for (float along = -tail; along <= nose + 1e-3f; along += kCarRadius)
          if (z.rotator->touches(_path->pointAt(x + along) + Vec3{0, 0.05f, 0}, kCarRadius * 0.7f, t)) return false;
      if (z.propeller && z.propeller->spinning())
        for (float along = -tail; along <= nose + 1e-3f; along += kCarRadius) {
          const float at[] = {std::max(0.f, t - kPropellerEarly), std::max(0.f, t), std::max(0.f, t + kPropellerLate)};
          if (z.propeller->touchesAtAny(_path->pointAt(x + along) + Vec3{0, kBodyUp, 0}, kBodyRadius, at)) return false;
        }
    }
    if (x - tail > z.s2 + kMargin) return true;
    const bool before = x + nose < z.s1 - kMargin;
    const float line = std::max(0.5f, _path->speedAt(x));
    if (before && speed > approach) speed = std::max(approach, speed - brake * kStep);
    else speed = std::min(speed + accel * kStep, before ? std::min(approach, line) : line);
    if (z.propeller) speed = std::min(speed, propellerApproach(z.s1 - kMargin - (x + nose), brake));
    x += speed * kStep;
  }
  return false;
}

float HazardPlanner::speedCap(float s, float v, float nose, float tail, float brake, float accel) {
  _holding = false;
  for (const Zone& z : _zones) {
    if (s - tail > z.s2 + kMargin) continue;  // passed
    float toEntry = z.s1 - kMargin - (s + nose);
    if (toEntry > kLookAhead) break;
    if (z.detour != 0) {
      // Passed on its far side: only slow enough to follow the detour.
      if (toEntry < kRampIn) return kDetourSpeed;
      continue;
    }
    if (z.rotator && !z.rotator->spinning()) continue;  // stopped for good: its arms stand still
    if (z.propeller && !z.propeller->spinning()) continue;
    const float free = z.propeller ? propellerApproach(toEntry, brake) : std::numeric_limits<float>::infinity();
    const float inf = std::numeric_limits<float>::infinity();
    if (passClear(z, s, v, nose, tail, brake, accel, inf)) return free;
    // Committed: the car could not stop short of the zone any more, even braking harder than it
    // plans to (it brakes a little late on the planned curve, so that curve alone would commit
    // a car that has only just started to slow): on as fast as it can.
    if (toEntry < v * v / (2 * kHardBrake * brake) - 0.05f) return free;
    _holding = true;
    // A flying pass: the fastest approach that reaches the zone just as it opens, rather than
    // stopping at its edge and starting again from rest. Propellers keep their set pass speed.
    if (!z.propeller)
      for (float c = std::floor(std::min(v, kFlyingTop) / kFlyingStep) * kFlyingStep; c >= kFlyingLow; c -= kFlyingStep)
        if (passClear(z, s, v, nose, tail, brake, accel, c)) return std::min(free, c);
    return std::min(free, std::sqrt(2 * brake * std::max(0.f, toEntry - 0.05f)));
  }
  return std::numeric_limits<float>::infinity();
}

float HazardPlanner::lateralAt(float s) const {
  float best = 0;
  for (const Zone& z : _detours) {
    float w = 1;
    if (s < z.s1) w = 1 - (z.s1 - s) / kRampIn;
    else if (s > z.s2) w = 1 - (s - z.s2) / kRampOut;
    if (w <= 0) continue;
    if (std::fabs(z.detour * w) > std::fabs(best)) best = z.detour * w;
  }
  return best;
}

}  // namespace cr
