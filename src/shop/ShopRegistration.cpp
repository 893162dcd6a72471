// Registration of the garage shop components: fields under the names scenes use, and the methods
// the garage's toggles and buttons call.
#include "platform/core/Registry.h"
#include "platform/render/Render.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "shop/EquippedGearLever.h"
#include "shop/GearBoxesSelectMenu.h"
#include "shop/GearBoxesUiDisplay.h"
#include "shop/ItemImageManager.h"
#include "shop/PedalsSelectMenu.h"
#include "shop/PedalsUiDisplay.h"
#include "shop/ShopItemLock.h"
#include "shop/ShopPanel.h"
#include "shop/SteeringWheelSelectMenu.h"
#include "shop/SteeringWheelUiDisplay.h"
#include "shop/StickerDecal.h"
#include "shop/StickerManager.h"
#include "shop/StickerPrice.h"
#include "shop/StickerSelectMenu.h"
#include "shop/StickerUiDisplay.h"
#include "vehicle/GearBoxManager.h"

namespace cr {

namespace {

// The kind's own names for the toggle handler, equip and buy; the rest is common.
template <class M>
void addSelectMenu(ComponentRegistry& r, const char* type, const char* selected, const char* equip, const char* buy) {
  using B = ItemSelectMenu;
  // Fields and methods are members of the base B, so they are registered on M through pointers
  // into B, and every menu kind shares the same field names. The list needs at least 1 item
  // because its last position is _stickersAmount - 1: with 1, position 0 is both first and last.
  r.add<M>(type)
      .template baseField<B>("_actualButtonPressed", &B::_actualButtonPressed)
      .template baseField<B>("_stickersAmount", &B::_stickersAmount, FieldRange::atLeast(1))
      .template baseField<B>("_stickerBuyConfirmation", &B::_stickerBuyConfirmation)
      .template baseField<B>("_notEnoughCoinsInfo", &B::_notEnoughCoinsInfo)
      .template baseField<B>("_buyStickerButton", &B::_buyStickerButton)
      .template baseField<B>("_equipStickerButton", &B::_equipStickerButton)
      .template baseField<B>("_equipedButtonText", &B::_equipedButtonText)
      .template baseField<B>("_equippedIcon", &B::_equippedIcon)
      .method(selected, &B::ItemSelected)
      .method("NextStickerButton", &B::NextStickerButton)
      .method("PreviousStickerButton", &B::PreviousStickerButton)
      .method(equip, &B::Equip)
      .method("StickerBuyConfirmationUi", &B::StickerBuyConfirmationUi)
      .method(buy, &B::Buy)
      .method("BuyButtonLogic", &B::BuyButtonLogic)
      .method("OnAwake", &B::OnAwake);
}

// Registers the fields common to the display kinds and hands the builder back, so that a caller
// can chain on a field that only its kind has.
template <class D>
TypeBuilder<D> addDisplay(ComponentRegistry& r, const char* type) {
  using B = ItemUiDisplay;
  auto t = r.add<D>(type);
  // The word template is required here: t's type depends on D, and without it the compiler would
  // read the < after baseField as less-than.
  t.template baseField<B>("Stickers", &B::Stickers)
      .template baseField<B>("_stickerUIHolder", &B::_stickerUIHolder)
      .template baseField<B>("_priceUiSticker", &B::_priceUiSticker);
  return t;
}

}  // namespace

void registerShopComponents(ComponentRegistry& r) {
  // The three handler names can't be derived from the type name: this menu says GearBox in two of
  // them and Gearbox in the third, so each is passed in full.
  addSelectMenu<GearBoxesSelectMenu>(r, "GearBoxesSelectMenu", "GearBoxSelected", "GearBoxEquip", "BuyGearbox");
  addSelectMenu<PedalsSelectMenu>(r, "PedalsSelectMenu", "PedalsSelected", "PedalsEquip", "BuyPedals");
  addSelectMenu<SteeringWheelSelectMenu>(r, "SteeringWheelSelectMenu", "SteeringWheelSelected", "SteeringWheelEquip",
                                         "BuySteeringWheel");
  addSelectMenu<StickerSelectMenu>(r, "StickerSelectMenu", "StickerSelected", "StickerEquip", "BuySticker");
  addDisplay<GearBoxesUiDisplay>(r, "GearBoxesUiDisplay");
  addDisplay<PedalsUiDisplay>(r, "PedalsUiDisplay");
  addDisplay<SteeringWheelUiDisplay>(r, "SteeringWheelUiDisplay");
  // The car holder is registered for this kind alone, since the other displays keep no copy of the
  // equipped item on a car.
  addDisplay<StickerUiDisplay>(r, "StickerUiDisplay")
      .template baseField<ItemUiDisplay>("_stickerUIHolderCar", &ItemUiDisplay::_stickerUIHolderCar);
  // A price of 0 is in range; negative ones are not, because priceInView() uses -1 to mean that
  // there is no price.
  r.add<StickerPrice>("StickerPrice").field("Price", &StickerPrice::Price, FieldRange::atLeast(0));
  // The order of this list matters: StickerManager uses the stored equipped position directly as
  // an index into it.
  r.add<StickerManager>("StickerManager").field("_stickers", &StickerManager::_stickers);
  r.add<ItemImageManager>("ItemImageManager")
      .field("_items", &ItemImageManager::_items)
      .field("_playerPrefsEquiped", &ItemImageManager::_playerPrefsEquiped);
  r.add<EquippedGearLever>("EquippedGearLever")
      .field("_gearBoxManager", &EquippedGearLever::_gearBoxManager)
      .field("_forwardSprites", &EquippedGearLever::_forwardSprites)
      .field("_backwardSprites", &EquippedGearLever::_backwardSprites);
  r.add<StickerDecal>("StickerDecal").field("_picture", &StickerDecal::_picture).field("_decal", &StickerDecal::_decal);
  // The item number indexes an ownership array, so its lower limit is 0; no upper limit is set
  // here.
  r.add<ShopItemLock>("ShopItemLock")
      .field("_kind", &ShopItemLock::_kind)
      .field("_itemNumber", &ShopItemLock::_itemNumber, FieldRange::atLeast(0))
      .field("_lock", &ShopItemLock::_lock);
  r.add<ShopPanel>("ShopPanel").method("Show", &ShopPanel::Show).method("Hide", &ShopPanel::Hide);
}

}  // namespace cr
