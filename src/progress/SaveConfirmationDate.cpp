#include "progress/SaveConfirmationDate.h"

#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui_graphics.h"
#include "platform/world.h"

namespace cr {

void SaveConfirmationDate::onEnable() {
  Preferences* p = world().services().prefs;
  if (!p) return log::error("SaveConfirmationDate: no preference store");
  if (!p->hasKey("LastSaveDate")) return;
  if (!_lastSaveDate) return log::error("SaveConfirmationDate: no label set for the last save date");
  _lastSaveDate->text = "Last Save on this device: " + p->getString("LastSaveDate");
}

}  // namespace cr
