#include "progress/PreferenceCheckerManager.h"

#include "game/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"
#include "progress/AdPacing.h"

namespace cr {

void PreferenceCheckerManager::start() {
  Preferences* p = world().services().prefs;
  if (!p) return log::error("PreferenceCheckerManager: no preference store");
  AdPacing(*p).checkAtStartup();
  if (!p->hasKey(keys::VibrationSettings)) p->setInt(keys::VibrationSettings, 0);
  // Finishing level 42 leaves "43" behind; the last level of the last difficulty is 42.
  if (p->hasKey(keys::ButtonUltraHardPressed) && p->getString(keys::ButtonUltraHardPressed) == "43")
    p->setString(keys::ButtonUltraHardPressed, "42");
  p->setInt(keys::CamDemoSkip, 1);  // the camera demonstration plays again on every start
  if (!p->hasKey(keys::StickerDisplay)) p->setInt(keys::StickerDisplay, 0);
}

}  // namespace cr
