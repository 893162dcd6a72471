#pragma once
// Gives a prop's renderer (its own or its first child's) a main colour picked from `_colors`, once
// before the first frame, so copies of one prop do not look alike. Only the renderer's own material
// instance changes; other objects drawing the same material keep theirs.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class MeshRenderer;

class RandomColorsArray : public Component {
 public:
  std::vector<Color> _colors;  // the palette; must not be empty

  void awake() override;
  void start() override;
  void SwitchColor();

 private:
  MeshRenderer* _childCube = nullptr;  // taken on creation
};

}  // namespace cr
