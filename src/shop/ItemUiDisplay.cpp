/*
 * Each frame the kind's selected and equipped keys are compared with the positions last drawn, and
 * a copy is rebuilt only when its key has moved. awake() fills in missing keys before start()
 * reads them for the first copies. The price text is then taken from the live copy itself, so it
 * follows whichever template was last instantiated.
 */
#include "shop/ItemUiDisplay.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"
#include "shop/ShopItemKind.h"
#include "shop/StickerPrice.h"

namespace cr {

namespace {
std::string key(std::string_view k) { return std::string(k); }
}  // namespace

// Compares addresses, so it holds only while displays are built on the shared kStickerKind row
// itself; an equal copy of that row would count as another kind.
bool ItemUiDisplay::keepsEquippedCopy() const { return &_kind == &kStickerKind; }

void ItemUiDisplay::awake() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return log::error(typeName() + ": no preference store");
  if (!prefs->hasKey(_kind.selectedKey)) prefs->setInt(key(_kind.selectedKey), 0);
  if (!prefs->hasKey(_kind.equippedKey)) prefs->setInt(key(_kind.equippedKey), 0);
}

GameObject* ItemUiDisplay::copyOf(int position, GameObject* holder) {
  if (position < 0 || std::size_t(position) >= Stickers.size() || !Stickers[std::size_t(position)]) {
    log::error(typeName() + ": no item at list position " + std::to_string(position));
    return nullptr;
  }
  if (!holder) {
    log::error(typeName() + ": no holder for the item copy on '" + gameObject().name() + "'");
    return nullptr;
  }
  return instantiate(world(), *Stickers[std::size_t(position)], holder);
}

void ItemUiDisplay::replace(GameObject*& copy, int position, GameObject* holder) {
  // The pointer can outlast its object, hence the liveness test. The old copy goes even when the
  // new position has no item, which leaves copy null.
  if (copy && world().alive(copy)) world().destroy(copy);
  copy = copyOf(position, holder);
}

void ItemUiDisplay::start() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return;
  _oldChosenSticker = prefs->getInt(_kind.selectedKey);
  _oldChosenSticker2 = prefs->getInt(_kind.equippedKey);
  OldChosenStickerCopy = copyOf(_oldChosenSticker, _stickerUIHolder);
  if (keepsEquippedCopy()) _oldChosenStickerCopy2 = copyOf(_oldChosenSticker2, _stickerUIHolderCar);
}

void ItemUiDisplay::update() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return;
  const int a = prefs->getInt(_kind.selectedKey);
  const int b = prefs->getInt(_kind.equippedKey);
  if (a != _oldChosenSticker) {
    // Stored before the copy is made, so a position with no item is logged once and not every
    // frame.
    _oldChosenSticker = a;
    replace(OldChosenStickerCopy, a, _stickerUIHolder);
  }
  if (b != _oldChosenSticker2) {
    _oldChosenSticker2 = b;
    if (keepsEquippedCopy()) {
      replace(_oldChosenStickerCopy2, b, _stickerUIHolderCar);
    } else if (_oldChosenStickerCopy2 && world().alive(_oldChosenStickerCopy2)) {
      world().destroy(_oldChosenStickerCopy2);
      _oldChosenStickerCopy2 = nullptr;
    }
  }
  if (!_priceUiSticker) return;
  const int price = priceInView();
  // A price of 0 is still shown; with -1 the previous text stays.
  if (price >= 0) _priceUiSticker->text = "Buy for " + std::to_string(price) + "$";
}

int ItemUiDisplay::priceInView() const {
  if (!OldChosenStickerCopy || !world().alive(OldChosenStickerCopy)) return -1;
  const StickerPrice* p = OldChosenStickerCopy->getComponent<StickerPrice>();
  return p ? p->Price : -1;
}

}  // namespace cr
