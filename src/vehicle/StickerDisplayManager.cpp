/*
 * Keeps a toggle, a stored setting and the display car's sticker in step: start copies the setting
 * to the other two, and StickerDisplayToggle copies the toggle to the setting and the sticker.
 * Without a preferences service start leaves both as the scene has them.
 */
#include "vehicle/StickerDisplayManager.h"

#include "game/PrefKeys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

void StickerDisplayManager::start() {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return;
  if (!prefs->hasKey(keys::StickerDisplay)) prefs->setInt(keys::StickerDisplay, 0);
  // Only 1 hides the sticker; any other stored number counts as shown.
  const bool hidden = prefs->getInt(keys::StickerDisplay) == 1;
  // Silent: applying the stored state is not a change by the player.
  if (_stickerDisplayOffToggle) _stickerDisplayOffToggle->setIsOn(hidden, false);
  if (_stickerUiHolderCar) _stickerUiHolderCar->setActive(!hidden);
}

void StickerDisplayManager::StickerDisplayToggle() {
  Preferences* prefs = world().services().prefs;
  if (!_stickerDisplayOffToggle || !prefs)
    return log::error("StickerDisplayManager: no toggle set on '" + gameObject().name() + "'");
  const bool hidden = _stickerDisplayOffToggle->isOn;
  prefs->setInt(keys::StickerDisplay, hidden ? 1 : 0);
  if (_stickerUiHolderCar) _stickerUiHolderCar->setActive(!hidden);
}

}  // namespace cr
