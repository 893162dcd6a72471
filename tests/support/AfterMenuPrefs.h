#pragma once
// The preference values of a player who has come through the menu: its start-up checker left the
// restart counter at 3 and its ad start-up cleared the long-run interstitial flag. Fixtures that
// open a level directly start from them, so the level does not open on a due interstitial (which
// stops the game until the advert ends or its no-network notice is confirmed). Keys already set
// are kept.
#include "platform/services/Prefs.h"

namespace cr::testutil {

inline void seedAfterMenuPrefs(Preferences& p) {
  if (!p.hasKey("RestartsToAd")) p.setInt("RestartsToAd", 3);
  if (!p.hasKey("InterstitialAd")) p.setInt("InterstitialAd", 0);
}

}  // namespace cr::testutil
