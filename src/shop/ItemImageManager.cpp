/*
 * Uses a stored list position to pick the sprite for this object's own image. awake fetches the
 * image, and start needs it before it can set anything.
 */
#include "shop/ItemImageManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

void ItemImageManager::awake() { _itemUi = gameObject().getComponent<Image>(); }

void ItemImageManager::start() {
  if (!_itemUi) return log::error("ItemImageManager: no image on '" + gameObject().name() + "'");
  Preferences* prefs = world().services().prefs;
  const int n = prefs ? prefs->getInt(_playerPrefsEquiped) : 0;
  // An unusable position leaves the image with the sprite it had.
  if (n < 0 || std::size_t(n) >= _items.size() || !_items[std::size_t(n)])
    return log::error("ItemImageManager: no picture " + std::to_string(n) + " for \"" + _playerPrefsEquiped + "\"");
  _itemUi->sprite = _items[std::size_t(n)];
}

}  // namespace cr
