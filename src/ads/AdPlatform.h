#pragma once
// Small shared pieces of the ad components: which platform's ids to use, starting the service
// with them, and the log lines of a failed load or show.
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/services/Ads.h"
#include "platform/services/Device.h"

namespace cr {

// True only on the second mobile platform ("iOS"); every other device (the desktop builds
// included) uses the first platform's game ids and ad units.
inline bool onIosPlatform(World& w) {
  Device* d = w.services().device;
  return d && d->platformName() == "iOS";
}

// Initialises the ad service with this platform's game id (kept in `gameId`) for `listener`;
// `who` names the component in the line logged when there is no service.
inline void initializeAds(World& w, AdListener& listener, const std::string& androidGameId,
                          const std::string& iosGameId, bool testMode, std::string& gameId, const char* who) {
  gameId = onIosPlatform(w) ? iosGameId : androidGameId;
  AdService* ads = w.services().ads;
  if (!ads) return log::error(std::string(who) + ": no ad service to initialise");
  ads->initialize(gameId, testMode, listener);
}

// The rewarded adverts' lines for a failed load or show (the interstitial's load line differs).
inline void logAdLoadFailure(const std::string& adUnit, AdLoadError error, const std::string& message) {
  log::warning("Error loading Ad Unit " + adUnit + ": " + adErrorName(error) + " - " + message);
}
inline void logAdShowFailure(const std::string& adUnit, AdShowError error, const std::string& message) {
  log::warning("Error showing Ad Unit " + adUnit + ": " + adErrorName(error) + " - " + message);
}

}  // namespace cr
