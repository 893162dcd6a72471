/*
 * Hands the ad ids from the scene to the shared start-up helper in awake, naming this component as
 * the listener. Success leads on to LoadAd; failure is only logged.
 */
#include "level/CheckpointAdInitializer.h"

#include "ads/AdPlatform.h"
#include "level/CheckpointRewardAdd.h"
#include "platform/core/Log.h"

namespace cr {

void CheckpointAdInitializer::awake() { InitializeAds(); }

void CheckpointAdInitializer::InitializeAds() {
  initializeAds(world(), *this, _androidGameId, _iOSGameId, _testMode, _gameId, "CheckpointAdInitializer");
}

void CheckpointAdInitializer::onInitializationComplete() {
  log::info("Ads initialization complete.");
  // The answer comes through a callback, by which time the advert may be unset or destroyed.
  if (_checkpointRewardAdd && !_checkpointRewardAdd->destroyed()) _checkpointRewardAdd->LoadAd();
  else log::error("CheckpointAdInitializer: no checkpoint advert to load");
}

void CheckpointAdInitializer::onInitializationFailed(AdInitError error, const std::string& message) {
  log::warning(std::string("Ads initialization failed: ") + adErrorName(error) + " - " + message);
}

}  // namespace cr
