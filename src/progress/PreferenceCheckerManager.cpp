#include "progress/PreferenceCheckerManager.h"

#include "game/PrefKeys.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

void PreferenceCheckerManager::start() {
  Preferences* p = world().services().prefs;
  if (!p) return log::error("PreferenceCheckerManager: no preference store");
  // Level starts left before an interstitial; more than 6 is not a value the game ever sets.
  if (!p->hasKey(keys::RestartsToAd) || p->getInt(keys::RestartsToAd) > 6) p->setInt(keys::RestartsToAd, 3);
  if (!p->hasKey(keys::InterstitialAd)) p->setInt(keys::InterstitialAd, 1);
  if (!p->hasKey(keys::VibrationSettings)) p->setInt(keys::VibrationSettings, 0);
  // Finishing level 42 leaves "43" behind; the last level of the last difficulty is 42.
  if (p->hasKey(keys::ButtonUltraHardPressed) && p->getString(keys::ButtonUltraHardPressed) == "43")
    p->setString(keys::ButtonUltraHardPressed, "42");
  p->setInt(keys::CamDemoSkip, 1);  // the camera demonstration plays again on every start
  if (!p->hasKey(keys::StickerDisplay)) p->setInt(keys::StickerDisplay, 0);
}

}  // namespace cr
