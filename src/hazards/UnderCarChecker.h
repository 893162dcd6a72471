#pragma once
// A trigger volume on the car, under its chassis and reaching a little ahead of its nose: a
// bollard tagged "Bollard" that enters it is handed to the level's crusher, which flattens it
// before the bumper reaches it (at top speed the car covers 0.1 m a physics step).
#include "platform/core/Component.h"

namespace cr {

class CarCrusherManager;

class UnderCarChecker : public Component {
 public:
  CarCrusherManager* _carCrusherManager = nullptr;  // scene value, else "CarCrusherManager"'s

  void awake() override;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace cr
