#pragma once
// The label of a level toggle: the level number (its object's name) while the toggle responds,
// the lock sprite otherwise. Follows the lock state every frame.
#include "platform/core/Component.h"

namespace cr {

class Text;
class Toggle;

class ButtonLvNumber : public Component {
 public:
  // What a locked level shows: inline sprite 16 of the label, the lock.
  static constexpr const char* kLockedText = "<sprite=16>";

  void awake() override;
  void update() override;

  Text* _text = nullptr;  // the first label on this object or below, looked up each frame

 private:
  Toggle* _thisButton = nullptr;  // on this object or its nearest parent
};

}  // namespace cr
