#include "progress/PreferenceCheckerManager.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Prefs.h"

namespace cr {

void PreferenceCheckerManager::start() {
  Preferences* p = world().services().prefs;
  if (!p) return log::error("PreferenceCheckerManager: no preference store");
  // Level starts left before an interstitial; more than 6 is not a value the game ever sets.
  if (!p->hasKey("RestartsToAd") || p->getInt("RestartsToAd") > 6) p->setInt("RestartsToAd", 3);
  if (!p->hasKey("InterstitialAd")) p->setInt("InterstitialAd", 1);
  if (!p->hasKey("VibrationSettings")) p->setInt("VibrationSettings", 0);
  // Finishing level 42 leaves "43" behind; the last level of the last difficulty is 42.
  if (p->hasKey("ButtonUltraHardPressed") && p->getString("ButtonUltraHardPressed") == "43")
    p->setString("ButtonUltraHardPressed", "42");
  p->setInt("1EasyCamDemoSkip", 1);  // the camera demonstration plays again on every start
  if (!p->hasKey("StickerDisplay")) p->setInt("StickerDisplay", 0);
}

}  // namespace cr
