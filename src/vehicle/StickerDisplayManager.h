#pragma once
// The garage switch that hides the sticker on the display car, kept in "StickerDisplay"
// (1: hidden, 0: shown; written as 0 when missing). The level's StickerManager reads the same key.
#include "platform/core/Component.h"

namespace cr {

class GameObject;
class Toggle;

class StickerDisplayManager : public Component {
 public:
  Toggle* _stickerDisplayOffToggle = nullptr;  // scene value
  GameObject* _stickerUiHolderCar = nullptr;   // scene value

  void start() override;
  // Bound to the toggle's change.
  void StickerDisplayToggle();
};

}  // namespace cr
