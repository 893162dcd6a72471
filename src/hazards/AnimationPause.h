#pragma once
// An animated prop that freezes where it is, for the rest of the level, once the car touches it.
#include "platform/core/Component.h"

namespace cr {

class Animator;

class AnimationPause : public Component {
 public:
  Animator* _anim = nullptr;  // this object's or the nearest parent's, before the first frame

  void start() override;
  void onCollisionEnter(const Collision& collision) override;
};

}  // namespace cr
