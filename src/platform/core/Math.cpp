/*
 * Converts rotations to Euler angles, builds them from facing directions, and blends or compares
 * two of them. The conversions go through elements of the rotation matrix, so eulerAngles must
 * match the order of turns in Quat::euler. slerp and angleBetween expect unit quaternions.
 */
#include "platform/core/Math.h"

namespace cr {

// fmod keeps the sign, so -90 becomes 270. A tiny negative plus 360 can round to exactly 360; the
// last test turns that into 0.
static float wrap360(float a) {
  a = std::fmod(a, 360.f);
  if (a < 0) a += 360.f;
  if (a >= 360.f) a -= 360.f;
  return a;
}

Vec3 Quat::eulerAngles() const {
  // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its elements.
  Quat q = normalized();
  float m12 = 2 * (q.y * q.z - q.w * q.x);  // row 1 col 2 (0-based)
  float sx = clampf(-m12, -1.f, 1.f);
  float ex = std::asin(sx);
  float ey, ez;
  // Within about 0.8 degrees of x = ±90, cos(x) nears 0 and both atan2 arguments below would
  // vanish with it.
  if (std::fabs(sx) < 0.9999f) {
    float m02 = 2 * (q.x * q.z + q.w * q.y);
    float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    float m10 = 2 * (q.x * q.y + q.w * q.z);
    float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: put the whole turn about the vertical into y and keep z at 0.
    float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float m20 = 2 * (q.x * q.z - q.w * q.y);
    ey = std::atan2(-m20, m00);
    ez = 0;
  }
  return {wrap360(ex * kRad2Deg), wrap360(ey * kRad2Deg), wrap360(ez * kRad2Deg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqrLength() < 1e-12f) return {};
  Vec3 r = cross(up, f);
  // Up is parallel to forward, for example both +Y, so the X axis stands in for it.
  if (r.sqrLength() < 1e-12f) r = cross(Vec3{1, 0, 0}, f);
  r = r.normalized();
  Vec3 u = cross(f, r);
  // Columns of the rotation matrix are r, u, f.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component that is not near 0. A half turn about Y has
  // trace -1 and takes the m11 branch: s = 4, y = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.f) * 2;
    q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2;
    q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2;
    q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2;
    q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
  }
  return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
  float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  // q and -q are the same rotation; flipping one takes the shorter arc.
  if (d < 0) {
    b = {-b.w, -b.x, -b.y, -b.z};
    d = -d;
  }
  // sin(th) nears 0 here, so blend linearly instead of dividing by it.
  if (d > 0.9995f) {
    Quat r{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    return r.normalized();
  }
  float th = std::acos(d), s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}.normalized();
}

// The dot product is the cosine of half the angle. Its absolute value treats q and -q alike, so
// the result lies in 0 to 180.
float angleBetween(Quat a, Quat b) {
  float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
  return 2.f * std::acos(std::min(d, 1.f)) * kRad2Deg;
}

}  // namespace cr
