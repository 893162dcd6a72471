/*
 * Builds the 4x4 matrices that take points from object space through the camera to clip space,
 * applies and inverts them, and supplies the vector, quaternion and sRGB helpers around them. A
 * default RMat4 is the identity, so most builders write only the elements that differ from it.
 * They go through at(row, col), which hides the column-major storage; inverse works on the flat
 * array instead. No state is kept between calls. Several degenerate inputs get a fallback value,
 * such as a zero vector or the identity, rather than an error.
 */
#include "platform/gfx/RenderMath.h"

#include <cmath>

namespace cr {

RVec3 operator+(RVec3 a, RVec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
RVec3 operator-(RVec3 a, RVec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
RVec3 operator*(RVec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(RVec3 a, RVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
RVec3 cross(RVec3 a, RVec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
float length(RVec3 a) { return std::sqrt(dot(a, a)); }
RVec3 normalize(RVec3 a) {
  float l = length(a);
  return l > 0 ? a * (1.0f / l) : RVec3{};
}

// Takes the angle halved and in radians, hence the 360: 90 degrees gives about 0.785, so sine and
// cosine are both about 0.707. The axis need not be unit length. A zero axis leaves only w, which
// rotation() turns into the identity.
RQuat RQuat::axisAngle(RVec3 axis, float degrees) {
  RVec3 n = normalize(axis);
  float half = degrees * 3.14159265358979f / 360.0f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

RColor RColor::fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

float srgbToLinear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The linear branch also catches negative input, which pow with a fractional exponent would turn
// into NaN.
float linearToSrgb(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f; }

RMat4 RMat4::translation(RVec3 t) {
  RMat4 r;
  r.at(0, 3) = t.x;
  r.at(1, 3) = t.y;
  r.at(2, 3) = t.z;
  return r;
}

RMat4 RMat4::scale(RVec3 s) {
  RMat4 r;
  r.at(0, 0) = s.x;
  r.at(1, 1) = s.y;
  r.at(2, 2) = s.z;
  return r;
}

RMat4 RMat4::rotation(RQuat q) {
  // Dividing by the length keeps a quaternion that has drifted from unit length from scaling the
  // object; a zero one gives the identity.
  float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  if (n <= 0) return {};
  float x = q.x / n, y = q.y / n, z = q.z / n, w = q.w / n;
  RMat4 r;
  r.at(0, 0) = 1 - 2 * (y * y + z * z);
  r.at(0, 1) = 2 * (x * y - z * w);
  r.at(0, 2) = 2 * (x * z + y * w);
  r.at(1, 0) = 2 * (x * y + z * w);
  r.at(1, 1) = 1 - 2 * (x * x + z * z);
  r.at(1, 2) = 2 * (y * z - x * w);
  r.at(2, 0) = 2 * (x * z - y * w);
  r.at(2, 1) = 2 * (y * z + x * w);
  r.at(2, 2) = 1 - 2 * (x * x + y * y);
  return r;
}

// The rightmost factor reaches the point first. The parameter is called rot because the name
// rotation would hide the function called here.
RMat4 RMat4::trs(RVec3 position, RQuat rot, RVec3 s) { return translation(position) * rotation(rot) * scale(s); }

RMat4 RMat4::perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane) {
  float f = 1.0f / std::tan(fovYDegrees * 3.14159265358979f / 360.0f);
  RMat4 r;
  // The identity's diagonal has to go: a 1 left at (3, 3) would be added to the w that the -1 at
  // (3, 2) makes from -z.
  r.m.fill(0);
  r.at(0, 0) = f / aspect;
  r.at(1, 1) = f;
  // These two put the near plane at -1 and the far plane at 1 after the divide. With near 1 and
  // far 3 they are -2 and -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3. The planes must differ.
  r.at(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
  r.at(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
  r.at(3, 2) = -1;
  return r;
}

RMat4 RMat4::ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane) {
  RMat4 r;
  // Each axis is scaled to a width of 2 and then shifted to centre on 0. With left 0 and right
  // 200, x is scaled by 0.01 and moved by -1, so 200 lands on 1. Opposite edges must differ. The
  // last row stays that of the identity, so w is unchanged.
  r.at(0, 0) = 2 / (right - left);
  r.at(1, 1) = 2 / (top - bottom);
  r.at(2, 2) = -2 / (farPlane - nearPlane);
  r.at(0, 3) = -(right + left) / (right - left);
  r.at(1, 3) = -(top + bottom) / (top - bottom);
  r.at(2, 3) = -(farPlane + nearPlane) / (farPlane - nearPlane);
  return r;
}

RMat4 RMat4::lookAt(RVec3 eye, RVec3 target, RVec3 up) {
  RVec3 f = normalize(target - eye);
  RVec3 s = normalize(cross(f, up));
  // An up vector parallel to the view direction has a zero cross product, so another axis stands
  // in. Looking straight down has f.y = -1, which picks the x axis, since y would be parallel
  // again.
  if (length(s) == 0) s = normalize(cross(f, std::fabs(f.y) < 0.9f ? RVec3{0, 1, 0} : RVec3{1, 0, 0}));
  // Already unit length, because s and f are perpendicular unit vectors.
  RVec3 u = cross(s, f);
  RMat4 r;
  r.at(0, 0) = s.x;
  r.at(0, 1) = s.y;
  r.at(0, 2) = s.z;
  r.at(1, 0) = u.x;
  r.at(1, 1) = u.y;
  r.at(1, 2) = u.z;
  r.at(2, 0) = -f.x;
  r.at(2, 1) = -f.y;
  r.at(2, 2) = -f.z;
  // Rotates the eye position and negates it, so the eye lands on the origin. The third row holds
  // -f, which is why its term is positive: an eye at z = 5 looking at the origin gives -5.
  r.at(0, 3) = -dot(s, eye);
  r.at(1, 3) = -dot(u, eye);
  r.at(2, 3) = dot(f, eye);
  return r;
}

// In a * b, b acts on a vector first. The sum goes into a separate result, so a matrix can be
// assigned its own product.
RMat4 operator*(const RMat4& a, const RMat4& b) {
  RMat4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
      r.at(row, c) = s;
    }
  return r;
}

RVec4 transform(const RMat4& m, RVec4 v) {
  return {m.at(0, 0) * v.x + m.at(0, 1) * v.y + m.at(0, 2) * v.z + m.at(0, 3) * v.w,
          m.at(1, 0) * v.x + m.at(1, 1) * v.y + m.at(1, 2) * v.z + m.at(1, 3) * v.w,
          m.at(2, 0) * v.x + m.at(2, 1) * v.y + m.at(2, 2) * v.z + m.at(2, 3) * v.w,
          m.at(3, 0) * v.x + m.at(3, 1) * v.y + m.at(3, 2) * v.z + m.at(3, 3) * v.w};
}

RVec3 transformPoint(const RMat4& m, RVec3 p) {
  RVec4 r = transform(m, {p.x, p.y, p.z, 1});
  // A w of 0 has no finite point, so the coordinates are returned undivided. A negative w, as
  // perspective() gives behind the eye, is still divided by; use transform where its sign matters.
  float w = r.w != 0 ? r.w : 1;
  return {r.x / w, r.y / w, r.z / w};
}

RVec3 transformDirection(const RMat4& m, RVec3 d) {
  // With w = 0 the translation column drops out. Scale still applies, so the result may not be
  // unit length.
  RVec4 r = transform(m, {d.x, d.y, d.z, 0});
  return {r.x, r.y, r.z};
}

// Cofactor expansion; fine for the handful of inverses per frame the device needs.
RMat4 inverse(const RMat4& mat) {
  const auto& m = mat.m;
  // Filled with the cofactors already transposed, and kept apart from the input because each entry
  // reads many of the originals.
  std::array<float, 16> inv{};
  inv[0] = m[5] * m[10] * m[15] - m[5] * m[11] * m[14] - m[9] * m[6] * m[15] + m[9] * m[7] * m[14] +
           m[13] * m[6] * m[11] - m[13] * m[7] * m[10];
  inv[4] = -m[4] * m[10] * m[15] + m[4] * m[11] * m[14] + m[8] * m[6] * m[15] - m[8] * m[7] * m[14] -
           m[12] * m[6] * m[11] + m[12] * m[7] * m[10];
  inv[8] = m[4] * m[9] * m[15] - m[4] * m[11] * m[13] - m[8] * m[5] * m[15] + m[8] * m[7] * m[13] +
           m[12] * m[5] * m[11] - m[12] * m[7] * m[9];
  inv[12] = -m[4] * m[9] * m[14] + m[4] * m[10] * m[13] + m[8] * m[5] * m[14] - m[8] * m[6] * m[13] -
            m[12] * m[5] * m[10] + m[12] * m[6] * m[9];
  inv[1] = -m[1] * m[10] * m[15] + m[1] * m[11] * m[14] + m[9] * m[2] * m[15] - m[9] * m[3] * m[14] -
           m[13] * m[2] * m[11] + m[13] * m[3] * m[10];
  inv[5] = m[0] * m[10] * m[15] - m[0] * m[11] * m[14] - m[8] * m[2] * m[15] + m[8] * m[3] * m[14] +
           m[12] * m[2] * m[11] - m[12] * m[3] * m[10];
  inv[9] = -m[0] * m[9] * m[15] + m[0] * m[11] * m[13] + m[8] * m[1] * m[15] - m[8] * m[3] * m[13] -
           m[12] * m[1] * m[11] + m[12] * m[3] * m[9];
  inv[13] = m[0] * m[9] * m[14] - m[0] * m[10] * m[13] - m[8] * m[1] * m[14] + m[8] * m[2] * m[13] +
            m[12] * m[1] * m[10] - m[12] * m[2] * m[9];
  inv[2] = m[1] * m[6] * m[15] - m[1] * m[7] * m[14] - m[5] * m[2] * m[15] + m[5] * m[3] * m[14] + m[13] * m[2] * m[7] -
           m[13] * m[3] * m[6];
  inv[6] = -m[0] * m[6] * m[15] + m[0] * m[7] * m[14] + m[4] * m[2] * m[15] - m[4] * m[3] * m[14] -
           m[12] * m[2] * m[7] + m[12] * m[3] * m[6];
  inv[10] = m[0] * m[5] * m[15] - m[0] * m[7] * m[13] - m[4] * m[1] * m[15] + m[4] * m[3] * m[13] +
            m[12] * m[1] * m[7] - m[12] * m[3] * m[5];
  inv[14] = -m[0] * m[5] * m[14] + m[0] * m[6] * m[13] + m[4] * m[1] * m[14] - m[4] * m[2] * m[13] -
            m[12] * m[1] * m[6] + m[12] * m[2] * m[5];
  inv[3] = -m[1] * m[6] * m[11] + m[1] * m[7] * m[10] + m[5] * m[2] * m[11] - m[5] * m[3] * m[10] - m[9] * m[2] * m[7] +
           m[9] * m[3] * m[6];
  inv[7] = m[0] * m[6] * m[11] - m[0] * m[7] * m[10] - m[4] * m[2] * m[11] + m[4] * m[3] * m[10] + m[8] * m[2] * m[7] -
           m[8] * m[3] * m[6];
  inv[11] = -m[0] * m[5] * m[11] + m[0] * m[7] * m[9] + m[4] * m[1] * m[11] - m[4] * m[3] * m[9] - m[8] * m[1] * m[7] +
            m[8] * m[3] * m[5];
  inv[15] = m[0] * m[5] * m[10] - m[0] * m[6] * m[9] - m[4] * m[1] * m[10] + m[4] * m[2] * m[9] + m[8] * m[1] * m[6] -
            m[8] * m[2] * m[5];
  // Expands along m[0] to m[3], whose cofactors sit in inv[0], inv[4], inv[8] and inv[12] because
  // of that transposition.
  float det = m[0] * inv[0] + m[1] * inv[4] + m[2] * inv[8] + m[3] * inv[12];
  // The limit is absolute, not relative to the matrix's size: a uniform scale of 1e-7 has a
  // determinant of 1e-21 and so yields the identity.
  if (std::fabs(det) < 1e-20f) return {};
  RMat4 r;
  for (int i = 0; i < 16; ++i) r.m[std::size_t(i)] = inv[std::size_t(i)] / det;
  return r;
}

}  // namespace cr
