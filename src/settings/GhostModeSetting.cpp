/*
 * Loads the stored ghost choice into the dropdown at start and stores a new one when
 * ChangeGhostMode is called. Both directions clamp to the three known modes.
 */
#include "settings/GhostModeSetting.h"

#include <algorithm>

#include "game/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

void GhostModeSetting::start() {
  Preferences* prefs = world().services().prefs;
  if (!_dropdown || !prefs) return log::error("GhostModeSetting: no dropdown or preference store");
  // Without a stored choice kMyBest is shown; a stored 7 would show as 2 and a stored -1 as 0.
  _dropdown->setValue(std::clamp(prefs->getInt(keys::GhostMode, kMyBest), kOff, kMedal), false);
}

void GhostModeSetting::ChangeGhostMode(int value) {
  Preferences* prefs = world().services().prefs;
  if (!prefs) return log::error("GhostModeSetting: no preference store");
  prefs->setInt(keys::GhostMode, std::clamp(value, kOff, kMedal));
}

}  // namespace cr
