/*
 * Reads the switch and finds the holder in awake, then makes the sticker copy in start; with
 * stickers off, neither the lookup nor the copy happens.
 */
#include "shop/StickerManager.h"

#include <string>

#include "game/ObjectNames.h"
#include "game/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

void StickerManager::awake() {
  Preferences* prefs = world().services().prefs;
  if (prefs && prefs->getInt(keys::StickerDisplay) == 1) {
    _stickerOff = true;
    return;
  }
  _StickerHolder = world().find(names::StickerHolder);
}

void StickerManager::start() {
  if (_stickerOff) return;
  if (!_StickerHolder) return log::error("StickerManager: no object named \"StickerHolder\"");
  Preferences* prefs = world().services().prefs;
  const int n = prefs ? prefs->getInt(keys::StickerEquiped) : 0;
  // The stored number is checked before it serves as an index: with 4 templates 3 passes, while 4,
  // -1 or an empty slot is logged and no copy is made.
  if (n < 0 || std::size_t(n) >= _stickers.size() || !_stickers[std::size_t(n)])
    return log::error("StickerManager: no sticker template for sticker " + std::to_string(n));
  instantiate(world(), *_stickers[std::size_t(n)], _StickerHolder);
}

}  // namespace cr
