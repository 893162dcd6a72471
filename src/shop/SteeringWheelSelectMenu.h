#pragma once
// The garage select menu of one accessory kind; the steps are ItemSelectMenu's (see ShopItemKind).
// Its controls call SteeringWheelSelected(toggle), SteeringWheelEquip() and BuySteeringWheel() under these names.
#include "shop/ItemSelectMenu.h"
#include "shop/ShopItemKind.h"

namespace cr {

class SteeringWheelSelectMenu : public ItemSelectMenu {
 public:
  SteeringWheelSelectMenu() : ItemSelectMenu(kSteeringWheelKind) {}
};

}  // namespace cr
