/*
 * Fills a label from a stored preference on each enable, leaving it untouched when the store, the
 * key or the label is missing.
 */
#include "progress/SaveConfirmationDate.h"

#include "game/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiGraphics.h"

namespace cr {

void SaveConfirmationDate::onEnable() {
  Preferences* p = world().services().prefs;
  if (!p) return log::error("SaveConfirmationDate: no preference store");
  if (!p->hasKey(keys::LastSaveDate)) return;
  // Tested after the key, so an unset label is reported only once a date has been stored.
  if (!_lastSaveDate) return log::error("SaveConfirmationDate: no label set for the last save date");
  _lastSaveDate->text = "Last Save on this device: " + p->getString(keys::LastSaveDate);
}

}  // namespace cr
