/*
 * Runs a garage menu for one kind of item: browsing, buying and equipping. What differs between
 * kinds comes from _kind, which supplies preference keys, object names and pointers to
 * MainLevelManager's members. The list position in view is kept in the preference store under
 * selectedKey, and each step reads it from there. OnAwake has to run first, since it finds the
 * display that buying and equipping depend on.
 */
#include "shop/ItemSelectMenu.h"

#include <charconv>
#include <string>

#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "platform/ui/UiWidgets.h"
#include "progress/MainLevelManager.h"
#include "shop/ItemUiDisplay.h"
#include "shop/ShopItemKind.h"

namespace cr {

namespace {

// The image colours of the buy and equip buttons (bytes 86, 184, 40 and 197, 197, 197).
constexpr Color kActive{86 / 255.f, 184 / 255.f, 40 / 255.f, 1};
constexpr Color kInactive{197 / 255.f, 197 / 255.f, 197 / 255.f, 1};

// The button's image takes the colour in every state, so a button made not interactable shows it
// too instead of its disabled tint.
void paint(Button* b, Color c) {
  if (!b) return;
  b->colors.normalColor = c;
  b->colors.disabledColor = c;
  // The button's own Image is the fallback when no target graphic is set.
  if (Image* img = b->targetGraphic ? b->targetGraphic : b->gameObject().getComponent<Image>()) img->color = c;
  // Passes the current state back unchanged, so painting alone neither enables nor disables a
  // button.
  b->setInteractable(b->interactable);
}

// Acts only on a real change, so repeated refreshes do not set the same state again.
void setInteractable(Button* b, bool on) {
  if (b && b->interactable != on) b->setInteractable(on);
}

}  // namespace

// Shared precondition of the steps that need the store and the manager. After true both may be
// dereferenced; _stickerUiDisplay is not covered and is tested separately. log::error returns
// nothing, so the comma expression supplies the false.
bool ItemSelectMenu::ready(const char* step) const {
  if (!world().services().prefs) return log::error(typeName() + "." + step + ": no preference store"), false;
  if (!_mainLevelManager) return log::error(typeName() + "." + step + ": no MainLevelManager"), false;
  return true;
}

// Uses the store without a test, so ready() must have succeeded before.
int ItemSelectMenu::selected() const { return world().services().prefs->getInt(_kind.selectedKey); }

// Translates the selected list position into the number its item template is named by. The two can
// differ: a template named "5" at position 2 gives 5. A position outside the list, an empty slot
// or a name without a number is logged and gives -1, so callers test for a negative result.
int ItemSelectMenu::selectedItemNumber() const {
  const int a = selected();
  if (!_stickerUiDisplay || a < 0 || std::size_t(a) >= _stickerUiDisplay->Stickers.size() ||
      !_stickerUiDisplay->Stickers[std::size_t(a)]) {
    log::error(typeName() + ": no item template at list position " + std::to_string(a));
    return -1;
  }
  const int k = itemNumberOf(*_stickerUiDisplay->Stickers[std::size_t(a)]);
  if (k < 0)
    log::error(typeName() + ": the item template at list position " + std::to_string(a) + " is not named by a number");
  return k;
}

void ItemSelectMenu::OnAwake() {
  if (Preferences* prefs = world().services().prefs) {
    // A stored position past the end is pulled back to the last item: with 8 items, 12 becomes 7.
    const int last = _stickersAmount - 1;
    if (prefs->getInt(_kind.selectedKey) > last) prefs->setInt(std::string(_kind.selectedKey), last);
  }
  _stickerUiDisplay = findComponent<ItemUiDisplay>(world(), _kind.displayObject);
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
}

void ItemSelectMenu::BuyButtonLogic() {
  // A second chance for a lookup that found nothing in OnAwake.
  if (!_mainLevelManager) _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (!ready("BuyButtonLogic")) return;
  const int a = selected();
  // _kind.owned is a pointer to a MainLevelManager member, which lets this one line read a
  // different ownership list for each kind.
  if ((_mainLevelManager->*_kind.owned).get(a, false)) {
    paint(_equipStickerButton, kActive);
    paint(_buyStickerButton, kInactive);
    setInteractable(_buyStickerButton, false);
    setInteractable(_equipStickerButton, true);
  } else {
    paint(_buyStickerButton, kActive);
    paint(_equipStickerButton, kInactive);
    setInteractable(_buyStickerButton, true);
  }
  // Compares list positions, which is also what Equip() stores.
  const bool equipped = a == world().services().prefs->getInt(_kind.equippedKey);
  if (_equipedButtonText) _equipedButtonText->text = equipped ? std::string(_kind.equippedLabel) : "Equip";
  if (_equippedIcon) _equippedIcon->setActive(equipped);
}

// Takes the list position from the name of the toggle's object. The whole name must be a number:
// "12" selects 12, while "12a" or an empty name is logged and the earlier selection stays.
void ItemSelectMenu::ItemSelected(Toggle* toggle) {
  if (!toggle || !world().services().prefs) return;
  const std::string& name = toggle->gameObject().name();
  int p = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), p);
  if (ec != std::errc() || end != name.data() + name.size())
    return log::error(typeName() + ": item toggle '" + name + "' is not named by a number");
  _actualButtonPressed = p;
  world().services().prefs->setInt(std::string(_kind.selectedKey), p);
}

// Stops at the end without wrapping round: with 8 items, position 7 stays 7.
void ItemSelectMenu::NextStickerButton() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return;
  const int a = prefs->getInt(_kind.selectedKey);
  if (a < _stickersAmount - 1) prefs->setInt(std::string(_kind.selectedKey), a + 1);
}

// Stops at 0, so stepping back does not store a negative position.
void ItemSelectMenu::PreviousStickerButton() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return;
  const int a = prefs->getInt(_kind.selectedKey);
  if (a > 0) prefs->setInt(std::string(_kind.selectedKey), a - 1);
}

// Tests ownership by item number but stores the list position, the form that EquippedGearLever
// uses as an index into its pictures.
void ItemSelectMenu::Equip() {
  if (!ready("Equip")) return;
  const int a = selected();
  const int k = selectedItemNumber();
  if (k >= 0 && (_mainLevelManager->*_kind.owned).get(k, false))
    world().services().prefs->setInt(std::string(_kind.equippedKey), a);
}

// Picks the pop-up by price: with 100 coins a price of 100 opens the confirmation, and 101 opens
// the one for too few coins. Nothing is paid here.
void ItemSelectMenu::StickerBuyConfirmationUi() {
  if (!ready("StickerBuyConfirmationUi")) return;
  if (!_stickerUiDisplay) return log::error(typeName() + ": no " + std::string(_kind.displayObject));
  const int price = _stickerUiDisplay->priceInView();
  if (price < 0) return log::error(typeName() + ": the item in view has no price");
  GameObject* popup = _mainLevelManager->Coins < price ? _notEnoughCoinsInfo : _stickerBuyConfirmation;
  if (!popup) return log::error(typeName() + ": pop-up not set on '" + gameObject().name() + "'");
  popup->setActive(true);
}

// Repeats the price test itself and does not rely on the pop-up having made it. The coins are
// taken only after the last check, directly before the unlock.
void ItemSelectMenu::Buy() {
  if (!ready("Buy") || !_stickerUiDisplay) return;
  const int k = selectedItemNumber();
  RefArray<bool>& owned = _mainLevelManager->*_kind.owned;
  // An item already owned, or a number outside the ownership list, ends here before any coins are
  // taken.
  if (k < 0 || !owned.inRange(k) || owned.get(k, false)) return;
  const int price = _stickerUiDisplay->priceInView();
  // A copy without a price is a fault of the scene: nothing is sold for free by accident.
  if (price < 0) return log::error(typeName() + ": the item in view has no price");
  if (_mainLevelManager->Coins < price) return;
  _mainLevelManager->addCoins(-int64_t(price));
  (_mainLevelManager->*_kind.unlock)(k);
}

}  // namespace cr
