/*
 * Requests the advert in awake and decides in start whether to play it, so the load request goes
 * out ahead of the show. The service answers through the listener callbacks, which set the time
 * scale back to 1. ShowAd and those callbacks share _holdsGame, which tells the advert's own stop
 * from one made elsewhere.
 */
#include "ads/InterstitialAd.h"

#include "ads/AdPlatform.h"
#include "ads/UiAdNoWebManager.h"
#include "game/ObjectNames.h"
#include "game/SceneLookup.h"
#include "platform/core/Log.h"
#include "platform/services/Prefs.h"
#include "progress/AdPacing.h"
#include "progress/MainLevelManager.h"

namespace cr {

void InterstitialAd::awake() {
  _adUnitId = onIosPlatform(world()) ? _iOsAdUnitId : _androidAdUnitId;
  _mainLevelManager = findComponent<MainLevelManager>(world(), names::MainLevelManager);
  if (_mainLevelManager && !_mainLevelManager->AdsDisabled) LoadAd();
  _uiAdNoWebManager = findComponent<UiAdNoWebManager>(world(), names::UIAdNoWebConection);
}

void InterstitialAd::start() {
  Preferences* p = world().services().prefs;
  if (!_mainLevelManager || !p) return log::error("InterstitialAd: no MainLevelManager or no preference store");
  if (_mainLevelManager->AdsDisabled) return;
  AdPacing pacing(*p);
  AdWillPlay = pacing.longRunFlag();
  if (!pacing.interstitialDue(AdWillPlay)) return;

  Network* net = world().services().network;
  if (!net || !net->reachable()) {
    // This path never reaches ShowAd, so _holdsGame stays false and a late load failure leaves the
    // notice's stop in place.
    pacing.interstitialMissed();
    // The notice's confirm button resumes the game; without a notice nothing could.
    if (!_uiAdNoWebManager) return log::error("InterstitialAd: no UiAdNoWebManager on \"UIAdNoWebConection\"");
    _uiAdNoWebManager->ShowNoNetInfo();
    world().time().timeScale = 0.f;
    return;
  }
  // Recorded before the service answers, so an advert that then fails to show still counts as
  // shown.
  pacing.interstitialShown();
  ShowAd();
}

void InterstitialAd::LoadAd() {
  AdService* ads = world().services().ads;
  if (!ads) return log::error("InterstitialAd: no ad service to load " + _adUnitId);
  log::info("Loading Ad: " + _adUnitId);
  ads->load(_adUnitId, *this);
}

void InterstitialAd::ShowAd() {
  log::info("Showing Ad: " + _adUnitId);
  AdService* ads = world().services().ads;
  if (!ads) return log::error("InterstitialAd: no ad service to show " + _adUnitId);
  // The stop and _holdsGame are set before show(): an answer arriving inside that call would
  // otherwise be overwritten by them, leaving the game stopped.
  world().time().timeScale = 0.f;
  _holdsGame = true;
  ads->show(_adUnitId, *this);
}

void InterstitialAd::resumeGame() {
  _holdsGame = false;
  world().time().timeScale = 1.f;
}

// The completion value is not looked at: any ending resumes the game.
void InterstitialAd::onShowComplete(const std::string&, AdCompletion) { resumeGame(); }

void InterstitialAd::onShowFailure(const std::string& adUnit, AdShowError error, const std::string& message) {
  logAdShowFailure(adUnit, error, message);
  resumeGame();
}

void InterstitialAd::onAdLoadFailed(const std::string& adUnit, AdLoadError error, const std::string& message) {
  log::warning("Error loading Ad Unit: " + adUnit + " - " + adErrorName(error) + " - " + message);
  // Only the stop this advert made is lifted: a late failure must not run the game on behind
  // the pause panel.
  if (_holdsGame) resumeGame();
}

}  // namespace cr
