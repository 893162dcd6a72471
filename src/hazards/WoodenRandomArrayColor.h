#pragma once
// Sets the colour property "Color_Cup1234" of the renderer on its own object to an entry of
// `_colors` picked at random, once before the first frame (wooden toys: the same pick as RndShaderColArraay, kept apart
// so wooden props can be told from painted ones). Only the renderer's own material instance changes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class MeshRenderer;

class WoodenRandomArrayColor : public Component {
 public:
  std::vector<Color> _colors;  // the palette; must not be empty

  void awake() override;
  void start() override;
  void SwitchColor();

 private:
  MeshRenderer* _renderer = nullptr;  // taken on creation
};

}  // namespace cr
