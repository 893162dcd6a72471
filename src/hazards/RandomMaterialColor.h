#pragma once
// Gives a prop's renderer (its own or its first child's) a bright random main colour, once before
// the first frame: hue 0-1, saturation 0.85-1 and value 0.7-1 drawn uniformly, alpha 1.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class MeshRenderer;

class RandomMaterialColor : public Component {
 public:
  void awake() override;
  void start() override;
  void SwitchColor();

 private:
  MeshRenderer* _childCube = nullptr;  // taken on creation
};

// Hue, saturation and value each 0-1 (hue wraps) to an opaque RGB colour.
Color colorFromHsv(float hue, float saturation, float value);

}  // namespace cr
