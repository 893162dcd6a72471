/*
 * Holds the non-template half of the colour helpers: the two log messages, which name the
 * component type and its object, and the lookup of the material to paint.
 */
#include "hazards/ColourPick.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Render.h"

namespace cr {

void logMissingRenderer(const Component& who, std::string_view type) {
  log::error("NullReferenceException: " + std::string(type) + " on '" + who.gameObject().name() +
             "' has no renderer to paint");
}

void logEmptyPalette(const Component& who, std::string_view type, std::string_view field) {
  log::error(std::string(type) + " on '" + who.gameObject().name() + "': " + std::string(field) +
             " is empty, nothing to pick from");
}

Material* colourTarget(MeshRenderer* renderer, const Component& who, std::string_view type) {
  Material* m = renderer ? renderer->material(0) : nullptr;
  // A missing renderer and an empty first slot end in the same message; callers need only test for
  // null.
  if (!m) logMissingRenderer(who, type);
  return m;
}

}  // namespace cr
