#pragma once
// The garage select menu of one accessory kind; the steps are ItemSelectMenu's (see ShopItemKind).
// Its controls call PedalsSelected(toggle), PedalsEquip() and BuyPedals() under these names.
#include "shop/ItemSelectMenu.h"
#include "shop/ShopItemKind.h"

namespace cr {

class PedalsSelectMenu : public ItemSelectMenu {
 public:
  PedalsSelectMenu() : ItemSelectMenu(kPedalsKind) {}
};

}  // namespace cr
