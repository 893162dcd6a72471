#pragma once
// What the colour randomisers share: the renderer's own material instance to paint and a uniform
// pick from a palette. The property names they set are the prop ones of matprop (RenderDevice.h):
// a material that carries "Color_Cup1234" shows it instead of its main colour, so props painted
// through the main colour use materials without it. A missing renderer or an empty palette is
// logged and leaves the prop with the look its file gives it.
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/World.h"

namespace cr {

class Material;
class MeshRenderer;

void logMissingRenderer(const Component& who, std::string_view type);
void logEmptyPalette(const Component& who, std::string_view type, std::string_view field);
// The instance of the renderer's first slot (made now if needed); nullptr, logged, without one.
Material* colourTarget(MeshRenderer* renderer, const Component& who, std::string_view type);

// An entry picked with a uniform index 0..size-1; nullptr, logged, for an empty palette.
template <class T>
const T* pickFrom(const std::vector<T>& palette, Random& rng, const Component& who, std::string_view type,
                  std::string_view field) {
  if (palette.empty()) {
    logEmptyPalette(who, type, field);
    return nullptr;
  }
  return &palette[static_cast<std::size_t>(rng.range(0, static_cast<int>(palette.size())))];
}

}  // namespace cr
