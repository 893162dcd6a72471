#pragma once
// Makes the pause button pulse while the car reports itself stuck: each frame it copies
// CarController.IsStuck into the button's animation parameter "IsPulse".
#include "platform/core/Component.h"

namespace cr {

class Animator;
class CarController;

class PauseScale : public Component {
 public:
  void start() override;
  void update() override;

 private:
  CarController* _carController = nullptr;  // below "---------Player------------"
  bool _isStuck = false;
  Animator* _animator = nullptr;  // on this object
};

}  // namespace cr
