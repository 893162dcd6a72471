#include "autopilot/RacingPath.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

// Centripetal Catmull-Rom (alpha 0.5) between p1 and p2 at t in [0, 1]: no loops or cusps
// where authored points bunch up.
Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  // The floor keeps neighbouring knots apart, so coinciding points do not make the divisions below
  // divide by zero.
  auto knot = [](float k, Vec3 a, Vec3 b) { return k + std::max(1e-4f, std::sqrt(distance(a, b))); };
  float t0 = 0, t1 = knot(t0, p0, p1), t2 = knot(t1, p1, p2), t3 = knot(t2, p2, p3);
  float u = t1 + (t2 - t1) * t;
  Vec3 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
  Vec3 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
  Vec3 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
  Vec3 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
  Vec3 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
  return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

// Dense polyline through the points, then samples every `step` metres along it.
std::vector<Vec3> resample(const std::vector<Vec3>& pts, float step) {
  std::vector<Vec3> dense;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    // The end spans lack an outer neighbour, so one is mirrored: points at 0 and 1 give p0 = -1.
    Vec3 p0 = i > 0 ? pts[i - 1] : pts[i] * 2.f - pts[i + 1];
    Vec3 p3 = i + 2 < pts.size() ? pts[i + 2] : pts[i + 1] * 2.f - pts[i];
    int n = std::max(2, int(std::ceil(distance(pts[i], pts[i + 1]) / (step * 0.25f))));
    for (int k = 0; k < n; ++k) dense.push_back(catmullRom(p0, pts[i], pts[i + 1], p3, float(k) / float(n)));
  }
  dense.push_back(pts.back());
  std::vector<Vec3> out{dense.front()};
  float carried = 0;
  for (std::size_t i = 1; i < dense.size(); ++i) {
    Vec3 a = dense[i - 1], b = dense[i];
    float seg = distance(a, b);
    // `carried` is the distance since the last sample. With step 0.05 and 0.03 carried, a 0.06
    // segment gets a sample at 0.02 and carries 0.04 on. What remains after the last segment is
    // dropped, so the path can end just short of the last point.
    float at = step - carried;
    while (at <= seg) {
      out.push_back(a + (b - a) * (at / seg));
      at += step;
    }
    carried = seg - (at - step);
  }
  return out;
}

}  // namespace

RacingPath::RacingPath(const std::vector<Vec3>& points, const RacingPathLimits& limits) {
  std::vector<Vec3> pts;
  for (Vec3 p : points)
    if (pts.empty() || distance(flat(p), pts.back()) > 1e-3f) pts.push_back(flat(p));
  if (pts.size() < 2) return;
  _pos = resample(pts, kStep);
  if (_pos.size() < 2) {
    _pos.clear();
    return;
  }
  const std::size_t n = _pos.size();
  // Three-point curvature over +-curvatureSpan: 2 * cross / (|ab| |bc| |ca|), positive bending right
  // (+X is right of +Z, so a right bend has a negative y of (b-a) x (c-b)).
  const std::size_t span = std::max<std::size_t>(1, std::size_t(std::lround(limits.curvatureSpan / kStep)));
  _curvature.assign(n, 0.f);
  for (std::size_t i = span; i + span < n; ++i) {
    Vec3 a = _pos[i - span], b = _pos[i], c = _pos[i + span];
    Vec3 ab = b - a, bc = c - b;
    float cross = ab.z * bc.x - ab.x * bc.z;
    float den = ab.length() * bc.length() * (c - a).length();
    _curvature[i] = den > 1e-9f ? 2.f * cross / den : 0.f;
  }
  // Speed: the bend's limit, then braking backwards and accelerating forwards.
  _speed.assign(n, limits.maxSpeed);
  for (std::size_t i = 0; i < n; ++i) {
    float k = std::fabs(_curvature[i]);
    if (k > 1e-4f) _speed[i] = std::min(_speed[i], std::sqrt(limits.lateralAccel / k));
  }
  for (std::size_t i = n - 1; i-- > 0;)
    _speed[i] = std::min(_speed[i], std::sqrt(_speed[i + 1] * _speed[i + 1] + 2 * limits.brakeDecel * kStep));
  for (std::size_t i = 0; i + 1 < n; ++i)
    _speed[i + 1] = std::min(_speed[i + 1], std::sqrt(_speed[i] * _speed[i] + 2 * limits.driveAccel * kStep));
}

std::size_t RacingPath::indexAt(float s) const {
  if (empty()) return 0;
  float i = std::clamp(s / kStep, 0.f, float(_pos.size() - 1));
  return std::size_t(i + 0.5f);
}

Vec3 RacingPath::pointAt(float s) const {
  if (empty()) return {};
  float f = std::clamp(s / kStep, 0.f, float(_pos.size() - 1));
  // Stopping at size - 2 keeps i + 1 valid; at the line's end t becomes 1 and gives the last
  // sample.
  std::size_t i = std::min(std::size_t(f), _pos.size() - 2);
  float t = f - float(i);
  return _pos[i] + (_pos[i + 1] - _pos[i]) * t;
}

Vec3 RacingPath::tangentAt(float s) const {
  if (empty()) return {0, 0, 1};
  std::size_t i = std::min(indexAt(s), _pos.size() - 2);
  return (_pos[i + 1] - _pos[i]).normalized();
}

float RacingPath::curvatureAt(float s) const { return empty() ? 0.f : _curvature[indexAt(s)]; }
float RacingPath::speedAt(float s) const { return empty() ? 0.f : _speed[indexAt(s)]; }

std::vector<Vec3> RacingPath::smoothedInside(float spacing, const std::vector<float>& left,
                                             const std::vector<float>& right) const {
  const std::size_t n = left.size();
  std::vector<Vec3> c(n), nrm(n), out(n);
  for (std::size_t i = 0; i < n; ++i) c[i] = pointAt(float(i) * spacing), nrm[i] = rightAt(float(i) * spacing);
  std::vector<float> off(n, 0.f);
  if (n < 3 || right.size() != n) return c;
  // Gauss-Seidel on the sum of squared second differences: each point moves to the offset that
  // minimises the three second differences it is part of, (4 (p[i-1] + p[i+1]) - p[i-2] - p[i+2]) / 6
  // projected onto its normal, within its bounds (beside the ends, where a neighbour is missing, the
  // neighbours' midpoint). Minimising the second differences rather than pulling each point to its
  // neighbours' midpoint gives the widest arcs, not the shortest way round the inside.
  auto at = [&](std::size_t i) { return c[i] + nrm[i] * off[i]; };
  for (int it = 0; it < 4000; ++it) {
    float moved = 0;
    for (std::size_t i = 1; i + 1 < n; ++i) {
      Vec3 a = at(i - 1), b = at(i + 1);
      Vec3 target = (i >= 2 && i + 2 < n) ? ((a + b) * 4.f - at(i - 2) - at(i + 2)) * (1.f / 6.f) : (a + b) * 0.5f;
      float want = dot(target - c[i], nrm[i]);
      float next = std::clamp(off[i] + 1.2f * (want - off[i]), -left[i], right[i]);
      moved = std::max(moved, std::fabs(next - off[i]));
      off[i] = next;
    }
    if (moved < 1e-4f) break;
  }
  for (std::size_t i = 0; i < n; ++i) out[i] = c[i] + nrm[i] * off[i];
  return out;
}

// Only samples in the window about fromS are searched, so a caller can keep a nearby stretch of
// the course from being picked. On a tie the earlier sample wins.
float RacingPath::project(Vec3 p, float fromS, float back, float ahead) const {
  if (empty()) return 0;
  p = flat(p);
  std::size_t lo = indexAt(fromS - back), hi = indexAt(fromS + ahead);
  std::size_t best = lo;
  float bestD = 1e30f;
  for (std::size_t i = lo; i <= hi; ++i) {
    float d = (p - _pos[i]).sqrLength();
    if (d < bestD) bestD = d, best = i;
  }
  // Refine on the segment after or before the nearest sample.
  float s = float(best) * kStep;
  if (best + 1 < _pos.size()) {
    Vec3 seg = _pos[best + 1] - _pos[best];
    float t = dot(p - _pos[best], seg) / std::max(1e-9f, seg.sqrLength());
    // Beyond the last sample of a segment t is capped, so the result stays on the line.
    if (t > 0) return s + std::min(t, 1.f) * kStep;
  }
  if (best > 0) {
    Vec3 seg = _pos[best] - _pos[best - 1];
    float t = dot(p - _pos[best - 1], seg) / std::max(1e-9f, seg.sqrLength());
    return float(best - 1) * kStep + std::clamp(t, 0.f, 1.f) * kStep;
  }
  return s;
}

}  // namespace cr
