#include "vehicle/CarColorMaterial.h"

#include <string>

#include "game/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/Render.h"
#include "platform/services/Prefs.h"

namespace cr {

void CarColorMaterial::start() {
  if (!_carColor) log::error("CarColorMaterial: no paint material set on '" + gameObject().name() + "'");
}

void CarColorMaterial::update() {
  if (!_carColor) return;  // logged once where it started
  Preferences* prefs = world().services().prefs;
  const int n = prefs ? prefs->getInt(keys::StickerEquiped) : 0;
  // A sticker number without an entry in every array (a store written by another version, or a
  // short list in the scene) keeps the current paint instead of reading past the arrays.
  auto fits = [n](std::size_t size) { return n >= 0 && std::size_t(n) < size; };
  const bool painted =
      fits(_colors.size()) && fits(_saturation.size()) && fits(_smoothness.size()) && fits(_metalic.size());
  if (!_noPaint.check(painted, [n] { return "CarColorMaterial: no paint for sticker " + std::to_string(n); })) return;
  // The shader's names, made once: two of them are too long to be built without the heap.
  static const std::string color = "Color_Color", saturation = "Vector1_Saturation", smoothness = "Vector1_Smoothness",
                           metalic = "Vector1_Metalic";
  _carColor->setColor(color, _colors[n]);
  _carColor->setFloat(saturation, _saturation[n]);
  _carColor->setFloat(smoothness, _smoothness[n]);
  _carColor->setFloat(metalic, _metalic[n]);
}

}  // namespace cr
