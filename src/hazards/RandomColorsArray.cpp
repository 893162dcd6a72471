/*
 * Finds the renderer in awake, then in start writes one random palette entry to its material's
 * main colour.
 */
#include "hazards/RandomColorsArray.h"

#include "hazards/ColourPick.h"
#include "platform/core/GameObject.h"
#include "platform/render/Render.h"

namespace cr {

void RandomColorsArray::awake() { _childCube = gameObject().getComponentInChildren<MeshRenderer>(); }

void RandomColorsArray::start() { SwitchColor(); }

void RandomColorsArray::SwitchColor() {
  Material* m = colourTarget(_childCube, *this, "RandomColorsArray");
  const Color* c = pickFrom(_colors, world().random(), *this, "RandomColorsArray", "_colors");
  // Both lookups have already run, so a missing material does not skip the pick.
  if (m && c) m->color = *c;
}

}  // namespace cr
