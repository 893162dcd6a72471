#pragma once
// The equipped sticker on the player's car in a level: a copy of the sticker template numbered by
// "StickerEquiped" under the car's "StickerHolder", unless the player switched stickers off
// ("StickerDisplay" = 1).
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class GameObject;
class Template;

class StickerManager : public Component {
 public:
  std::vector<Template*> _stickers;  // scene value: the shop's sticker list, in list order

  void awake() override;
  void start() override;

 private:
  GameObject* _StickerHolder = nullptr;
  bool _stickerOff = false;
};

}  // namespace cr
