/*
 * Picks a random palette entry at start and writes it to a named shader property of the renderer
 * that awake took from this same object.
 */
#include "hazards/RndShaderColArraay.h"

#include "hazards/ColourPick.h"
#include "platform/core/GameObject.h"
#include "platform/render/Render.h"

namespace cr {

void RndShaderColArraay::awake() { _renderer = gameObject().getComponent<MeshRenderer>(); }

void RndShaderColArraay::start() { SwitchColor(); }

void RndShaderColArraay::SwitchColor() {
  Material* m = colourTarget(_renderer, *this, "RndShaderColArraay");
  const Color* c = pickFrom(_colors, world().random(), *this, "RndShaderColArraay", "_colors");
  // A null from either helper leaves the material as it is.
  if (m && c) m->setColor(matprop::kPropColor, *c);
}

}  // namespace cr
