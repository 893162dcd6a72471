/*
 * Runs a cycle of load, offer, show and reward around one ad unit, with the ad service answering
 * through the listener callbacks. start() begins it, onAdLoaded() frees the button, ShowAd() uses
 * the advert up, and onShowComplete() opens the prize menu and loads again.
 */
#include "ads/RewardedAds.h"

#include "ads/AdPlatform.h"
#include "ads/RewardedAdCounterManager.h"
#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiWidgets.h"

namespace cr {

void RewardedAds::awake() {
  _adUnitId = _androidAdUnitId;
  if (_showAdButton) _showAdButton->setInteractable(false);
  else log::error("RewardedAds: no button to offer the advert with");
}

void RewardedAds::start() {
  IsLoaded = false;
  LoadAd();
}

// The click listener captures this component, so it has to go before the component does.
void RewardedAds::onDestroy() {
  if (_showAdButton && !_showAdButton->destroyed()) _showAdButton->onClick.removeAllListeners();
}

void RewardedAds::LoadAd() {
  AdService* ads = world().services().ads;
  if (!ads) return log::error("RewardedAds: no ad service to load " + _adUnitId);
  log::info("Loading Ad: " + _adUnitId);
  ads->load(_adUnitId, *this);
}

void RewardedAds::ShowAd() {
  if (_showAdButton) _showAdButton->setInteractable(false);
  // Cleared before the service is asked, so a cool-down that ends during the show cannot free the
  // button for a spent advert.
  IsLoaded = false;
  AdService* ads = world().services().ads;
  if (!ads) return log::error("RewardedAds: no ad service to show " + _adUnitId);
  ads->show(_adUnitId, *this);
}

void RewardedAds::onAdLoaded(const std::string& adUnit) {
  log::info("Ad Loaded: " + adUnit);
  // An answer for another unit must not free this button.
  if (adUnit != _adUnitId) return;
  if (_showAdButton) {
    // Later loads come through here too; a second listener would call ShowAd() twice for one tap.
    if (!_handlerAdded) _showAdButton->onClick.addListener([this](const EventArg&) { ShowAd(); });
    _handlerAdded = true;
    // While the prize cool-down runs the button stays off: the cool-down frees it when it ends
    // (IsLoaded tells it an advert is waiting). Turned on here, a tap in the frame before the
    // cool-down's next update would get round it.
    auto* coolDown = findComponent<RewardedAdCounterManager>(world(), names::RewardedAdCounterManager);
    if (!coolDown || !coolDown->CounterDownActive) _showAdButton->setInteractable(true);
  }
  IsLoaded = true;
}

void RewardedAds::onShowComplete(const std::string& adUnit, AdCompletion completion) {
  if (adUnit != _adUnitId || completion != AdCompletion::Completed) return;
  log::info("Rewarded ad completed: " + adUnit);
  if (_randomPrizeMenu) _randomPrizeMenu->setActive(true);
  else log::error("RewardedAds: no prize menu to open");
  LoadAd();
}

// Only logs: no new load is requested, and the button stays as it was.
void RewardedAds::onAdLoadFailed(const std::string& adUnit, AdLoadError error, const std::string& message) {
  logAdLoadFailure(adUnit, error, message);
}

void RewardedAds::onShowFailure(const std::string& adUnit, AdShowError error, const std::string& message) {
  logAdShowFailure(adUnit, error, message);
}

}  // namespace cr
