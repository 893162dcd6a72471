#pragma once
// The level's bollard crusher: replaces a standing bollard the car drives over by a flattened copy
// at the same place, kept under _obstacles; the standing one is destroyed, so each bollard is
// flattened once.
#include "platform/core/Component.h"

namespace cr {

class Template;
class Transform;

class CarCrusherManager : public Component {
 public:
  Template* _crushedBollard = nullptr;        // scene value: the flattened bollard
  GameObject* _instantiatedObject = nullptr;  // the last flattened bollard created
  GameObject* _obstacles = nullptr;           // scene value: parent of every flattened bollard

  // ObjectPos: the standing bollard's transform; Object: its object. The copy gets the template's
  // own local pose relative to the bollard.
  void BollardChanger(Transform* ObjectPos, GameObject* Object);
};

}  // namespace cr
