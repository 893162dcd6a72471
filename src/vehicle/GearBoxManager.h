#pragma once
// The on-screen gear lever on the object "GearBoxManager": toggles between driving forward and
// backward. CarController and the reversing lights read DrivingForward every frame.
#include "platform/core/Component.h"

namespace cr {

class Image;
class Sprite;

class GearBoxManager : public Component {
 public:
  Image* _gearBoxImage = nullptr;
  Sprite* _gearBoxForward = nullptr;
  Sprite* _gearBoxBackward = nullptr;
  bool DrivingForward = true;

  // Bound to the lever's button.
  void GearChanger();
  // The lever pictures of the equipped gear box; the lever shows the one of the current gear.
  void setLeverSprites(Sprite* forward, Sprite* backward);
};

}  // namespace cr
