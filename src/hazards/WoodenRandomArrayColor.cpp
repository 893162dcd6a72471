/*
 * Gives the renderer on its own object a random palette colour at start; children are not
 * searched, and the colour goes to a named shader property instead of the main colour.
 */
#include "hazards/WoodenRandomArrayColor.h"

#include "hazards/ColourPick.h"
#include "platform/core/GameObject.h"
#include "platform/render/Render.h"

namespace cr {

void WoodenRandomArrayColor::awake() { _renderer = gameObject().getComponent<MeshRenderer>(); }

void WoodenRandomArrayColor::start() { SwitchColor(); }

void WoodenRandomArrayColor::SwitchColor() {
  Material* m = colourTarget(_renderer, *this, "WoodenRandomArrayColor");
  const Color* c = pickFrom(_colors, world().random(), *this, "WoodenRandomArrayColor", "_colors");
  if (m && c) m->setColor(matprop::kPropColor, *c);
}

}  // namespace cr
