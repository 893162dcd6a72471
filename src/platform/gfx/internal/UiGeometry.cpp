/*
 * Builds the triangle list for the visible part of a UI quad. appendQuadTriangles clamps the fill
 * and chooses a shape, either one rectangle or a fan around the centre, in unrotated coordinates
 * relative to that centre. Emitter then applies rotation and texture mapping to each vertex, so
 * all shapes get them the same way. fillOriginFromIndex and trianglesArea are separate helpers
 * outside that path.
 */
#include "platform/gfx/internal/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace cr {
namespace {

constexpr float kPiF = 3.14159265358979f;

struct Local {
  float x, y;  // relative to the rect centre, pixels, y down
};

// Keeps references to the quad and the output list, so it must not outlive either. Sine and cosine
// are worked out once per quad.
class Emitter {
 public:
  Emitter(const UiQuad& q, std::vector<UiVertex>& out) : _q(q), _out(out) {
    float a = q.rotationDegrees * kPiF / 180.0f;
    _cos = std::cos(a);
    _sin = std::sin(a);
    _cx = q.rect.x + q.rect.w * 0.5f;
    _cy = q.rect.y + q.rect.h * 0.5f;
  }
  void triangle(Local a, Local b, Local c) {
    vertex(a);
    vertex(b);
    vertex(c);
  }
  void rect(float x0, float y0, float x1, float y1) {
    triangle({x0, y0}, {x1, y0}, {x1, y1});
    triangle({x0, y0}, {x1, y1}, {x0, y1});
  }

 private:
  void vertex(Local p) {
    UiVertex v;
    // Positive angles turn clockwise on screen (y points down).
    v.x = _cx + p.x * _cos - p.y * _sin;
    v.y = _cy + p.x * _sin + p.y * _cos;
    const float w = _q.rect.w != 0 ? _q.rect.w : 1, h = _q.rect.h != 0 ? _q.rect.h : 1;
    // Texture coordinates come from the unrotated point, so the image turns with the quad. A
    // partial fill crops the image and does not squeeze it: a quarter fill from the left ends at
    // uv.x + 0.25 * uv.w.
    v.u = _q.uv.x + (p.x / w + 0.5f) * _q.uv.w;
    v.v = _q.uv.y + (p.y / h + 0.5f) * _q.uv.h;
    v.lx = p.x;
    v.ly = p.y;
    _out.push_back(v);
  }
  const UiQuad& _q;
  std::vector<UiVertex>& _out;
  float _cos, _sin, _cx, _cy;
};

// Where the ray from the centre at `angle` (radians, 0 = +x, increasing clockwise on screen)
// leaves the rectangle of half sizes hw, hh.
Local boundaryPoint(float angle, float hw, float hh) {
  float dx = std::cos(angle), dy = std::sin(angle);
  // A ray almost parallel to a pair of sides gets a huge distance, which avoids dividing by zero
  // and lets the other pair win.
  float tx = std::fabs(dx) > 1e-7f ? hw / std::fabs(dx) : 1e30f;
  float ty = std::fabs(dy) > 1e-7f ? hh / std::fabs(dy) : 1e30f;
  // The nearer side is where the ray leaves: half sizes 50 and 20 at 45 degrees give the point
  // (20, 20).
  float t = std::min(tx, ty);
  return {dx * t, dy * t};
}

void radial(Emitter& e, const UiQuad& q, float fill) {
  const float hw = q.rect.w * 0.5f, hh = q.rect.h * 0.5f;
  float start = 0;
  switch (q.fillOrigin) {
    case FillOrigin::Right: start = 0; break;
    case FillOrigin::Bottom: start = kPiF * 0.5f; break;
    case FillOrigin::Left: start = kPiF; break;
    case FillOrigin::Top: start = -kPiF * 0.5f; break;
  }
  const float dir = q.fillClockwise ? 1.0f : -1.0f;
  const float sweep = fill * 2 * kPiF;
  // Sample the start, every corner passed and the end: between two samples the boundary is one
  // straight edge, so the fan covers the swept region exactly.
  const float corners[4] = {std::atan2(hh, hw), std::atan2(hh, -hw), std::atan2(-hh, -hw), std::atan2(-hh, hw)};
  std::vector<float> steps{0};
  // Keeps the corners strictly inside the sweep, in sweep order. For a square half filled
  // clockwise from Top, the corners lie at 45, 135, 225 and 315 degrees; the first two are kept,
  // giving three triangles. The small tolerance drops corners that meet the start or end and would
  // add slivers.
  for (float c : corners) {
    float d = (c - start) * dir;  // how far along the sweep this corner lies
    d = std::fmod(d, 2 * kPiF);
    if (d < 0) d += 2 * kPiF;
    if (d > 1e-6f && d < sweep - 1e-6f) steps.push_back(d);
  }
  std::sort(steps.begin(), steps.end());
  steps.push_back(sweep);
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    Local a = boundaryPoint(start + dir * steps[i], hw, hh);
    Local b = boundaryPoint(start + dir * steps[i + 1], hw, hh);
    e.triangle({0, 0}, a, b);
  }
}

}  // namespace

void appendQuadTriangles(const UiQuad& q, std::vector<UiVertex>& out) {
  // Written as negated comparisons so that NaN sizes are rejected along with zero and negative
  // ones.
  if (!(q.rect.w > 0) || !(q.rect.h > 0)) return;
  const float fill = q.fill == FillMethod::None ? 1.0f : std::clamp(q.fillAmount, 0.0f, 1.0f);
  if (!(fill > 0)) return;
  Emitter e(q, out);
  const float hw = q.rect.w * 0.5f, hh = q.rect.h * 0.5f;
  // A full fill skips the method, so a full radial is two plain triangles as well.
  if (fill >= 1.0f) {
    e.rect(-hw, -hh, hw, hh);
    return;
  }
  switch (q.fill) {
    case FillMethod::None: e.rect(-hw, -hh, hw, hh); break;
    case FillMethod::Horizontal:
      // Origins other than Right fill from the left. Width 200 at 0.25 from Right covers x from 50
      // to 100.
      if (q.fillOrigin == FillOrigin::Right) e.rect(hw - fill * q.rect.w, -hh, hw, hh);
      else e.rect(-hw, -hh, -hw + fill * q.rect.w, hh);
      break;
    case FillMethod::Vertical:
      if (q.fillOrigin == FillOrigin::Top) e.rect(-hw, -hh, hw, -hh + fill * q.rect.h);
      else e.rect(-hw, hh - fill * q.rect.h, hw, hh);
      break;
    case FillMethod::Radial360: radial(e, q, fill); break;
  }
}

FillOrigin fillOriginFromIndex(FillMethod method, int origin) {
  switch (method) {
    case FillMethod::Horizontal: return origin == 1 ? FillOrigin::Right : FillOrigin::Left;
    case FillMethod::Vertical: return origin == 1 ? FillOrigin::Top : FillOrigin::Bottom;
    case FillMethod::Radial360: {
      static const FillOrigin kRadial[] = {FillOrigin::Bottom, FillOrigin::Right, FillOrigin::Top, FillOrigin::Left};
      return origin >= 0 && origin < 4 ? kRadial[origin] : FillOrigin::Bottom;
    }
    case FillMethod::None: break;
  }
  return FillOrigin::Left;
}

float trianglesArea(const std::vector<UiVertex>& t) {
  float area = 0;
  // Adding 2 to i, not subtracting from the unsigned size, keeps an empty list from wrapping
  // around. The absolute value below makes winding irrelevant, and overlapping triangles count
  // twice.
  for (std::size_t i = 0; i + 2 < t.size(); i += 3)
    area +=
        std::fabs((t[i + 1].x - t[i].x) * (t[i + 2].y - t[i].y) - (t[i + 2].x - t[i].x) * (t[i + 1].y - t[i].y)) * 0.5f;
  return area;
}

}  // namespace cr
