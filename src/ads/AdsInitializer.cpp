/*
 * Hands itself to the ad service as listener, so control leaves in awake and returns through one
 * of the two initialization callbacks: success goes on to the prize advert, failure is only
 * logged.
 */
#include "ads/AdsInitializer.h"

#include "ads/AdPlatform.h"
#include "ads/RewardedAds.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"
#include "progress/AdPacing.h"

namespace cr {

void AdsInitializer::awake() {
  InitializeAds();
  // Does not wait for the service's answer, so a failed initialisation cannot keep the flag from
  // being cleared.
  if (Preferences* p = world().services().prefs) AdPacing(*p).serviceStarted();
  else log::error("AdsInitializer: no preference store for \"InterstitialAd\"");
}

void AdsInitializer::InitializeAds() {
  initializeAds(world(), *this, _androidGameId, _iOSGameId, _testMode, _gameId, "AdsInitializer");
}

void AdsInitializer::onInitializationComplete() {
  log::info("Ads initialization complete.");
  if (_rewardedAds && !_rewardedAds->destroyed()) _rewardedAds->LoadAd();
  else log::error("AdsInitializer: no prize advert to load");
}

void AdsInitializer::onInitializationFailed(AdInitError error, const std::string& message) {
  log::warning(std::string("Ads initialization failed: ") + adErrorName(error) + " - " + message);
}

}  // namespace cr
