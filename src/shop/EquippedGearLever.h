#pragma once
// The level's gear lever in the look of the equipped gear box ("GearBoxesEquiped"): gives the
// GearBoxManager that gear box's forward and backward pictures on creation, so every shift shows
// the equipped lever, and puts the current one on the lever image at once.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class GearBoxManager;
class Sprite;

class EquippedGearLever : public Component {
 public:
  GearBoxManager* _gearBoxManager = nullptr;  // scene value
  std::vector<Sprite*> _forwardSprites;       // scene value, one per gear box list position
  std::vector<Sprite*> _backwardSprites;      // scene value, as above

  void awake() override;
};

}  // namespace cr
