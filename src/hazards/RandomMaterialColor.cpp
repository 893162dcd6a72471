/*
 * Draws three random numbers as hue, saturation and value and converts them to the RGB colour of
 * the material found through awake's renderer.
 */
#include "hazards/RandomMaterialColor.h"

#include <cmath>

#include "hazards/ColourPick.h"
#include "platform/core/GameObject.h"
#include "platform/render/Render.h"

namespace cr {

Color colorFromHsv(float hue, float saturation, float value) {
  // Using floor keeps negative hues right: -0.25 becomes 0.75.
  float h = hue - std::floor(hue);
  float s = clampf(saturation, 0, 1), v = clampf(value, 0, 1);
  float sector = h * 6;
  // A tiny negative hue can round h up to 1, making the sector 6; the remainder brings it back to
  // 0.
  int i = static_cast<int>(sector) % 6;
  float f = sector - std::floor(sector);
  // Hue 0.25 with s = v = 1 gives sector 1.5, so i = 1, f = 0.5, p = 0, q = 0.5 and the colour
  // {0.5, 1, 0}.
  float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (i) {
    case 0: return {v, t, p, 1};
    case 1: return {q, v, p, 1};
    case 2: return {p, v, t, 1};
    case 3: return {p, q, v, 1};
    case 4: return {t, p, v, 1};
    default: return {v, p, q, 1};
  }
}

void RandomMaterialColor::awake() { _childCube = gameObject().getComponentInChildren<MeshRenderer>(); }

void RandomMaterialColor::start() { SwitchColor(); }

void RandomMaterialColor::SwitchColor() {
  Material* m = colourTarget(_childCube, *this, "RandomMaterialColor");
  if (!m) return;
  Random& rng = world().random();
  // Separate statements fix the order of the draws; as call arguments their order would be
  // unspecified.
  float hue = rng.range(0.f, 1.f);
  float saturation = rng.range(0.85f, 1.f);
  float value = rng.range(0.7f, 1.f);
  m->color = colorFromHsv(hue, saturation, value);
}

}  // namespace cr
