#pragma once
// The garage select menu of one accessory kind; the steps are ItemSelectMenu's (see ShopItemKind).
// Its controls call GearBoxSelected(toggle), GearBoxEquip() and BuyGearbox() under these names.
#include "shop/ItemSelectMenu.h"
#include "shop/ShopItemKind.h"

namespace cr {

class GearBoxesSelectMenu : public ItemSelectMenu {
 public:
  GearBoxesSelectMenu() : ItemSelectMenu(kGearBoxesKind) {}
};

}  // namespace cr
