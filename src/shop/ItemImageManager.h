#pragma once
// An image that shows the picture of the equipped item of one garage kind: _items holds one
// picture per list position, _playerPrefsEquiped names the kind's equipped key
// ("SteeringWheelEquiped", "PedalsEquiped", ...). Set once, before the first frame.
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace cr {

class Image;
class Sprite;

class ItemImageManager : public Component {
 public:
  std::vector<Sprite*> _items;      // scene value
  std::string _playerPrefsEquiped;  // scene value

  void awake() override;
  void start() override;

 private:
  Image* _itemUi = nullptr;  // its own image
};

}  // namespace cr
