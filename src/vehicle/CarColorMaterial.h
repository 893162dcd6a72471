#pragma once
// The car's paint follows the sticker equipped in the garage ("StickerEquiped"): each frame the
// paint material gets that sticker's colour, saturation, smoothness and metalness. The arrays are
// indexed by sticker number and hold one entry for every sticker the shop can equip.
#include <vector>

#include "game/FaultOnce.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cr {

class Material;

class CarColorMaterial : public Component {
 public:
  Material* _carColor = nullptr;  // the paint asset, shared by every renderer drawing it
  std::vector<Color> _colors;
  std::vector<float> _saturation;
  std::vector<float> _smoothness;
  std::vector<float> _metalic;

  void start() override;
  void update() override;

 private:
  FaultOnce _noPaint;  // the equipped sticker has no entry in the paint arrays
};

}  // namespace cr
