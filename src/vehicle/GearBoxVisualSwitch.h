#pragma once
// The gear lever's picture: GearBoxUp is the lever drawn in the up position, shown or hidden by
// the lever's controls.
#include "platform/core/Component.h"

namespace cr {

class GameObject;

class GearBoxVisualSwitch : public Component {
 public:
  GameObject* GearBoxUp = nullptr;

  void GearBoxDownImage();  // hides GearBoxUp
  void GearBoxUpImage();    // shows GearBoxUp
};

}  // namespace cr
