#pragma once
// Turning the menu's display car with a finger: while the first finger moves over the car area
// (its pointer enter and exit call CarAreaPointerEnter / CarAreaPointerExit), the holder turns
// about the vertical axis by -(movement x in screen pixels x _rotationSpeed) degrees a frame: a
// swipe to the right turns the car anticlockwise seen from above.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

namespace cr {

class GameObject;

class CarRotationManager : public Component {
 public:
  GameObject* _carDisplayHolder = nullptr;  // scene value
  float _rotationSpeed = 0.3f;              // scene value, degrees per pixel

  void update() override;
  void CarAreaPointerEnter() { _carAreaPressed = true; }
  void CarAreaPointerExit() { _carAreaPressed = false; }

 private:
  bool _carAreaPressed = false;
  Touch _touch;
  Quat _rotationY;
};

}  // namespace cr
