#pragma once
// The garage display of one accessory kind; the steps are ItemUiDisplay's (see ShopItemKind).
#include "shop/ItemUiDisplay.h"
#include "shop/ShopItemKind.h"

namespace cr {

class StickerUiDisplay : public ItemUiDisplay {
 public:
  StickerUiDisplay() : ItemUiDisplay(kStickerKind) {}
};

}  // namespace cr
