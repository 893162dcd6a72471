#pragma once
// The oil patch's contact report: it writes two diagnostic lines when a body touches it or enters
// it. The grip change of a patch is a FrictionChanger on the same trigger (template OilTrap.json).
#include "platform/core/Component.h"

namespace cr {

class OilTrap : public Component {
 public:
  void onCollisionEnter(const Collision& collision) override;
  // A body entering the patch's trigger counts once: the collider on the body's own object
  // (the car's chassis), not each of its wheels.
  void onTriggerEnter(Collider& other) override;

 private:
  void report();
};

}  // namespace cr
