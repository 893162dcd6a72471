#pragma once
// The render device's own small math, kept apart from the engine core's vector types so the device
// builds and tests on its own; the core converts at the boundary.
// Conventions: right-handed world, y up, a camera looks down its local -z; matrices are column-major
// (element (row r, column c) at m[c * 4 + r]) and multiply column vectors: p' = M * p.
#include <array>
#include <cstdint>

namespace cr {

struct RVec2 {
  float x = 0, y = 0;
};

struct RVec3 {
  float x = 0, y = 0, z = 0;
};
RVec3 operator+(RVec3 a, RVec3 b);
RVec3 operator-(RVec3 a, RVec3 b);
RVec3 operator*(RVec3 a, float s);
float dot(RVec3 a, RVec3 b);
RVec3 cross(RVec3 a, RVec3 b);
float length(RVec3 a);
RVec3 normalize(RVec3 a);  // the zero vector stays zero

struct RVec4 {
  float x = 0, y = 0, z = 0, w = 0;
};

// Unit quaternion, (x, y, z) the vector part.
struct RQuat {
  float x = 0, y = 0, z = 0, w = 1;
  static RQuat axisAngle(RVec3 axis, float degrees);
};

// Colour as four floats 0..1, the way the scenes give colours; r, g, b are sRGB-encoded.
struct RColor {
  float r = 1, g = 1, b = 1, a = 1;
  static RColor fromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255);
  bool operator==(const RColor&) const = default;
};
// sRGB-encoded value 0..1 to linear light and back (the exact piecewise curve).
float srgbToLinear(float c);
float linearToSrgb(float c);

struct RMat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

  float& at(int row, int col) { return m[std::size_t(col * 4 + row)]; }
  float at(int row, int col) const { return m[std::size_t(col * 4 + row)]; }
  const float* data() const { return m.data(); }

  static RMat4 identity() { return {}; }
  static RMat4 translation(RVec3 t);
  static RMat4 scale(RVec3 s);
  static RMat4 rotation(RQuat q);
  // Translation * rotation * scale: an object's transform (scale first, translation last).
  static RMat4 trs(RVec3 position, RQuat rotation, RVec3 scale);
  // Vertical field of view in degrees; maps depth to GL clip space (-1..1).
  static RMat4 perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
  static RMat4 ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);
  // View matrix of an eye at `eye` looking at `target`.
  static RMat4 lookAt(RVec3 eye, RVec3 target, RVec3 up);
};
RMat4 operator*(const RMat4& a, const RMat4& b);
RVec3 transformPoint(const RMat4& m, RVec3 p);      // with perspective divide
RVec3 transformDirection(const RMat4& m, RVec3 d);  // ignores translation
RVec4 transform(const RMat4& m, RVec4 v);
// General inverse; a singular matrix gives the identity.
RMat4 inverse(const RMat4& m);

}  // namespace cr
