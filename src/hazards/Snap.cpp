#include "hazards/Snap.h"

#include <cmath>

#include "platform/core/GameObject.h"

namespace cr {

namespace {
// Nearest whole number, halves to the even one, whatever the floating-point rounding mode.
float roundHalfEven(float v) {
  const float down = std::floor(v);
  const float frac = v - down;
  if (frac > 0.5f) return down + 1;
  if (frac < 0.5f) return down;
  return std::fmod(down, 2.f) == 0 ? down : down + 1;
}
}  // namespace

void Snap::snapToGrid() {
  const Vec3 p = transform().position();
  transform().setPosition({roundHalfEven(p.x), roundHalfEven(p.y), roundHalfEven(p.z)});
}

}  // namespace cr
