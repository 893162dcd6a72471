/*
 * Paints its object's renderer once: awake takes the renderer, then start writes colour and
 * smoothness to the material colourTarget returns, or does nothing when it returns null.
 */
#include "hazards/ColorShader.h"

#include "hazards/ColourPick.h"
#include "platform/core/GameObject.h"
#include "platform/render/Render.h"

namespace cr {

void ColorShader::awake() { _renderer = gameObject().getComponent<MeshRenderer>(); }

void ColorShader::start() {
  Material* m = colourTarget(_renderer, *this, "ColorShader");
  if (!m) return;
  m->setColor(matprop::kPropColor, _color);
  m->setFloat(matprop::kPropSmoothness, _smoothness);
}

}  // namespace cr
