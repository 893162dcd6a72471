#pragma once
// The camera side of a level's intro: before the first frame it hides the playing interface, shows
// the intro's skip button and starts the intro flight on the level's intro director (the one
// CamerasController bound to the main camera). Bringing the interface back is the intro skip's
// and the tutorial pause manager's work.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class IntroCameraManager : public Component {
 public:
  GameObject* _skipIntroButton = nullptr;  // scene value
  std::vector<GameObject*> _uI;            // the playing interface (scene value)

  void start() override;
};

}  // namespace cr
