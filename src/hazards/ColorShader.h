#pragma once
// Gives the renderer on its own object a fixed colour ("Color_Cup1234") and smoothness
// ("SmoothnessShader") chosen in the scene, once before the first frame; no randomness, so the
// prop looks the same on every load.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class MeshRenderer;

class ColorShader : public Component {
 public:
  Color _color{1, 1, 1, 1};
  float _smoothness = 0.5f;  // 0 matt to 1 glossy

  void awake() override;
  void start() override;

 private:
  MeshRenderer* _renderer = nullptr;  // taken on creation
};

}  // namespace cr
