/*
 * Supplies small value types for vectors, rotations and colours, with inline arithmetic that
 * returns new values unless an assigning operator is used. Quat builds on Vec3: axis turns are
 * combined by its product and applied to vectors by its other operator*. Rotating a vector assumes
 * a unit quaternion, so normalize one that was filled in by hand.
 */
#pragma once
// Small vector math for scene code. World axes: +X right, +Y up, +Z forward (metres).
// Rotations are quaternions; Euler angles are degrees applied Z, then X, then Y (roll, pitch, yaw),
// so yaw is the heading on the floor: yaw 90 turns +Z (forward) toward +X.
#include <algorithm>
#include <cmath>

namespace cr {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.f;
inline constexpr float kRad2Deg = 180.f / kPi;

struct Vec2 {
  float x = 0, y = 0;
  Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator-() const { return {-x, -y, -z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  // Exact comparison with no tolerance; for nearness, test the length of the difference.
  bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  // Saves the square root; compare it with a squared limit.
  float sqrLength() const { return x * x + y * y + z * z; }
  // A length of 1e-9 or less gives the zero vector instead of a division by almost 0, so callers
  // that need a direction must check for zero.
  Vec3 normalized() const {
    float l = length();
    return l > 1e-9f ? *this / l : Vec3{};
  }
  static Vec3 up() { return {0, 1, 0}; }
  static Vec3 forward() { return {0, 0, 1}; }
  static Vec3 right() { return {1, 0, 0}; }
};
inline Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order matters: cross(up, forward) is right, (0,1,0) x (0,0,1) = (1,0,0).
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
// t is not clamped: 1.5 goes past b by half the distance.
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }

struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
  bool operator==(const Quat&) const = default;
  // a * b turns by b first, then by a.
  Quat operator*(const Quat& q) const {
    return {w * q.w - x * q.x - y * q.y - z * q.z, w * q.x + x * q.w + y * q.z - z * q.y,
            w * q.y - x * q.z + y * q.w + z * q.x, w * q.z + x * q.y - y * q.x + z * q.w};
  }
  // Rotates v without building a matrix; the quaternion must have unit length. For yaw 90 (w = y =
  // 0.707) and v = (0,0,1), t is (1.414,0,0), t * w adds (1,0,0) and the last cross adds (0,0,-1),
  // giving (1,0,0).
  Vec3 operator*(Vec3 v) const {
    Vec3 u{x, y, z};
    Vec3 t = cross(u, v) * 2.f;
    return v + t * w + cross(u, t);
  }
  Quat conjugate() const { return {w, -x, -y, -z}; }
  // The conjugate undoes the rotation only at unit length, hence the normalizing first.
  Quat inverse() const { return normalized().conjugate(); }
  Quat normalized() const {
    float l = std::sqrt(w * w + x * x + y * y + z * z);
    return l > 0 ? Quat{w / l, x / l, y / l, z / l} : Quat{};
  }
  static Quat identity() { return {}; }
  // The axis may have any length that is not near 0. The half angle is used because rotating a
  // vector applies the quaternion on both sides.
  static Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.normalized();
    float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
    return {std::cos(h), a.x * s, a.y * s, a.z * s};
  }
  // Degrees; applied Z first, then X, then Y.
  static Quat euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts first, which gives the order Z, X, Y.
    return angleAxis(yDeg, {0, 1, 0}) * angleAxis(xDeg, {1, 0, 0}) * angleAxis(zDeg, {0, 0, 1});
  }
  static Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
  // Degrees in [0, 360), the inverse of euler() (x in [-90, 90] before wrapping).
  Vec3 eulerAngles() const;
  // Turns +Z onto forward and keeps +Y as close to up as that allows; a zero forward gives the
  // identity.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());
  static Quat slerp(Quat a, Quat b, float t);
};
float angleBetween(Quat a, Quat b);  // degrees

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  bool operator==(const Color&) const = default;
  static Color fromBytes(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

inline float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }
inline float lerpf(float a, float b, float t) { return a + (b - a) * t; }
// Wraps degrees into (-180, 180].
inline float wrapAngle180(float a) {
  // fmod leaves a value between -360 and 360, so one step of 360 is enough: 270 becomes -90, and
  // -180 becomes 180.
  a = std::fmod(a, 360.f);
  if (a > 180.f) a -= 360.f;
  if (a <= -180.f) a += 360.f;
  return a;
}
// Expects maxDelta of 0 or more. It lands exactly on the target once in reach: from 0 to 5 in
// steps of 3 gives 3, then 5.
inline float moveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}

}  // namespace cr
