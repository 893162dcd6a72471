#pragma once
// The lock on a garage item's tile: shown while the player does not own that item, so the list
// tells owned items from those still for sale at a glance.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"

namespace cr {

class GameObject;
class MainLevelManager;
struct ShopItemKind;

class ShopItemLock : public Component {
 public:
  std::string _kind;            // scene value: "GearBoxes", "Pedals", "SteeringWheel" or "Sticker"
  int32_t _itemNumber = 0;      // scene value: index into the kind's ownership array
  GameObject* _lock = nullptr;  // scene value: the lock picture

  void awake() override;
  void update() override;

 private:
  const ShopItemKind* _shopKind = nullptr;
  MainLevelManager* _mainLevelManager = nullptr;
};

}  // namespace cr
