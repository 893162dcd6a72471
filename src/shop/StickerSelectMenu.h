#pragma once
// The garage select menu of one accessory kind; the steps are ItemSelectMenu's (see ShopItemKind).
// Its controls call StickerSelected(toggle), StickerEquip() and BuySticker() under these names.
#include "shop/ItemSelectMenu.h"
#include "shop/ShopItemKind.h"

namespace cr {

class StickerSelectMenu : public ItemSelectMenu {
 public:
  StickerSelectMenu() : ItemSelectMenu(kStickerKind) {}
};

}  // namespace cr
