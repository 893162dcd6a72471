#pragma once
// The tutorial tip panel: while it is shown the whole game stands still (time scale 0), the playing
// interface is hidden and the car's body is frozen on all six axes; hidden again (its close button,
// or the level being left), time runs at 1, the interface comes back and the car is released.
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class Rigidbody;

class TutorialPausePanel : public Component {
 public:
  std::vector<GameObject*> _uIObjects;  // the playing interface (scene value)
  Rigidbody* _rb = nullptr;             // the car's body; scene value, else the body of "Car"

  void awake() override;
  void onEnable() override;
  void onDisable() override;

  // The close button: hides the panel.
  void Close();
};

}  // namespace cr
